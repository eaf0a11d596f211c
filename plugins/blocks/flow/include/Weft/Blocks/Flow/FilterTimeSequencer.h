// Replays a sequence of time values in real time: sleeps the flow's worker
// for the gap since the previous value, then sends the value's gap stamped
// with the value itself.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/ValueProperty.h"

namespace Weft
{
namespace Blocks
{

class FilterTimeSequencer : public Core::Filter
{
public:
    explicit FilterTimeSequencer(const std::string& name);

    WEFT_BLOCK_TYPE(FilterTimeSequencer)
    void processData() override;

private:
    static constexpr double sNoTick = -1.0;

    // Runs with the flow paused: the next tick starts a new sequence.
    void onClear() { _previousTick = sNoTick; }
    // Sleeps delta seconds less a millisecond, in slices of at most maxSleepMs;
    // a stop of the flow ends the wait.
    void wait(double delta, int maxSleepMs);

    Core::InputPin<CvxMatrixXd> _tick;
    Core::OutputPin<CvxMatrixXd> _out;
    Core::CommandProperty _clear;
    Core::ValueProperty<int> _maxSleepMs;
    double _previousTick = sNoTick;
};

} // namespace Blocks
} // namespace Weft
