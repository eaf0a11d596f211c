// Sends one value, then drops the next "factor" values, and so on; a new
// "factor" restarts the pattern with the next value sent.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"

namespace Weft
{
namespace Blocks
{

class FilterDecimator : public Core::Filter
{
public:
    explicit FilterDecimator(const std::string& name);

    WEFT_BLOCK_TYPE(FilterDecimator)
    void processData() override;

private:
    // Runs in set, before the value is stored, with the flow paused.
    void onFactorProposed(const int& factor);

    Core::InputPin<CvxMatrixXd> _signal;
    Core::OutputPin<CvxMatrixXd> _signalDecimated;
    Core::RangeProperty<int> _factor;
    int _skip = 0;
};

} // namespace Blocks
} // namespace Weft
