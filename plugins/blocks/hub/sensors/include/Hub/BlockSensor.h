// The common sensor block: linked by "deviceHandle" to one device block,
// reached as its SensorRouting, which attaches it while it shows the sensor
// (registration) and queues the sensor's events for it. Each pass takes at
// most one event, writes it to the block's outputs and publishes it on
// "sensorHandle" in the firmware's form.
//
// Locking: the attached device is set and cleared by the device block, on
// the flow's worker or under a disabler lock on the flow; clearDevice takes
// that lock itself because a device block's destructor may run on any thread.
#pragma once

#include "Hub/BlockSensorBase.h"
#include "Hub/PinTypes.h"
#include "Hub/SensorRouting.h"
#include "Hub/sensor_types.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/Synchronizer.h"

namespace Hub
{

class BlockSensor : public BlockSensorBase
{
public:
    using Lock = Weft::Core::Synchronizer::DisablerLocker;

    explicit BlockSensor(const std::string& name);
    ~BlockSensor() override;

    void processData() override;

    std::string getSensorTypeName() const override;
    std::string getSensorDisplayName() const override;
    Weft::Core::InputPin<BlockDeviceHandle>& getDeviceHandlePin() override { return _deviceHandle; }
    Weft::Core::OutputPin<BlockSensorEvent>& getSensorHandlePin() override { return _sensorHandle; }
    const Weft::Core::ValueProperty<bool>& getEnabledProperty() const override { return _enabled; }

    // Writes one event of the block's sensor type to its outputs.
    virtual void processSensorEvent(const SensorEvent& event) = 0;
    virtual bool isWakeUp() const { return false; }
    // Sends the period when it changed, or when forced.
    virtual void applyPeriod(Lock& lock, SensorRouting& device, bool force);
    // Run when the linked device block differs from the last one seen.
    virtual void onDeviceChanged(Lock& lock, SensorRouting& device);

    // The device block owning the source of the "deviceHandle" link, or null.
    SensorRouting* getDevice() const;
    // The device block that registered this block, or null.
    SensorRouting* getAttachedDevice() const { return _attached; }

    // Called by the device block only.
    void onAttached(Lock& lock, SensorRouting& device);
    void onDetached(Lock& lock);
    // Called by a device block's destructor.
    void clearDevice();
    // Called first by every concrete sensor block's destructor.
    void detachFromDevice();
    void detachFromDeviceLocked(Lock& lock);

protected:
    // An event's time stamp, microseconds taken as unsigned, in seconds.
    static double eventTime(const SensorEvent& event)
    {
        return static_cast<double>(event.timestamp) * 1e-6;
    }

    Weft::Core::InputPin<BlockDeviceHandle> _deviceHandle;
    Weft::Core::OutputPin<BlockSensorEvent> _sensorHandle;
    Weft::Core::ValueProperty<bool> _enabled;
    Weft::Core::RangeProperty<int> _period;
    SensorRouting* _attached = nullptr;
    SensorRouting* _lastDevice = nullptr;
    // Set by every change of Period; taken by the pass.
    bool _periodChanged = false;

private:
    void onPeriodChanged() { _periodChanged = true; }
    void takeEvent(SensorRouting& device);
    void publish(const SensorEvent& event);
    void logFailure(const char* unknown);
};

} // namespace Hub
