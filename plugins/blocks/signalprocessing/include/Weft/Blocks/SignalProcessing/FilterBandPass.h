// A band-pass over every element of "in" made of two inner FilterButterworth
// blocks: a high-pass at the low cut-off followed by a low-pass at the high
// cut-off, both of the band-pass's order. The inner blocks belong to no flow;
// pins without an owner carry the values in and out of them.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/SignalProcessing/FilterButterworth.h"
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

class FilterBandPass : public Core::Filter
{
public:
    explicit FilterBandPass(const std::string& name);

    WEFT_BLOCK_TYPE(FilterBandPass)
    void processData() override;

private:
    // The callback of every property, run with the flow paused: hands the
    // values to the inner blocks, whose own callbacks restart them.
    void applyParameters();

    Core::OutputPin<CvxMatrixXd> _out;
    Core::InputPin<CvxMatrixXd> _in;
    Core::RangeProperty<double> _lowCutOff;
    Core::RangeProperty<double> _highCutOff;
    Core::RangeProperty<int> _order;
    Core::OutputPin<CvxMatrixXd> _toInner;
    Core::InputPin<CvxMatrixXd> _fromInner;
    FilterButterworth _innerLowPass1;
    FilterButterworth _innerLowPass2;
};

} // namespace Blocks
} // namespace Weft
