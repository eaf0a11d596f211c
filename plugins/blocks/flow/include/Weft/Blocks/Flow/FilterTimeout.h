// A watchdog: sends 1 in every pass once its input has been quiet for longer
// than a timeout, 0 otherwise.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/ValueProperty.h"

#include <cstdint>

namespace Weft
{
namespace Blocks
{

class FilterTimeout : public Core::Filter
{
public:
    explicit FilterTimeout(const std::string& name);

    WEFT_BLOCK_TYPE(FilterTimeout)
    void processData() override;

private:
    // Runs with the flow paused; the next pass resets.
    void onReset() { _resetRequested = true; }

    Core::InputPin<CvxMatrixXd> _input;
    Core::OutputPin<CvxMatrixXd> _timedOut;
    Core::ValueProperty<double> _timeout;
    Core::ValueProperty<bool> _resetOnAnyInput;
    Core::CommandProperty _reset;
    bool _resetRequested = true;
    // Monotonic milliseconds, so a step of the system clock fakes nothing.
    std::int64_t _resetTime;
};

} // namespace Blocks
} // namespace Weft
