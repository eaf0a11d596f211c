// What a sensor block needs of the device block it is linked to: its
// connection, the slot and event queue of its sensor type, the period and
// bias it sends, and the custom sensors' names and formats. The device block
// implements it, so the sensor blocks never see the device block's class.
//
// Locking: as the device block's; operations taking a Lock receive the
// caller's disabler lock on the flow as proof and never lock through it.
#pragma once

#include "Hub/sensor_types.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Synchronizer.h"

#include <cstdint>
#include <string>

namespace Hub
{

class BlockSensor;
class DeviceClient;

class SensorRouting
{
public:
    using Lock = Weft::Core::Synchronizer::DisablerLocker;

    virtual ~SensorRouting() = default;

    // The hardware client, or null while not connected.
    virtual DeviceClient* getDeviceClient() = 0;
    // The hardware or replay client, or null.
    virtual DeviceClient* getActiveClient(Lock& lock) = 0;
    // Poco::IllegalStateException "device is not connected" when none.
    virtual DeviceClient& requireActiveClient(Lock& lock) = 0;

    virtual void registerSensor(Lock& lock, BlockSensor& sensor) = 0;
    // lastEvent, when given, receives an event polled after the stop.
    virtual bool unregisterSensor(Lock& lock, BlockSensor& sensor, SensorEvent* lastEvent) = 0;
    // Unregisters under a lock of its own (a sensor block's destructor).
    virtual void detachSensor(BlockSensor& sensor) = 0;
    // The next queued event of the sensor's type, false when none.
    virtual bool popSensorEvent(BlockSensor& sensor, SensorEvent& event) = 0;

    virtual void setSensorPeriod(Lock& lock, BlockSensor& sensor, int periodMs) = 0;
    virtual void setSensorBias(Lock& lock, BlockSensor& sensor, const CvxMatrixXd& bias) = 0;
    virtual void getSensorBias(Lock& lock, BlockSensor& sensor, CvxMatrixXd& bias) = 0;

    virtual std::string getCustomSensorName(std::uint32_t type) const = 0;
    virtual std::string getCustomSensorFormat(std::uint32_t type) const = 0;
    // A custom sensor block's format becomes the one of its type.
    virtual void setCustomSensorFormat(std::uint32_t type, const std::string& format) = 0;
};

} // namespace Hub
