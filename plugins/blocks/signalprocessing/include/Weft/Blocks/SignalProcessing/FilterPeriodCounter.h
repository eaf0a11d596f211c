// Counts the periods of "in" as upward crossings of the band "Threshold" +/-
// "Absolute Tolerance", from "Reset" until "Nb Period" periods are complete:
// the first crossing starts the first period. "Is Counting" is 1.0 from
// that crossing to the completing one; "Nb Period" is sent with each count,
// and with 0.0 for every value before the first crossing.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"

#include <string>

namespace Weft
{
namespace Blocks
{

class FilterPeriodCounter : public Core::Filter
{
public:
    explicit FilterPeriodCounter(const std::string& name);

    WEFT_BLOCK_TYPE(FilterPeriodCounter)
    void processData() override;

private:
    // The "Reset" command, run with the flow paused.
    void onReset();

    Core::OutputPin<CvxMatrixXd> _periodsOut;
    Core::OutputPin<CvxMatrixXd> _countingOut;
    Core::InputPin<CvxMatrixXd> _in;
    Core::CommandProperty _reset;
    Core::RangeProperty<int> _periods;
    Core::RangeProperty<double> _threshold;
    Core::RangeProperty<double> _tolerance;
    // -1 below the band, 0 inside, 1 above.
    int _zone = 1;
    // Below the band since the last counted crossing.
    bool _armed = false;
    int _periodCount = -1;
    bool _finished = true;
};

} // namespace Blocks
} // namespace Weft
