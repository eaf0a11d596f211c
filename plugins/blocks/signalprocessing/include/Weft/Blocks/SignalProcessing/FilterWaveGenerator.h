// A source of one waveform value per pass ("sinusoid", "triangular" or
// "rectangular"), time counted in passes: "period" is the number of values
// per period and the stamps are 1, 2, 3, ...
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

class FilterWaveGenerator : public Core::Filter
{
public:
    explicit FilterWaveGenerator(const std::string& name);

    WEFT_BLOCK_TYPE(FilterWaveGenerator)
    void processData() override;

private:
    Core::OutputPin<CvxMatrixXd> _wave;
    Core::EnumProperty<std::string> _waveType;
    Core::RangeProperty<double> _period;
    Core::RangeProperty<double> _amplitude;
    Core::RangeProperty<double> _offset;
    PeriodicWaveform _waveform;
};

} // namespace Blocks
} // namespace Weft
