// Recording the device block's events to a file, and replaying such a file
// in real time through a replay client instead of the hardware.
#include "Hub/BlockDevice.h"

#include "Hub/BlockCustomSensor.h"
#include "Hub/DesignerLookup.h"

#include "Util/System/ExceptionText.h"
#include "Weft/Core/TimeSource.h"
#include "Weft/Core/Weft.h"

#include <Poco/File.h>

#include <algorithm>
#include <cstring>

namespace Hub
{

namespace
{

const std::int64_t sMaxReplayDelayMs = 5;

} // namespace

const std::string& BlockDevice::getRecordFormat(std::uint32_t type)
{
    static const std::string vector3Bias = "f@3 *f@3 u8", vector3 = "f@3 u8", word = "u32",
                             real = "f", rotation = "f@5 u8", uncalibrated = "f@6 u8",
                             raw = "s32@3 u32", rawWord = "s32", custom = "u8@64", other = "u8";
    // Wake-up types record as plain bytes.
    if (type & SENSOR_WAKE_UP_FLAG)
        return other;
    switch (sensor_type_layout(type))
    {
    case SENSOR_LAYOUT_ACCELERATION:
    case SENSOR_LAYOUT_VECTOR3_BIAS:
        return vector3Bias;
    case SENSOR_LAYOUT_ORIENTATION:
        return vector3;
    case SENSOR_LAYOUT_WORD:
    case SENSOR_LAYOUT_PROXIMITY:
    case SENSOR_LAYOUT_TRIGGER:
    case SENSOR_LAYOUT_STEP_COUNTER:
    case SENSOR_LAYOUT_GESTURE:
    case SENSOR_LAYOUT_ACTIVITY:
    case SENSOR_LAYOUT_ACTIVITY_EXTENDED:
    case SENSOR_LAYOUT_ACTIVITY_STATISTICS:
    case SENSOR_LAYOUT_MOTION_GESTURE:
    case SENSOR_LAYOUT_WOM:
        return word;
    case SENSOR_LAYOUT_TEMPERATURE:
    case SENSOR_LAYOUT_HUMIDITY:
    case SENSOR_LAYOUT_AMBIENT_TEMPERATURE:
        return real;
    case SENSOR_LAYOUT_ROTATION:
    case SENSOR_LAYOUT_GAME_ROTATION:
    case SENSOR_LAYOUT_ACC_ROTATION:
        return rotation;
    case SENSOR_LAYOUT_UNCALIBRATED:
        return uncalibrated;
    case SENSOR_LAYOUT_RAW_VECTOR3:
        return raw;
    case SENSOR_LAYOUT_RAW_TEMPERATURE:
        return rawWord;
    case SENSOR_LAYOUT_CUSTOM:
        return custom;
    default:
        return other;
    }
}

void BlockDevice::onRecordChanging(const bool& value)
{
    if (_router->internalChange)
        return;
    Lock lock(getSynchronizer(), nullptr);
    if (value)
        startRecord(lock);
    else
        stopRecord(lock);
}

void BlockDevice::onReplayChanging(const bool& value)
{
    if (_router->internalChange)
        return;
    Lock lock(getSynchronizer(), nullptr);
    if (value)
        startReplay(lock);
    else
        stopReplay(lock);
}

void BlockDevice::startRecord(Lock& lock)
{
    if (_router->writer || !getActiveClient(lock))
        return;
    SensorFile::RecordFileConfig config;
    for (std::uint32_t type = Config::firstSensorId; type <= Config::lastSensorId; ++type)
        if (_router->slots[type].available)
            config.addDescriptor(
                SensorFile::SensorDescriptor(type, getSensorLabel(type), getRecordFormat(type)));
    // A custom sensor's payload is laid out as its block says, under the block's name.
    std::vector<BlockSensorBase*> sensors;
    collectAttachedSensorBlocks(*this, sensors);
    for (const BlockSensorBase* sensor : sensors)
    {
        const auto* custom = dynamic_cast<const BlockCustomSensor*>(sensor);
        const SensorSlot* slot = custom ? slotOf(custom->getSensorType()) : nullptr;
        if (slot && slot->available)
            config.addDescriptor(SensorFile::SensorDescriptor(
                custom->getSensorType(), custom->getName(), custom->getFormatText()));
    }
    _router->writer.reset();
    auto writer = std::make_unique<SensorFile::SensorFileWriterCSV>();
    writer->setConfig(config);
    writer->open(_recordFile.get());
    _router->writer = std::move(writer);
    Weft::Core::Weft::log().information() << prefix() << "Device record started.";
}

void BlockDevice::stopRecord(Lock&)
{
    if (!_router->writer)
        return;
    _router->writer.reset();
    Weft::Core::Weft::log().information() << prefix() << "Device record stopped.";
    InternalChange change(*_router);
    _record.set(false);
}

void BlockDevice::writeRecord(const SensorEvent& event, std::int64_t hostTime)
{
    if (event.status != 0 || !_router->writer)
        return;
    const SensorFile::SensorDescriptor& descriptor =
        _router->writer->getConfig().getDescriptor(event.sensorType);
    const std::size_t size = std::min<std::size_t>(descriptor.byteSize(true), SENSOR_PAYLOAD_SIZE);
    _router->writer->writeEntry(static_cast<std::uint64_t>(hostTime), event.timestamp,
                                event.sensorType, event.payload, size);
}

void BlockDevice::startReplay(Lock& lock)
{
    if (_router->reader)
        return;
    const std::string path = _replayFile.get();
    if (!Poco::File(path).exists())
        throw Poco::FileNotFoundException("Cannot access file '" + path + "'");
    _router->reader.reset();
    _router->reader = std::make_unique<SensorFile::SensorFileReaderCSV>(path);
    std::vector<std::string> labels;
    for (const auto& [id, descriptor] : _router->reader->getConfig().getDescriptors())
    {
        if (id >= BlockDevicePrivate::sSlotCount)
        {
            labels.push_back(descriptor.getName() + " (unsupported)");
            continue;
        }
        labels.push_back(descriptor.getName());
        _router->slots[id].available = true;
    }
    listAvailable(std::move(labels));
    _router->replayClient = std::make_unique<DeviceClientReplay>();
    _router->replayClient->setSensorEventsListener(this);
    Weft::Core::Weft::log().information() << prefix() << "Device replay started.";
    try
    {
        if (_record.get())
            startRecord(lock);
    }
    catch (...)
    {
        // Replay stays off: nothing of it may remain to block the next start.
        _router->replayClient.reset();
        _router->reader.reset();
        releaseAllSensors(lock);
        _availableSensors.clearChoices();
        throw;
    }
    _router->firstRecord = true;
    _router->endOfFile = false;
    _router->replayStartMs = Weft::Core::TimeSource::current().monotonicMs();
    _router->recordHostTime = 0;
    _router->firstRecordHostTime = 0;
    _router->skipNextPass = true;
}

void BlockDevice::stopReplay(Lock& lock)
{
    if (!_router->reader)
        return;
    _router->replayClient.reset();
    _router->reader.reset();
    releaseAllSensors(lock);
    Weft::Core::Weft::log().information() << prefix() << "Device replay stopped.";
    _availableSensors.clearChoices();
    InternalChange change(*_router);
    _replay.set(false);
}

bool BlockDevice::readRecord()
{
    ReplayRecord& record = _router->record;
    // Delivered already: a line that fails to read must not bring it back.
    record.status = -1;
    std::uint64_t hostTime = 0;
    const bool read = _router->reader->readEntry(hostTime, record.timestamp, record.status,
                                                 record.sensorType, record.data);
    if (!read)
    {
        _router->endOfFile = true;
        return false;
    }
    record.hostTime = static_cast<std::int64_t>(hostTime);
    _router->recordHostTime = record.hostTime;
    return true;
}

void BlockDevice::deliverRecord()
{
    const ReplayRecord& record = _router->record;
    if (record.status != 0 || !_router->replayClient)
        return;
    SensorEvent event{};
    event.sensorType = record.sensorType;
    event.timestamp = record.timestamp;
    std::memcpy(event.payload, record.data.data(),
                std::min<std::size_t>(record.data.size(), SENSOR_PAYLOAD_SIZE));
    _router->replayClient->pushEvent(event);
}

void BlockDevice::paceReplay(Lock& lock, int& delayMs)
{
    BlockDevicePrivate& router = *_router;
    const std::int64_t recordElapsed =
        std::max<std::int64_t>(router.recordHostTime - router.firstRecordHostTime, 0);
    const std::int64_t realElapsed = std::max<std::int64_t>(
        (Weft::Core::TimeSource::current().monotonicMs() - router.replayStartMs) * 1000, 0);
    if (router.endOfFile)
        stopReplay(lock);
    else if (router.firstRecord)
    {
        router.firstRecord = false;
        if (readRecord())
        {
            router.replayStartMs = Weft::Core::TimeSource::current().monotonicMs();
            router.firstRecordHostTime = router.recordHostTime;
            deliverRecord();
            delayMs = 0;
            readRecord();
        }
    }
    else if (realElapsed < recordElapsed)
        delayMs = static_cast<int>(
            std::min<std::int64_t>((recordElapsed - realElapsed) / 1000, sMaxReplayDelayMs));
    else
    {
        deliverRecord();
        delayMs = 0;
        readRecord();
    }
}

} // namespace Hub
