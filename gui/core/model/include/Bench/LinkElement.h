// A link of the element tree from one output pin to one input pin, owned by
// the project. It keeps the engine pins behind its ends attached while both
// exist, and reports whether the engine made it synchronous. Also the export
// link, through which a group's exported pin stands for an inner pin.
// GUI thread only.
#pragma once

#include "Bench/ElementBase.h"
#include "Bench/ElementEvents.h"
#include "Bench/ElementRole.h"

namespace Bench
{

class ExportPinElement;
class InputPinElement;
class OutputPinElement;
class PinElement;

class BENCH_CORE_API LinkElement : public ElementBase
{
public:
    static const unsigned Type = ElementType::Link;

    // The link with exactly those two ends.
    struct BENCH_CORE_API PinPredicate
    {
        const OutputPinElement* output;
        const InputPinElement* input;
        bool operator()(const LinkElement* link) const;
    };
    // A link with the pin at either end.
    struct BENCH_CORE_API AnyPinPredicate
    {
        const PinElement* pin;
        bool operator()(const LinkElement* link) const;
    };

    // No parent: the project keeps the link and announces it. asynchronous
    // is the request; the engine has the last word when attaching.
    LinkElement(OutputPinElement* output, InputPinElement* input, bool asynchronous);
    // Takes the engine link away when it is still there; never throws.
    ~LinkElement() override;

    unsigned getType() const override { return Type; }
    QString getElementName() const override;
    QString getHelpContent(const QString& key) const override;

    OutputPinElement* getOutputPin() const { return _output; }
    InputPinElement* getInputPin() const { return _input; }
    bool isAttachedTo(const PinElement* pin) const;
    // Both ends stand for real pins.
    bool isComplete() const;
    // Both ends are valid and linked in the engine.
    bool isActive() const;
    // What the engine decided at the last attachment.
    bool isSynchronous() const { return !_asynchronous; }
    ElementBase* getScope() const;
    // The element the link is drawn in, null when the two pins cannot be linked.
    static ElementBase* scopeOf(const OutputPinElement* output, const InputPinElement* input);

    // Attaches the engine pins when both ends are valid (nothing, and no
    // notification, when they already are); with detach set, takes the
    // engine link away. Poco::RuntimeException "Cannot attach ..." when the
    // engine refuses. Virtual for the pins' tests.
    virtual void updateAttach(bool detach);

    // The integer value of a block's property ("index", "count"); Poco::
    // IllegalStateException "Cannot get property 'name' (not enabled)" while
    // the block is disabled, Poco::SyntaxException when it is no integer.
    static int getLinkPropertyValue(const ElementBase* block, const QString& name);

private:
    OutputPinElement* _output; // not owned
    InputPinElement* _input;   // not owned
    bool _asynchronous;
};

// Joins an inner pin to the group's exported pin that stands for it; a
// child of the exported pin, which owns it.
class BENCH_CORE_API ExportLinkElement : public ElementBase
{
public:
    static const unsigned Type = ElementType::ExportLink;

    ExportLinkElement(ExportPinElement* exportPin, PinElement* pin);
    // Detaches the exported pin's links in the engine while it still stands
    // for the inner pin; never throws.
    ~ExportLinkElement() override;

    unsigned getType() const override { return Type; }
    // "inner as exported".
    QString getElementName() const override;
    QString getHelpContent(const QString& key) const override;

    // The group's exported pin that stands for the inner pin.
    PinElement* getExportPin() const;
    ExportPinElement* getExportPinElement() const { return _exportPin; }
    // The inner pin.
    PinElement* getPin() const { return _pin; }
    // Some link of the exported pin, or of a pin exporting it further out,
    // is complete, and every one of them is active.
    bool isActive() const;

private:
    ExportPinElement* _exportPin; // the parent
    PinElement* _pin;             // not owned
};

// The link may now be drawn in another scope (its block or panel moved).
class BENCH_CORE_API ChangeScopeLinkEvent : public ChangeElementEvent
{
public:
    explicit ChangeScopeLinkEvent(LinkElement* link);
    unsigned hint() const override;
    LinkElement* getElement() const;
};

} // namespace Bench
