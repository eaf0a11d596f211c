// The rate at which values reach "in", from their time stamps: one value per
// "SampleNbr" inputs, the mean rate over the last "SampleNbr" intervals
// (-1.0 when they take no time). "reset" and a change of "SampleNbr" start
// a new measurement at the next input.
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

class FilterFrequency : public Core::Filter
{
public:
    explicit FilterFrequency(const std::string& name);

    WEFT_BLOCK_TYPE(FilterFrequency)
    void processData() override;

private:
    // The "reset" command, run with the flow paused.
    void onReset() { _resetRequested = true; }

    Core::InputPin<CvxMatrixXd> _in;
    Core::OutputPin<CvxMatrixXd> _out;
    Core::RangeProperty<int> _sampleNumber;
    Core::CommandProperty _reset;
    int _sampleCount = 0;
    int _samplesInUse = 100;
    double _startTime = -1.0;
    bool _resetRequested = false;
};

} // namespace Blocks
} // namespace Weft
