// The pins of the element tree: every input and output of a block, a panel,
// a group or the project. A pin element never owns an engine pin; it keeps
// the links of the tree attached to the engine whenever both ends exist.
// GUI thread only.
#pragma once

#include "Bench/ElementBase.h"
#include "Bench/ElementRole.h"

#include <QList>

namespace Bench
{

class ExportLinkElement;
class LinkElement;
class PinManager;
class RealInputPinElement;
class RealOutputPinElement;

class OutputPinElement;

class BENCH_CORE_API PinElement : public ElementBase
{
public:
    static const unsigned Type = ElementType::Pin;

    // The parent is the container's element.
    explicit PinElement(PinManager* container);

    unsigned getType() const override { return Type; }

    // Backed by a live engine pin.
    virtual bool isValid() const = 0;
    virtual void notifyLinkStateChanged();

    // Null when the parent is not a pin container.
    PinManager* getContainer() const;
    const QList<LinkElement*>& getLinks() const { return _links; }
    const QList<ExportLinkElement*>& getExportingLinks() const { return _exportingLinks; }
    bool isAttached() const { return !_links.isEmpty() || !_exportingLinks.isEmpty(); }
    bool isExported() const { return !_exportingLinks.isEmpty(); }
    bool hasLink(const LinkElement* link) const;
    bool isAttachedTo(const PinElement* pin) const;
    LinkElement* tryGetLink() const { return _links.isEmpty() ? nullptr : _links.first(); }

    // Every link, then every export pin that exports this pin, re-attached
    // (or detached) in the engine. One failure does not stop the others; all
    // of them are thrown together as one Poco::RuntimeException at the end.
    void updateAttach(bool detach);

    // Removes the first link with pin at its other end, through the project;
    // nothing when there is none.
    void detachPin(const PinElement* pin);
    // Removes every link through the project, then every export of this pin.
    void detachPins();

    void registerLink(LinkElement* link);
    void unregisterLink(LinkElement* link);
    void registerExportLink(ExportLinkElement* link);
    // Every occurrence.
    void unregisterExportLink(ExportLinkElement* link);

protected:
    void destroyChildren() override;

private:
    QList<LinkElement*> _links;                // not owned: the project owns the links
    QList<ExportLinkElement*> _exportingLinks; // not owned
};

class BENCH_CORE_API InputPinElement : public PinElement
{
public:
    static const unsigned Type = ElementType::InputPin;

    using PinElement::PinElement;
    unsigned getType() const override { return Type; }

    virtual bool isBlocking() const = 0;
    virtual RealInputPinElement* getRealPin() const = 0;

    // A link from out made by the project; true requests it asynchronous.
    LinkElement* attachTo(OutputPinElement* out, bool asynchronous);
    // Poco::RuntimeException "Not linked pin" without a link.
    LinkElement* getLink() const;
    ExportLinkElement* tryGetExportingLink() const;
    // The real output behind this input, through links and group exports;
    // null when the chain ends unlinked.
    RealOutputPinElement* findRealAttachedPin() const;

    // Falls back to the help shared by all input pins.
    QString getHelpContent(const QString& key) const override;

protected:
    QString translateHelpPath(const QString& key) const override;
};

class BENCH_CORE_API OutputPinElement : public PinElement
{
public:
    static const unsigned Type = ElementType::OutputPin;

    using PinElement::PinElement;
    unsigned getType() const override { return Type; }

    virtual RealOutputPinElement* getRealPin() const = 0;
    // A shared output pin of the project shares this pin.
    bool isSlideShared() const;

    // A link to in made by the project; true requests it asynchronous.
    LinkElement* attachTo(InputPinElement* in, bool asynchronous);

    // Falls back to the help shared by all output pins.
    QString getHelpContent(const QString& key) const override;

protected:
    QString translateHelpPath(const QString& key) const override;
};

} // namespace Bench
