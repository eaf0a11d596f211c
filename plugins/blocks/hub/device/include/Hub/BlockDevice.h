// The device block: the one block of a flow that reaches the sensor hub. It
// owns the connection (a device client from the concrete block, or the replay
// client of its recorder) and polls it in its pass; its sensor router queues
// the decoded events per sensor type for the sensor blocks registered for
// them, its recorder writes and replays recordings. The sensor blocks reach
// it only as their SensorRouting. One device block per process.
//
// Locking: the client, the slots and the queues are touched by the flow's
// worker (this block's pass, the events delivered inside its polls, the
// passes of its sensor blocks) or by property validators and callbacks,
// which pause the flow with a disabler lock first. Operations taking a Lock
// receive the caller's lock as proof; they never lock through it.
#pragma once

#include "Hub/BlockDeviceBase.h"
#include "Hub/BlockDevicePrivate.h"
#include "Hub/DeviceClient.h"
#include "Hub/DeviceRecorder.h"
#include "Hub/PinTypes.h"
#include "Hub/SensorRouting.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/EnumEnumProperty.h"
#include "Weft/Core/EnumKeyProperty.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/Synchronizer.h"

#include <Poco/Exception.h>

#include <cstdarg>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Hub
{

class BlockSensor;

class BlockDevice : public BlockDeviceBase, public SensorEventsListener, public SensorRouting
{
public:
    using Lock = Weft::Core::Synchronizer::DisablerLocker;

    enum DataSource
    {
        Hardware = 0,
        File = 1
    };

    // Poco::ExistsException when another device block exists in the process.
    BlockDevice(const std::string& name, const std::string& imageSuffix);
    ~BlockDevice() override;

    void processData() override;

    Weft::Core::OutputPin<BlockDeviceHandle>& getDeviceHandlePin() override
    {
        return _deviceHandle;
    }
    const Weft::Core::ValueProperty<bool>& getConnectedProperty() const override
    {
        return _connected;
    }
    const Weft::Core::FileNameProperty& getFirmwareImagePathProperty() const override
    {
        return _firmwareImagePath;
    }
    const Weft::Core::ValueProperty<std::string>& getFirmwareVersionProperty() const override
    {
        return _firmwareVersion;
    }
    const Weft::Core::ValueProperty<std::string>& getFirmwareSuffixProperty() const override
    {
        return _firmwareSuffix;
    }

    // The hardware client, or null while not connected.
    DeviceClient* getDeviceClient() override = 0;
    virtual bool isDefaultImagePath(const Weft::Core::FileNameProperty& property);
    // An empty image path, or one naming a folder (the default when the SDK
    // held no image): no image chosen yet.
    static bool isNoImageChosen(const std::string& path);
    // Opens the host adapter and creates the device client.
    virtual void connectHostAdapter(Lock& lock) = 0;
    virtual void applyMountingMatrices(Lock& lock);
    // Closes the device client and the host adapter.
    virtual void disconnectDevice(Lock& lock) = 0;

    // The companion image beside the firmware image, else in the SDK.
    std::string resolveFirmwareImage(const std::string& suffix);
    // FirmwareVersion and FirmwareSuffix from the active client's device.
    void updateDeviceInfo(Lock& lock);
    void clearDeviceInfo(Lock& lock);

    // Event routing, through the sensor router, and the services of sensor
    // blocks, their SensorRouting (BlockDeviceRouting.cpp).
    void onSensorEvent(const SensorEvent* event) override;
    DeviceClient* getActiveClient(Lock& lock) override;
    // Poco::IllegalStateException "device is not connected" when none.
    DeviceClient& requireActiveClient(Lock& lock) override;
    void registerSensor(Lock& lock, BlockSensor& sensor) override;
    // lastEvent, when given, receives an event polled after the stop.
    bool unregisterSensor(Lock& lock, BlockSensor& sensor, SensorEvent* lastEvent) override;
    void detachSensor(BlockSensor& sensor) override;
    bool popSensorEvent(BlockSensor& sensor, SensorEvent& event) override;
    void setSensorPeriod(Lock& lock, BlockSensor& sensor, int periodMs) override;
    void setSensorBias(Lock& lock, BlockSensor& sensor, const CvxMatrixXd& bias) override;
    void getSensorBias(Lock& lock, BlockSensor& sensor, CvxMatrixXd& bias) override;
    void setSensorMountingMatrix(Lock& lock, std::uint32_t type, const CvxMatrixXd& matrix);
    // The validator of mounting matrix properties: Poco::InvalidArgumentException
    // "Wrong matrix size" unless 3 x 3.
    void checkMatrix3x3(const CvxMatrixXd& matrix) const;
    std::string getSensorLabel(std::uint32_t type) const;
    std::string getCustomSensorName(std::uint32_t type) const override;
    std::string getCustomSensorFormat(std::uint32_t type) const override;
    // A custom sensor block's format becomes the one of its type.
    void setCustomSensorFormat(std::uint32_t type, const std::string& format) override;
    void releaseAllSensors(Lock& lock);
    void fetchCustomSensorInfo(DeviceClient& client, std::uint32_t type);

    // Recording and replay, through the recorder (BlockDeviceRecord.cpp).
    void startRecord(Lock& lock);
    void stopRecord(Lock& lock);
    void startReplay(Lock& lock);
    void stopReplay(Lock& lock);
    // One replay step of the pass; delayMs may be lowered to the time until
    // the next record is due.
    void paceReplay(Lock& lock, int& delayMs);
    void writeRecord(const SensorEvent& event, std::int64_t hostTime);
    // The record format of a sensor type.
    static const std::string& getRecordFormat(std::uint32_t type);

    // The routing state, for the pass and the tests.
    const BlockDevicePrivate& getRouter() const { return *_router; }

    // The driver's log hook: "[QDL] " and the message, to the engine log.
    static void driverLogHook(std::int32_t level, const char* format, va_list args);

protected:
    // "[<block name>] " for the block's log lines.
    std::string prefix() const { return "[" + getName() + "] "; }
    std::string sensorPrefix(const BlockSensor& sensor) const;

private:
    void updateAttributes();
    void onConnectedChanging(const bool& value);
    void onFirmwareImagePathChanging(const std::string& value);
    void onRecordChanging(const bool& value);
    void onReplayChanging(const bool& value);
    void listAvailable(std::vector<std::string> labels);
    void connect(Lock& lock);
    void disconnect(Lock& lock);
    void checkFirmwareImage();
    void buildAvailableSensors(DeviceClient& client);
    void announceConnection(Lock& lock);
    void sleepMs(int ms);

    Weft::Core::OutputPin<BlockDeviceHandle> _deviceHandle;
    Weft::Core::EnumEnumProperty<DataSource, std::string> _dataSource;
    Weft::Core::ValueProperty<bool> _connected;
    Weft::Core::FileNameProperty _firmwareImagePath;
    Weft::Core::ValueProperty<std::string> _firmwareVersion;
    Weft::Core::ValueProperty<std::string> _firmwareSuffix;
    Weft::Core::EnumKeyProperty<int, std::string, 0> _availableSensors;
    Weft::Core::FileNameProperty _replayFile;
    Weft::Core::ValueProperty<bool> _replay;
    Weft::Core::FileNameProperty _recordFile;
    Weft::Core::ValueProperty<bool> _record;

    std::unique_ptr<BlockDevicePrivate> _router;
    std::unique_ptr<SensorRouter> _sensorRouter;
    std::unique_ptr<DeviceRecorder> _recorder;
    std::string _imageSuffix;
};

} // namespace Hub
