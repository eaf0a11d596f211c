// The device block's sensor routing: one slot per sensor type, each with the
// sensor block registered for it and a bounded queue of its events, and the
// names and formats the device reported for its custom sensors.
//
// Locking: none of its own; the device block touches it only on the flow's
// worker thread or with that flow paused by a disabler lock.
#pragma once

#include "Hub/sensor_types.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>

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

class SensorRouter
{
public:
    enum Route
    {
        Unsupported, // no slot for the type
        Unclaimed,   // no sensor block registered for it
        Queued       // taken, or dropped because its queue is full
    };

    // Routes over count slots (indexed by sensor id) and keeps queuedTotal,
    // the sum of their queue lengths; each queue holds up to maxQueued events.
    SensorRouter(SensorSlot* slots, std::size_t count, std::size_t& queuedTotal,
                 std::size_t maxQueued);

    // Null for types past the slots.
    SensorSlot* slotOf(std::uint32_t type);
    const SensorSlot* slotOf(std::uint32_t type) const;
    // Queues a data event for the sensor block of its type.
    Route route(const SensorEvent& event);
    // The next queued event of type for the sensor block registered for it,
    // false when none.
    bool pop(std::uint32_t type, const BlockSensor& sensor, SensorEvent& event);
    void dropQueue(SensorSlot& slot);
    // Empties every queue, hands every registered sensor block to detach and
    // marks every sensor unavailable.
    void releaseAll(const std::function<void(BlockSensor&)>& detach);

    std::string getCustomSensorName(std::uint32_t type) const;
    std::string getCustomSensorFormat(std::uint32_t type) const;
    void setCustomSensorFormat(std::uint32_t type, const std::string& format);
    void clearCustomSensors();
    // The device's answer to a custom sensor query: the format and the name,
    // each after its length byte and each only when it fits wholly.
    void readCustomSensorInfo(std::uint32_t type, const std::string& buffer);

private:
    SensorSlot* _slots;
    std::size_t _count;
    std::size_t& _queuedTotal;
    std::size_t _maxQueued;
    std::map<std::uint32_t, std::string> _customSensorNames;
    std::map<std::uint32_t, std::string> _customSensorFormats;
};

} // namespace Hub
