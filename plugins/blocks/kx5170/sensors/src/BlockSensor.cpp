/*
 * Implements the part common to the sensor blocks: the pins and properties, and the tie to the
 * device block. The link on "deviceHandle" and the attachment are separate: getDevice() follows
 * the link, while _attached changes only when the device block registers or releases this block.
 */
#include "Hub/BlockSensor.h"

#include "Hub/BlockDevice.h"
#include "Hub/SensorCatalogue.h"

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
    // The callback is in place before the first set(), so that call may already mark the period as
    // changed; onAttached() clears the mark.
    _period.setCallback(
        Weft::Core::AbstractProperty::ChangeCallback(this, &BlockSensor::onPeriodChanged));
    _period.set(0);
    _enabled.set(true);
}

BlockSensor::~BlockSensor() = default;

std::string BlockSensor::getSensorTypeName() const
{
    return sensor_type_name(getSensorType());
}

std::string BlockSensor::getSensorDisplayName() const
{
    return sensorDisplayName(static_cast<std::int32_t>(getSensorType()));
}

BlockDevice* BlockSensor::getDevice() const
{
    const Weft::Core::AbstractOutputPin* source = _deviceHandle.getSource();
    // Null both without a link and when the source belongs to something other than a device block.
    return source ? dynamic_cast<BlockDevice*>(source->getManager()) : nullptr;
}

void BlockSensor::onAttached(Lock&, BlockDevice& device)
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

// For callers that already hold the lock, which is passed on to the device block.
void BlockSensor::detachFromDeviceLocked(Lock& lock)
{
    if (_attached)
        _attached->unregisterSensor(lock, *this, nullptr);
}

} // namespace Hub
