// A Butterworth low-pass of order 0 to 10 over every element of "in", or its
// complement ("HiPass"). Every property change, "Init" and a non-zero
// "reset" value restart it from the steady state of the next input.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/SignalProcessing/ButterworthComputer.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/EnumEnumProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"

#include <string>

namespace Weft
{
namespace Blocks
{

class FilterButterworth : public Core::Filter
{
public:
    // "Mode" choices; the label order is the flow file format.
    enum Mode
    {
        LowPass,
        HiPass
    };

    explicit FilterButterworth(const std::string& name);

    WEFT_BLOCK_TYPE(FilterButterworth)
    void processData() override;

private:
    // Every property's callback, run with the flow paused.
    void onParametersChanged() { _parametersChanged = true; }

    Core::OutputPin<CvxMatrixXd> _out;
    Core::InputPin<CvxMatrixXd> _in;
    Core::InputPin<CvxMatrixXd> _resetIn;
    Core::CommandProperty _init;
    Core::RangeProperty<double> _relativeCutOff;
    Core::RangeProperty<int> _order;
    Core::EnumEnumProperty<Mode, std::string> _mode;
    bool _parametersChanged = true;
    ButterworthComputer _computer;
};

} // namespace Blocks
} // namespace Weft
