#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"

#include "Bench/ElementEvents.h"
#include "Bench/PinManagerElement.h"

#include "Weft/Core/AbstractInputPin.h"
#include "Weft/Core/AbstractOutputPin.h"
#include "Weft/Core/PinManager.h"
#include "Weft/Core/Synchronizer.h"

#include <cstddef>
#include <optional>
#include <string>

namespace Bench
{

namespace
{

// The engine object of the pin's owner, when the owner is a block or panel.
Weft::Core::PinManager* ownerEngineObject(const ElementBase* pin)
{
    auto* owner = dynamic_cast<const PinManagerElement*>(pin->tryGetParent());
    return owner ? owner->getInternal() : nullptr;
}

template <class EnginePin, class Registry>
bool isRegistered(Weft::Core::PinManager& engine, const Registry& registry, const std::string& name,
                  const EnginePin* pin)
{
    // A block may change its pins from its flow's worker.
    Weft::Core::Synchronizer::DisablerLocker lock(engine.getSynchronizer(), nullptr);
    // The first entry of that name, as a look-up finds it, on the name kept
    // in UTF-8: each link asks at every repaint.
    for (const auto& entry : registry)
        if (entry.first == name)
            return entry.second == pin;
    return false;
}

// Takes the engine pin's name when it differs; tells it with one event.
template <class EnginePin>
void followName(ElementBase* element, QString& name, std::string& utf8Name, const EnginePin* pin)
{
    if (!pin || pin->getName() == utf8Name)
        return;
    const QString previous = name;
    utf8Name = pin->getName();
    name = QString::fromStdString(utf8Name);
    element->sendEvent(RenameElementEvent(element, previous));
}

} // namespace

RealInputPinElement::RealInputPinElement(const QString& name, PinManagerElement* owner)
    : InputPinElement(owner), _name(name), _utf8Name(name.toStdString())
{
    _blocking.set(false);
    _bufferSize.setMinimum(1);
    _bufferSize.setMaximum(2147483647);
    _bufferSize.setStep(1);
    _bufferSize.set(1);
    _bufferType.addChoice("Fifo");
    _bufferType.addChoice("Lifo");
    _bufferType.set(Fifo);
    _blocking.setCallback(Weft::Core::AbstractProperty::ChangeCallback(
        this, &RealInputPinElement::onBlockedPinChanged));
    _bufferSize.setCallback(Weft::Core::AbstractProperty::ChangeCallback(
        this, &RealInputPinElement::onBufferStrategyChanged));
    _bufferType.setCallback(Weft::Core::AbstractProperty::ChangeCallback(
        this, &RealInputPinElement::onBufferStrategyChanged));
    _properties.registerObserver(this);
    synchronizeProperties();
}

RealInputPinElement::~RealInputPinElement()
{
    _properties.unregisterObserver(this);
}

bool RealInputPinElement::isValid() const
{
    Weft::Core::PinManager* engine = ownerEngineObject(this);
    return _internalPin && engine &&
           isRegistered(*engine, engine->getInputPins(), _utf8Name, _internalPin);
}

bool RealInputPinElement::isBlocking() const
{
    return _blocking.get();
}

void RealInputPinElement::updateInternalPin(Weft::Core::AbstractInputPin* pin)
{
    _internalPin = pin;
    followName(this, _name, _utf8Name, pin);
    if (pin)
    {
        // A pin element with settings of its own keeps them: a new engine pin
        // (enable again, another factory) gets them.
        if (_hasSettings)
            applyProperties(true, true);
        else
            updateProperties();
    }
    notifyContentChanged();
    updateAttach(false);
}

void RealInputPinElement::updateProperties()
{
    if (!_internalPin)
        return;
    std::size_t size = 1;
    bool isLifo = false;
    _internalPin->getBufferProperties(size, isLifo);
    const bool blocking = _internalPin->getIsBlocking();
    struct ScopedUpdating
    {
        bool& flag;
        explicit ScopedUpdating(bool& f) : flag(f) { flag = true; }
        ~ScopedUpdating() { flag = false; }
    } updating(_updating);
    _blocking.set(blocking);
    _bufferSize.set(static_cast<int>(std::min<std::size_t>(size, 2147483647)));
    // The type comes along: a later size edit must not turn a LIFO pin into a FIFO one.
    _bufferType.set(isLifo ? Lifo : Fifo);
    _hasSettings = true;
}

void RealInputPinElement::onBlockedPinChanged()
{
    if (_updating)
        return;
    _hasSettings = true;
    if (_internalPin)
        applyProperties(true, false);
}

void RealInputPinElement::onBufferStrategyChanged()
{
    if (_updating)
        return;
    _hasSettings = true;
    if (_internalPin)
        applyProperties(false, true);
}

void RealInputPinElement::applyProperties(bool blocking, bool buffer)
{
    // Both flows of the link in one locker, so that they are taken in address
    // order; the engine's own locks on them then nest.
    Weft::Core::AbstractOutputPin* source = _internalPin->getSource();
    Weft::Core::Synchronizer::DisablerLocker lock(source ? source->getSynchronizer() : nullptr,
                                                  _internalPin->getSynchronizer());
    if (blocking)
        _internalPin->setIsBlocking(_blocking.get());
    if (buffer)
        _internalPin->setBufferProperties(static_cast<std::size_t>(_bufferSize.get()),
                                          _bufferType.get() == Lifo);
}

RealOutputPinElement::RealOutputPinElement(const QString& name, PinManagerElement* owner)
    : OutputPinElement(owner), _name(name), _utf8Name(name.toStdString())
{
}

bool RealOutputPinElement::isValid() const
{
    Weft::Core::PinManager* engine = ownerEngineObject(this);
    return _internalPin && engine &&
           isRegistered(*engine, engine->getOutputPins(), _utf8Name, _internalPin);
}

void RealOutputPinElement::updateInternalPin(Weft::Core::AbstractOutputPin* pin)
{
    _internalPin = pin;
    followName(this, _name, _utf8Name, pin);
    notifyContentChanged();
    updateAttach(false);
}

} // namespace Bench
