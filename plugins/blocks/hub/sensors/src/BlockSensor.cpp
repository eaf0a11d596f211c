#include "Hub/BlockSensor.h"

#include "Hub/SensorCatalogue.h"
#include "Hub/VSensorEvent.h"
#include "Util/System/ExceptionText.h"
#include "Weft/Core/Weft.h"

#include <climits>

namespace Hub
{

BlockSensor::BlockSensor(const std::string& name)
    : BlockSensorBase(name), _deviceHandle("deviceHandle", this),
      _sensorHandle("sensorHandle", this), _enabled("Enabled", &properties()),
      _period("Period", &properties())
{
    _period.setMinimum(0);
    _period.setMaximum(INT_MAX);
    _period.setStep(0);
    _period.setCallback(
        Weft::Core::AbstractProperty::ChangeCallback(this, &BlockSensor::onPeriodChanged));
    _period.set(0);
    _enabled.set(true);
}

BlockSensor::~BlockSensor() = default;

void BlockSensor::processData()
{
    Lock token(nullptr, nullptr);
    const bool enabled = _enabled.unsafeGet();
    SensorRouting* device = getDevice();
    if (_attached && _attached != device)
        _attached->unregisterSensor(token, *this, nullptr);
    if (!device)
    {
        _lastDevice = nullptr;
        return;
    }
    if (device != _lastDevice)
    {
        _lastDevice = device;
        try
        {
            onDeviceChanged(token, *device);
        }
        catch (...)
        {
            logFailure("Unknown error");
        }
    }
    if (!device->getActiveClient(token))
        return;
    if (!enabled)
    {
        if (!_attached)
            return;
        if (!isWakeUp())
        {
            _attached->unregisterSensor(token, *this, nullptr);
            return;
        }
        SensorEvent last{};
        if (_attached->unregisterSensor(token, *this, &last))
        {
            Weft::Core::Weft::log().trace() << "[" << getName() << "] Process post-stop event";
            publish(last);
        }
        return;
    }
    if (!_attached)
    {
        try
        {
            applyPeriod(token, *device, true);
            device->registerSensor(token, *this);
        }
        catch (...)
        {
            logFailure("Unknown error");
            _enabled.set(false);
        }
        if (!_attached)
            return;
    }
    try
    {
        applyPeriod(token, *device, false);
    }
    catch (...)
    {
        logFailure("Unknown error");
    }
    takeEvent(*device);
}

void BlockSensor::takeEvent(SensorRouting& device)
{
    SensorEvent event{};
    if (device.popSensorEvent(*this, event))
        publish(event);
}

void BlockSensor::publish(const SensorEvent& event)
{
    processSensorEvent(event);
    VSensorEvent(_sensorHandle.data(), event);
    _sensorHandle.flush(eventTime(event));
}

void BlockSensor::logFailure(const char* unknown)
{
    Weft::Core::Weft::log().error()
        << "[" << getName() << "] "
        << Util::System::describeException(std::current_exception(), unknown);
}

void BlockSensor::applyPeriod(Lock& lock, SensorRouting& device, bool force)
{
    const bool changed = _periodChanged;
    _periodChanged = false;
    if (changed || force)
        device.setSensorPeriod(lock, *this, _period.unsafeGet());
}

void BlockSensor::onDeviceChanged(Lock&, SensorRouting&) {}

std::string BlockSensor::getSensorTypeName() const
{
    return sensor_type_name(getSensorType());
}

std::string BlockSensor::getSensorDisplayName() const
{
    return sensorDisplayName(static_cast<std::int32_t>(getSensorType()));
}

SensorRouting* BlockSensor::getDevice() const
{
    const Weft::Core::AbstractOutputPin* source = _deviceHandle.getSource();
    return source ? dynamic_cast<SensorRouting*>(source->getManager()) : nullptr;
}

void BlockSensor::onAttached(Lock&, SensorRouting& device)
{
    _attached = &device;
    _periodChanged = false;
}

void BlockSensor::onDetached(Lock&)
{
    _attached = nullptr;
    _periodChanged = false;
}

void BlockSensor::clearDevice()
{
    Lock lock(getSynchronizer(), nullptr);
    _attached = nullptr;
    _periodChanged = false;
}

void BlockSensor::detachFromDevice()
{
    if (_attached)
        _attached->detachSensor(*this);
}

void BlockSensor::detachFromDeviceLocked(Lock& lock)
{
    if (_attached)
        _attached->unregisterSensor(lock, *this, nullptr);
}

} // namespace Hub
