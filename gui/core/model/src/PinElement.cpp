#include "Bench/PinElement.h"

#include "Bench/ExportPinElements.h"
#include "Bench/HelpEngine.h"
#include "Bench/LinkElement.h"
#include "Bench/PinManager.h"
#include "Bench/Project.h"
#include "Bench/ScopedErrorThrower.h"

#include <Poco/Exception.h>

namespace Bench
{

namespace
{

QString pinHelpPath(const char* kind, const QString& name, const QString& key)
{
    return QString(kind) + ".pin[@dynamicname=" + HelpEngine::formatPinName(name) + "]." + key;
}

} // namespace

PinElement::PinElement(PinManager* container) : ElementBase(container->toElement()) {}

void PinElement::notifyLinkStateChanged()
{
    notifyContentChanged();
}

PinManager* PinElement::getContainer() const
{
    return dynamic_cast<PinManager*>(tryGetParent());
}

bool PinElement::hasLink(const LinkElement* link) const
{
    return _links.contains(const_cast<LinkElement*>(link));
}

bool PinElement::isAttachedTo(const PinElement* pin) const
{
    const LinkElement::AnyPinPredicate atPin{pin};
    for (const LinkElement* link : _links)
    {
        if (atPin(link))
            return true;
    }
    return false;
}

void PinElement::updateAttach(bool detach)
{
    ScopedErrorThrower errors{std::string()};
    // Copies: an attach may change the lists.
    const QList<LinkElement*> links = _links;
    for (LinkElement* link : links)
    {
        try
        {
            link->updateAttach(detach);
        }
        catch (...)
        {
            errors.pushCurrentException();
        }
    }
    const QList<ExportLinkElement*> exportingLinks = _exportingLinks;
    for (ExportLinkElement* link : exportingLinks)
    {
        try
        {
            link->getExportPin()->updateAttach(detach);
        }
        catch (...)
        {
            errors.pushCurrentException();
        }
    }
}

void PinElement::detachPin(const PinElement* pin)
{
    Project* project = Project::instancePtr();
    if (!project)
        return;
    const LinkElement::AnyPinPredicate atPin{pin};
    for (LinkElement* link : _links)
    {
        if (atPin(link))
        {
            project->removeLink(link);
            return;
        }
    }
}

void PinElement::detachPins()
{
    if (Project* project = Project::instancePtr())
    {
        const QList<LinkElement*> links = _links;
        for (LinkElement* link : links)
            project->removeLink(link);
    }
    const QList<ExportLinkElement*> exportingLinks = _exportingLinks;
    for (ExportLinkElement* link : exportingLinks)
        link->getExportPinElement()->setExportedPin(nullptr);
}

void PinElement::destroyChildren()
{
    detachPins();
    ElementBase::destroyChildren();
}

void PinElement::registerLink(LinkElement* link)
{
    _links.append(link);
}

void PinElement::unregisterLink(LinkElement* link)
{
    _links.removeOne(link);
}

void PinElement::registerExportLink(ExportLinkElement* link)
{
    _exportingLinks.append(link);
}

void PinElement::unregisterExportLink(ExportLinkElement* link)
{
    _exportingLinks.removeAll(link);
}

LinkElement* InputPinElement::attachTo(OutputPinElement* out, bool asynchronous)
{
    return Project::instance().createLink(out, this, asynchronous);
}

LinkElement* OutputPinElement::attachTo(InputPinElement* in, bool asynchronous)
{
    return Project::instance().createLink(this, in, asynchronous);
}

LinkElement* InputPinElement::getLink() const
{
    LinkElement* link = tryGetLink();
    if (!link)
        throw Poco::RuntimeException("Not linked pin");
    return link;
}

ExportLinkElement* InputPinElement::tryGetExportingLink() const
{
    return getExportingLinks().isEmpty() ? nullptr : getExportingLinks().first();
}

RealOutputPinElement* InputPinElement::findRealAttachedPin() const
{
    const InputPinElement* pin = this;
    while (pin)
    {
        if (LinkElement* link = pin->tryGetLink())
            return link->getOutputPin()->getRealPin();
        ExportLinkElement* exporting = pin->tryGetExportingLink();
        if (!exporting)
            return nullptr;
        pin = dynamic_cast<const InputPinElement*>(exporting->getExportPin());
    }
    return nullptr;
}

QString InputPinElement::getHelpContent(const QString& key) const
{
    const QString content = ElementBase::getHelpContent(key);
    if (!content.isEmpty())
        return content;
    static const HelpEngine help("InputPin", QString(), QString());
    return help.getValue("elementbase." + key);
}

QString InputPinElement::translateHelpPath(const QString& key) const
{
    return pinHelpPath("inputpins", getElementName(), key);
}

bool OutputPinElement::isSlideShared() const
{
    const Project* project = Project::instancePtr();
    return project && project->hasSharedPin(this);
}

QString OutputPinElement::getHelpContent(const QString& key) const
{
    const QString content = ElementBase::getHelpContent(key);
    if (!content.isEmpty())
        return content;
    static const HelpEngine help("OutputPin", QString(), QString());
    return help.getValue("elementbase." + key);
}

QString OutputPinElement::translateHelpPath(const QString& key) const
{
    return pinHelpPath("outputpins", getElementName(), key);
}

} // namespace Bench
