// A two-threshold switch: on above the high threshold, off below the low one.
// The "HighThreshold" and "LowThreshold" inputs override the properties for
// one pass; crossed thresholds are swapped. The "Reset" command and a
// non-zero "Reset" value switch it off. It sends its state on every pass,
// or with "Impulse" only when the state changed within the pass.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/ValueProperty.h"

#include <string>

namespace Weft
{
namespace Blocks
{

class FilterHysteresis : public Core::Filter
{
public:
    explicit FilterHysteresis(const std::string& name);

    WEFT_BLOCK_TYPE(FilterHysteresis)
    void processData() override;

private:
    // The "Reset" command, run with the flow paused.
    void onReset() { _switchedOn = false; }

    Core::InputPin<CvxMatrixXd> _input;
    Core::InputPin<CvxMatrixXd> _highIn;
    Core::InputPin<CvxMatrixXd> _lowIn;
    Core::InputPin<CvxMatrixXd> _resetIn;
    Core::OutputPin<CvxMatrixXd> _output;
    Core::ValueProperty<double> _high;
    Core::ValueProperty<double> _low;
    Core::CommandProperty _reset;
    Core::ValueProperty<bool> _impulse;
    bool _switchedOn = false;
    double _lastInputTime = 0.0;
};

} // namespace Blocks
} // namespace Weft
