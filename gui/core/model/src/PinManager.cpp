#include "Bench/PinManager.h"

#include "Bench/ElementExceptionTexts.h"
#include "Bench/LinkElement.h"
#include "Bench/PinElement.h"

#include <Poco/Exception.h>

namespace Bench
{

namespace
{

template <class Pin> Pin* findByName(const QList<Pin*>& pins, const QString& name)
{
    for (Pin* pin : pins)
    {
        if (pin->getElementName() == name)
            return pin;
    }
    return nullptr;
}

} // namespace

PinManager::~PinManager() = default;

OutputPinElement* PinManager::getOutputPin(const QString& name) const
{
    OutputPinElement* pin = findOutputPin(name);
    if (!pin)
        throw Poco::NotFoundException(ElementHelpers::notFoundExceptionText(
            ElementType::RealOutputPin, name, const_cast<PinManager*>(this)->toElement()));
    return pin;
}

InputPinElement* PinManager::getInputPin(const QString& name) const
{
    InputPinElement* pin = findInputPin(name);
    if (!pin)
        throw Poco::NotFoundException(
            ElementHelpers::notFoundExceptionText(ElementType::RealInputPin, name, nullptr));
    return pin;
}

bool PinManager::hasOutputPin(const QString& name) const
{
    return findOutputPin(name) != nullptr;
}

bool PinManager::hasInputPin(const QString& name) const
{
    return findInputPin(name) != nullptr;
}

void PinManager::notifyLinkScopeChanges()
{
    for (OutputPinElement* pin : _outputPins)
    {
        // A copy: an observer may remove links.
        const QList<LinkElement*> links = pin->getLinks();
        for (LinkElement* link : links)
        {
            if (link->getScope())
                link->sendEvent(ChangeScopeLinkEvent(link));
        }
    }
    for (InputPinElement* pin : _inputPins)
    {
        LinkElement* link = pin->tryGetLink();
        if (link && link->getScope())
            link->sendEvent(ChangeScopeLinkEvent(link));
    }
}

OutputPinElement* PinManager::findOutputPin(const QString& name) const
{
    return findByName(_outputPins, name);
}

InputPinElement* PinManager::findInputPin(const QString& name) const
{
    return findByName(_inputPins, name);
}

} // namespace Bench
