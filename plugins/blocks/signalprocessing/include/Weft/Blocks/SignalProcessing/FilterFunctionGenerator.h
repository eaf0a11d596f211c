// A source of one waveform value per pass ("sinusoid", "triangular",
// "rectangular" or the constant "continuous"), stamped with its own clock:
// each pass advances the phase and the clock by "SampleRate", the unit of
// "SignalPeriod" and of the stamps. "continuous" makes the amplitude,
// period and step read-only.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/SignalProcessing/PeriodicWaveform.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/EnumProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"

#include <string>

namespace Weft
{
namespace Blocks
{

class FilterFunctionGenerator : public Core::Filter
{
public:
    explicit FilterFunctionGenerator(const std::string& name);

    WEFT_BLOCK_TYPE(FilterFunctionGenerator)
    void processData() override;

private:
    // The callback of "Mode", run with the flow paused.
    void onModeChanged();

    Core::OutputPin<CvxMatrixXd> _out;
    Core::EnumProperty<std::string> _mode;
    Core::RangeProperty<double> _period;
    Core::RangeProperty<double> _amplitude;
    Core::RangeProperty<double> _offset;
    Core::RangeProperty<int> _sampleRate;
    PeriodicWaveform _waveform;
};

} // namespace Blocks
} // namespace Weft
