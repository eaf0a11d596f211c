// The device block's routing state: one slot per sensor type, each with the
// sensor block registered for it and a bounded queue of its events.
//
// Locking: touched only on the flow's worker thread (the device block's pass
// and, inside its polls, the event callback; the passes of its sensor
// blocks, which must be in the same flow) or with that flow paused by a
// disabler lock.
#pragma once

#include "Hub/DeviceClientReplay.h"
#include "Hub/PluginConfig.h"
#include "Hub/SensorFile/SensorFileReader.h"
#include "Hub/SensorFile/SensorFileWriter.h"
#include "Hub/sensor_types.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace Hub
{

class BlockSensor;

struct SensorSlot
{
    BlockSensor* sensor = nullptr;
    std::deque<SensorEvent> queue;
    // The sensor answered at connection, or the replayed recording holds it.
    bool available = false;
};

// One line of a recording, read ahead of its delivery.
struct ReplayRecord
{
    std::int64_t hostTime = 0; // microseconds since the epoch
    std::uint64_t timestamp = 0;
    int status = 0;
    std::uint32_t sensorType = 0;
    std::vector<std::uint8_t> data;
};

struct BlockDevicePrivate
{
    // Indexed by sensor id; slot 0 is never used.
    static constexpr std::size_t sSlotCount = Config::lastSensorId + 1;
    static constexpr std::size_t sMaxQueued = 1024;

    SensorSlot slots[sSlotCount];
    // Set while the block changes its own Connected, Replay or Record, so
    // that their validators let the change through.
    bool internalChange = false;
    // The sum of the queue lengths: the pass polls only when it is 0.
    std::size_t queuedTotal = 0;

    // While recording.
    std::unique_ptr<SensorFile::SensorFileWriterCSV> writer;
    // While replaying: the file, and the client that delivers its records.
    std::unique_ptr<SensorFile::SensorFileReaderCSV> reader;
    std::unique_ptr<DeviceClientReplay> replayClient;
    // Replay pacing: the pass after a start is skipped; records are read one ahead.
    bool skipNextPass = false;
    bool firstRecord = false;
    bool endOfFile = false;
    std::int64_t recordHostTime = 0;
    std::int64_t firstRecordHostTime = 0;
    std::int64_t replayStartMs = 0; // the engine's monotonic clock
    ReplayRecord record;
};

// Runs the block's own change of a property past its validator, for the
// guard's lifetime.
class InternalChange
{
public:
    explicit InternalChange(BlockDevicePrivate& router)
        : _flag(router.internalChange), _previous(router.internalChange)
    {
        _flag = true;
    }
    ~InternalChange() { _flag = _previous; }
    InternalChange(const InternalChange&) = delete;
    InternalChange& operator=(const InternalChange&) = delete;

private:
    bool& _flag;
    bool _previous;
};

} // namespace Hub
