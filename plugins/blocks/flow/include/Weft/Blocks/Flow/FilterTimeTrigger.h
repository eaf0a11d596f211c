// Fires once per period of real time: sends a 0/1 tick in every pass, or
// re-sends the last input value at each period.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/EnumEnumProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"

#include <cstdint>

namespace Weft
{
namespace Blocks
{

class FilterTimeTrigger : public Core::Filter
{
public:
    // Label order is the flow file format.
    enum Mode
    {
        Binary,
        Forward
    };

    explicit FilterTimeTrigger(const std::string& name);

    WEFT_BLOCK_TYPE(FilterTimeTrigger)
    void processData() override;

private:
    // Runs with the flow paused; the next pass restarts the period.
    void onReset() { _resetRequested = true; }

    Core::InputPin<CvxMatrixXd> _input;
    Core::OutputPin<CvxMatrixXd> _triggered;
    Core::EnumEnumProperty<Mode, std::string> _mode;
    Core::RangeProperty<double> _period;
    Core::CommandProperty _reset;
    bool _resetRequested = true;
    CvxMatrixXd _held;
    bool _hasHeld = false;
    // The time past the last full period, carried so that triggers keep the
    // period's rate in the long run.
    double _phase = 0.0;
    // Monotonic milliseconds.
    std::int64_t _lastTick;
};

} // namespace Blocks
} // namespace Weft
