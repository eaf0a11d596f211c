#include "Bench/ExportPinElements.h"
#include "Bench/LinkElement.h"

namespace Bench
{

namespace
{

// Some link of the exported pin, or of one exporting it further out, is complete.
bool anyComplete(const PinElement* exported)
{
    for (const LinkElement* link : exported->getLinks())
    {
        if (link->isComplete())
            return true;
    }
    for (const ExportLinkElement* outer : exported->getExportingLinks())
    {
        if (anyComplete(outer->getExportPin()))
            return true;
    }
    return false;
}

// Every link of the exported pin, and of those exporting it further out, is active.
bool allActive(const PinElement* exported)
{
    for (const LinkElement* link : exported->getLinks())
    {
        if (!link->isActive())
            return false;
    }
    for (const ExportLinkElement* outer : exported->getExportingLinks())
    {
        if (!allActive(outer->getExportPin()))
            return false;
    }
    return true;
}

} // namespace

ExportLinkElement::ExportLinkElement(ExportPinElement* exportPin, PinElement* pin)
    : ElementBase(exportPin->toPinElement()), _exportPin(exportPin), _pin(pin)
{
}

ExportLinkElement::~ExportLinkElement()
{
    try
    {
        if (_exportPin->tryGetExportLink() == this)
            _exportPin->toPinElement()->updateAttach(true);
    }
    catch (...)
    {
        // The links stay in the tree; the engine keeps what it could not detach.
    }
}

QString ExportLinkElement::getElementName() const
{
    return _pin->getElementName() + " as " + getExportPin()->getElementName();
}

QString ExportLinkElement::getHelpContent(const QString&) const
{
    return QString();
}

PinElement* ExportLinkElement::getExportPin() const
{
    return _exportPin->toPinElement();
}

bool ExportLinkElement::isActive() const
{
    return anyComplete(getExportPin()) && allActive(getExportPin());
}

ChangeScopeLinkEvent::ChangeScopeLinkEvent(LinkElement* link) : ChangeElementEvent(link) {}

unsigned ChangeScopeLinkEvent::hint() const
{
    return ScopeLinkChangeHint;
}

LinkElement* ChangeScopeLinkEvent::getElement() const
{
    return static_cast<LinkElement*>(ChangeElementEvent::getElement());
}

} // namespace Bench
