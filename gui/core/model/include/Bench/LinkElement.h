// A link of the element tree from one output pin to one input pin, owned by
// the project. It keeps the engine pins behind its ends attached while both
// exist, and reports whether the engine made it synchronous. Export links,
// through which a group's exported pin stands for an inner pin, are the seam
// the pins call. GUI thread only.
#pragma once

#include "Bench/ElementBase.h"
#include "Bench/ElementRole.h"

namespace Bench
{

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

private:
    OutputPinElement* _output; // not owned
    InputPinElement* _input;   // not owned
    bool _asynchronous;
};

class BENCH_CORE_API ExportLinkElement : public ElementBase
{
public:
    static const unsigned Type = ElementType::ExportLink;

    explicit ExportLinkElement(ElementBase* parent) : ElementBase(parent) {}
    unsigned getType() const override { return Type; }

    // The group's exported pin that stands for the inner pin.
    virtual PinElement* getExportPin() const = 0;
};

} // namespace Bench
