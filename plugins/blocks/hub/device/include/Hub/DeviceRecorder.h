// The device block's recording and replay: the file its events are written
// to, and the file it replays instead of the hardware, with the client that
// delivers that file's records at their recorded pace.
//
// Locking: none of its own; the device block touches it only on the flow's
// worker thread or with that flow paused by a disabler lock.
#pragma once

#include "Hub/DeviceClientReplay.h"
#include "Hub/SensorFile/SensorFileReader.h"
#include "Hub/SensorFile/SensorFileWriter.h"
#include "Hub/sensor_types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Hub
{

class SensorEventsListener;

// One line of a recording, read ahead of its delivery.
struct ReplayRecord
{
    std::int64_t hostTime = 0; // microseconds since the epoch
    std::uint64_t timestamp = 0;
    int status = 0;
    std::uint32_t sensorType = 0;
    std::vector<std::uint8_t> data;
};

class DeviceRecorder
{
public:
    // The record format of a sensor type.
    static const std::string& getRecordFormat(std::uint32_t type);

    bool isRecording() const { return _writer != nullptr; }
    // Replaces the record file at path, with the descriptors of config.
    void startRecording(const SensorFile::RecordFileConfig& config, const std::string& path);
    void stopRecording() { _writer.reset(); }
    // Writes a data event while recording; events of other status are left out.
    void write(const SensorEvent& event, std::int64_t hostTime);

    bool isReplaying() const { return _reader != nullptr; }
    // Opens the replay file and returns its descriptors; Poco::FileNotFoundException
    // "Cannot access file '<path>'" when it is not there.
    const SensorFile::RecordFileConfig& openReplay(const std::string& path);
    // The client that delivers the opened file's records to listener; the
    // pacing starts over, and the next pass is skipped.
    void startReplay(SensorEventsListener* listener);
    // Closes the file and drops the client.
    void closeReplay();
    // Null while not replaying.
    DeviceClientReplay* getReplayClient() const { return _replayClient.get(); }
    // True, once, for the pass right after a start.
    bool takeSkippedPass();
    // One replay step of the pass; delayMs may be lowered to the time until
    // the next record is due. False once the file has ended: the replay is to stop.
    bool pace(int& delayMs);

private:
    bool readRecord();
    void deliverRecord();

    std::unique_ptr<SensorFile::SensorFileWriterCSV> _writer;
    std::unique_ptr<SensorFile::SensorFileReaderCSV> _reader;
    std::unique_ptr<DeviceClientReplay> _replayClient;
    // Replay pacing: records are read one ahead.
    bool _skipNextPass = false;
    bool _firstRecord = false;
    bool _endOfFile = false;
    std::int64_t _recordHostTime = 0;
    std::int64_t _firstRecordHostTime = 0;
    std::int64_t _replayStartMs = 0; // the engine's monotonic clock
    ReplayRecord _record;
};

} // namespace Hub
