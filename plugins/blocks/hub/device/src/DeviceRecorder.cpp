// Recording the device block's events to a file, and reading a recording
// back at its recorded pace through a replay client.
#include "Hub/DeviceRecorder.h"

#include "Weft/Core/TimeSource.h"

#include <Poco/File.h>

#include <algorithm>
#include <cstring>

namespace Hub
{

namespace
{

const std::int64_t sMaxReplayDelayMs = 5;

} // namespace

const std::string& DeviceRecorder::getRecordFormat(std::uint32_t type)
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

void DeviceRecorder::startRecording(const SensorFile::RecordFileConfig& config,
                                    const std::string& path)
{
    _writer.reset();
    auto writer = std::make_unique<SensorFile::SensorFileWriterCSV>();
    writer->setConfig(config);
    writer->open(path);
    _writer = std::move(writer);
}

void DeviceRecorder::write(const SensorEvent& event, std::int64_t hostTime)
{
    if (event.status != 0 || !_writer)
        return;
    const SensorFile::SensorDescriptor& descriptor =
        _writer->getConfig().getDescriptor(event.sensorType);
    const std::size_t size = std::min<std::size_t>(descriptor.byteSize(true), SENSOR_PAYLOAD_SIZE);
    _writer->writeEntry(static_cast<std::uint64_t>(hostTime), event.timestamp, event.sensorType,
                        event.payload, size);
}

const SensorFile::RecordFileConfig& DeviceRecorder::openReplay(const std::string& path)
{
    if (!Poco::File(path).exists())
        throw Poco::FileNotFoundException("Cannot access file '" + path + "'");
    _reader.reset();
    _reader = std::make_unique<SensorFile::SensorFileReaderCSV>(path);
    return _reader->getConfig();
}

void DeviceRecorder::startReplay(SensorEventsListener* listener)
{
    _replayClient = std::make_unique<DeviceClientReplay>();
    _replayClient->setSensorEventsListener(listener);
    _firstRecord = true;
    _endOfFile = false;
    _replayStartMs = Weft::Core::TimeSource::current().monotonicMs();
    _recordHostTime = 0;
    _firstRecordHostTime = 0;
    _skipNextPass = true;
}

void DeviceRecorder::closeReplay()
{
    _replayClient.reset();
    _reader.reset();
}

bool DeviceRecorder::takeSkippedPass()
{
    const bool skip = _skipNextPass;
    _skipNextPass = false;
    return skip;
}

bool DeviceRecorder::readRecord()
{
    // Delivered already: a line that fails to read must not bring it back.
    _record.status = -1;
    std::uint64_t hostTime = 0;
    const bool read = _reader->readEntry(hostTime, _record.timestamp, _record.status,
                                         _record.sensorType, _record.data);
    if (!read)
    {
        _endOfFile = true;
        return false;
    }
    _record.hostTime = static_cast<std::int64_t>(hostTime);
    _recordHostTime = _record.hostTime;
    return true;
}

void DeviceRecorder::deliverRecord()
{
    if (_record.status != 0 || !_replayClient)
        return;
    SensorEvent event{};
    event.sensorType = _record.sensorType;
    event.timestamp = _record.timestamp;
    std::memcpy(event.payload, _record.data.data(),
                std::min<std::size_t>(_record.data.size(), SENSOR_PAYLOAD_SIZE));
    _replayClient->pushEvent(event);
}

bool DeviceRecorder::pace(int& delayMs)
{
    const std::int64_t recordElapsed =
        std::max<std::int64_t>(_recordHostTime - _firstRecordHostTime, 0);
    const std::int64_t realElapsed = std::max<std::int64_t>(
        (Weft::Core::TimeSource::current().monotonicMs() - _replayStartMs) * 1000, 0);
    if (_endOfFile)
        return false;
    if (_firstRecord)
    {
        _firstRecord = false;
        if (readRecord())
        {
            _replayStartMs = Weft::Core::TimeSource::current().monotonicMs();
            _firstRecordHostTime = _recordHostTime;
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
    return true;
}

} // namespace Hub
