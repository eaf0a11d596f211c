// The common sensor block: linked by "deviceHandle" to one device block,
// which attaches it while it shows the sensor (registration) and queues the
// sensor's events for it.
//
// Locking: the attached device is set and cleared by the device block, on
// the flow's worker or under a disabler lock on the flow; clearDevice takes
// that lock itself because a device block's destructor may run on any thread.
#pragma once

#include "Hub/BlockSensorBase.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/Synchronizer.h"

namespace Hub
{

class BlockDevice;

class BlockSensor : public BlockSensorBase
{
public:
    using Lock = Weft::Core::Synchronizer::DisablerLocker;

    explicit BlockSensor(const std::string& name);
    ~BlockSensor() override;

    std::string getSensorTypeName() const override;
    std::string getSensorDisplayName() const override;
    Weft::Core::InputPin<BlockDeviceHandle>& getDeviceHandlePin() override { return _deviceHandle; }
    Weft::Core::OutputPin<BlockSensorEvent>& getSensorHandlePin() override { return _sensorHandle; }
    const Weft::Core::ValueProperty<bool>& getEnabledProperty() const override { return _enabled; }

    // The device block owning the source of the "deviceHandle" link, or null.
    BlockDevice* getDevice() const;
    // The device block that registered this block, or null.
    BlockDevice* getAttachedDevice() const { return _attached; }

    // Called by the device block only.
    void onAttached(Lock& lock, BlockDevice& device);
    void onDetached(Lock& lock);
    // Called by a device block's destructor.
    void clearDevice();
    // Called first by every concrete sensor block's destructor.
    void detachFromDevice();
    void detachFromDeviceLocked(Lock& lock);

protected:
    Weft::Core::InputPin<BlockDeviceHandle> _deviceHandle;
    Weft::Core::OutputPin<BlockSensorEvent> _sensorHandle;
    Weft::Core::ValueProperty<bool> _enabled;
    Weft::Core::RangeProperty<int> _period;
    BlockDevice* _attached = nullptr;
    // Set by every change of Period; taken by the pass.
    bool _periodChanged = false;

private:
    void onPeriodChanged() { _periodChanged = true; }
};

} // namespace Hub
