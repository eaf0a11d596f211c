// The device block's routing state: one slot per sensor type of this
// plug-in's ids, which its sensor router works on.
//
// Locking: touched only on the flow's worker thread (the device block's pass
// and, inside its polls, the event callback; the passes of its sensor
// blocks, which must be in the same flow) or with that flow paused by a
// disabler lock.
#pragma once

#include "Hub/PluginConfig.h"
#include "Hub/SensorRouter.h"

#include <cstddef>
#include <cstdint>

namespace Hub
{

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
