#include "Bench/ExportPinElements.h"

#include "Bench/ElementExceptionTexts.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/LinkElement.h"
#include "Bench/ScopedRename.h"

#include <Poco/Exception.h>

namespace Bench
{

namespace
{

template <class Pin>
void renameExported(Pin* pin, QString& name, const QString& newName,
                    const QList<Pin*>& (FilterGroupElement::*siblings)() const)
{
    ElementHelpers::ScopedRename rename(pin);
    if (newName == name)
        return;
    ElementHelpers::throwIfWrong(Pin::Type, newName);
    if (auto* group = dynamic_cast<FilterGroupElement*>(pin->tryGetParent()))
    {
        for (const Pin* other : (group->*siblings)())
        {
            if (other != pin && other->getElementName() == newName)
                throw Poco::ExistsException(
                    ElementHelpers::existExceptionText(Pin::Type, newName, nullptr));
        }
    }
    rename.setPreviousName(name);
    name = newName;
}

bool inCustomSensorFlow(const ElementBase* pin)
{
    const ElementBase* group = pin->tryGetParent();
    return group && group->getType() == ElementType::EmbeddableGroup;
}

} // namespace

ExportPinElement::~ExportPinElement() = default;

PinElement* ExportPinElement::tryGetExportedPin() const
{
    return _exportLink ? _exportLink->getPin() : nullptr;
}

void ExportPinElement::exportPin(PinElement* pin, unsigned kind, const char* notOfKind,
                                 bool mustBeFree)
{
    PinElement* self = toPinElement();
    if (_exportLink)
        dropExport();
    if (!pin)
        return;
    if (!pin->is(kind))
        throw Poco::InvalidArgumentException(std::string("Cannot export ") + pin + " as " + self +
                                             " because it's not " + notOfKind);
    const ElementBase* owner = pin->tryGetParent();
    if (!owner || !(owner->is(ElementType::Filter) || owner->is(ElementType::FilterGroup)))
        throw Poco::InvalidArgumentException(std::string("Cannot export ") + pin +
                                             " because it's not from a block/group");
    if (owner->tryGetParent() != self->tryGetParent())
        throw Poco::InvalidArgumentException(std::string("Cannot export ") + pin +
                                             " because it is not in same group as " + self);
    if (mustBeFree && pin->isAttached())
        throw Poco::IllegalStateException(std::string("Cannot export ") + pin +
                                          " because it is already attached");

    auto* link = new ExportLinkElement(this, pin);
    _exportLink = link;
    bool registered = false;
    try
    {
        self->updateAttach(false);
        pin->registerExportLink(link);
        registered = true;
        ElementBase::ScopedCreateChild announce(link, self);
    }
    catch (...)
    {
        try
        {
            self->updateAttach(true);
        }
        catch (...)
        {
            // The first failure is the one to report.
        }
        if (registered)
            pin->unregisterExportLink(link);
        _exportLink = nullptr;
        delete link;
        throw;
    }
}

void ExportPinElement::dropExport()
{
    PinElement* self = toPinElement();
    // While the exported pin still stands for the inner one.
    self->updateAttach(true);
    ExportLinkElement* link = _exportLink;
    ElementBase::ScopedDestroyChild destroy(link);
    link->getPin()->unregisterExportLink(link);
    _exportLink = nullptr;
}

void ExportPinElement::releaseExport() noexcept
{
    ExportLinkElement* link = _exportLink;
    if (!link)
        return;
    try
    {
        toPinElement()->updateAttach(true);
    }
    catch (...)
    {
        // Going anyway.
    }
    link->getPin()->unregisterExportLink(link);
    _exportLink = nullptr;
    delete link;
}

ExportInputPinElement::ExportInputPinElement(const QString& name, FilterGroupElement* group)
    : InputPinElement(group), _name(name)
{
}

ExportInputPinElement::~ExportInputPinElement()
{
    releaseExport();
}

void ExportInputPinElement::setElementName(const QString& name)
{
    renameExported<ExportInputPinElement>(this, _name, name, &FilterGroupElement::getInputPins);
}

InputPinElement* ExportInputPinElement::tryGetExportedInput() const
{
    return dynamic_cast<InputPinElement*>(tryGetExportedPin());
}

bool ExportInputPinElement::isValid() const
{
    const InputPinElement* inner = tryGetExportedInput();
    return inner && inner->isValid();
}

bool ExportInputPinElement::isBlocking() const
{
    const InputPinElement* inner = tryGetExportedInput();
    return inner && inner->isBlocking();
}

RealInputPinElement* ExportInputPinElement::getRealPin() const
{
    const InputPinElement* inner = tryGetExportedInput();
    return inner ? inner->getRealPin() : nullptr;
}

void ExportInputPinElement::setExportedPin(PinElement* pin)
{
    exportPin(pin, ElementType::InputPin, "an input", true);
}

void ExportInputPinElement::notifyLinkStateChanged()
{
    InputPinElement::notifyLinkStateChanged();
    if (ExportLinkElement* link = tryGetExportLink())
    {
        link->notifyContentChanged();
        link->getPin()->notifyLinkStateChanged();
    }
}

void ExportInputPinElement::destroyChildren()
{
    setExportedPin(nullptr);
    InputPinElement::destroyChildren();
}

QString ExportInputPinElement::translateHelpPath(const QString& key) const
{
    if (inCustomSensorFlow(this))
        return "inputpins.pin[@dynamicname=SensorEvent]." + key;
    return InputPinElement::translateHelpPath(key);
}

ExportOutputPinElement::ExportOutputPinElement(const QString& name, FilterGroupElement* group)
    : OutputPinElement(group), _name(name)
{
}

ExportOutputPinElement::~ExportOutputPinElement()
{
    releaseExport();
}

void ExportOutputPinElement::setElementName(const QString& name)
{
    renameExported<ExportOutputPinElement>(this, _name, name, &FilterGroupElement::getOutputPins);
}

OutputPinElement* ExportOutputPinElement::tryGetExportedOutput() const
{
    return dynamic_cast<OutputPinElement*>(tryGetExportedPin());
}

bool ExportOutputPinElement::isValid() const
{
    const OutputPinElement* inner = tryGetExportedOutput();
    return inner && inner->isValid();
}

RealOutputPinElement* ExportOutputPinElement::getRealPin() const
{
    const OutputPinElement* inner = tryGetExportedOutput();
    return inner ? inner->getRealPin() : nullptr;
}

void ExportOutputPinElement::setExportedPin(PinElement* pin)
{
    exportPin(pin, ElementType::OutputPin, "an output", false);
}

void ExportOutputPinElement::notifyLinkStateChanged()
{
    OutputPinElement::notifyLinkStateChanged();
    if (ExportLinkElement* link = tryGetExportLink())
    {
        link->notifyContentChanged();
        link->getPin()->notifyLinkStateChanged();
    }
}

void ExportOutputPinElement::destroyChildren()
{
    setExportedPin(nullptr);
    OutputPinElement::destroyChildren();
}

QString ExportOutputPinElement::translateHelpPath(const QString& key) const
{
    if (inCustomSensorFlow(this))
        return "outputpins.pin[@dynamicname=NotifyEvent]." + key;
    return OutputPinElement::translateHelpPath(key);
}

} // namespace Bench
