// Delays the values of a stream by a number of samples; each value sent
// carries the time stamp of the input that pushed it out.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

#include <deque>

namespace Weft
{
namespace Blocks
{

class FilterTimeShifting : public Core::Filter
{
public:
    explicit FilterTimeShifting(const std::string& name);

    WEFT_BLOCK_TYPE(FilterTimeShifting)
    void processData() override;

private:
    // All run with the flow paused.
    void onShift() { _queue.clear(); }
    void onTimeShift();
    void onClear() { _queue.clear(); }

    Core::OutputPin<CvxMatrixXd> _out;
    Core::InputPin<CvxMatrixXd> _in;
    Core::ValueProperty<bool> _shift;
    Core::RangeProperty<int> _timeShift;
    Core::CommandProperty _clear;
    // Newest first; at most delay + 1 values.
    std::deque<CvxMatrixXd> _queue;
    int _delay = 0;
};

} // namespace Blocks
} // namespace Weft
