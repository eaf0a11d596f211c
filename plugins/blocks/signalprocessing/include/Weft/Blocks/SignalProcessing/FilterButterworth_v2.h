// A first-order Butterworth low-pass (order 0 passes through) over every
// element of "in", or its complement ("HiPass"), whose cut-off also comes
// sample by sample from the "RelativeCutOffFreq" input. With
// "ReinitOnCutOffFreqUpdate" false a cut-off change keeps the running state;
// with "MemorizeCoef" the coefficients of each cut-off are kept.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/SignalProcessing/ButterworthComputer_v2.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/EnumEnumProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

#include <string>

namespace Weft
{
namespace Blocks
{

class FilterButterworth_v2 : public Core::Filter
{
public:
    // "Mode" choices; the label order is the flow file format.
    enum Mode
    {
        LowPass,
        HiPass
    };

    explicit FilterButterworth_v2(const std::string& name);

    WEFT_BLOCK_TYPE(FilterButterworth_v2)
    void processData() override;

private:
    // The callback of "Init", the cut-off, "Order" and "Mode", run with the
    // flow paused.
    void onParametersChanged() { _parametersChanged = true; }
    void applyParameters();

    Core::OutputPin<CvxMatrixXd> _out;
    Core::InputPin<CvxMatrixXd> _in;
    Core::InputPin<CvxMatrixXd> _cutOffIn;
    Core::InputPin<CvxMatrixXd> _resetIn;
    Core::CommandProperty _init;
    Core::RangeProperty<double> _relativeCutOff;
    Core::RangeProperty<int> _order;
    Core::EnumEnumProperty<Mode, std::string> _mode;
    Core::ValueProperty<bool> _reinitOnCutOffUpdate;
    Core::ValueProperty<bool> _memorizeCoefficients;
    bool _parametersChanged = true;
    ButterworthComputer_v2 _computer;
};

} // namespace Blocks
} // namespace Weft
