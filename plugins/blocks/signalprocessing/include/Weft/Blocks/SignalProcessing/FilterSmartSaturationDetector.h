// Flags an element of "in" that sits at or beyond a threshold and has stayed
// at one value (within "SteadyTolerance", and whole when
// "IntegerSaturation" is set) for "SteadySamples" samples: a sensor stuck at
// its limit, not one passing through it. A new input shape starts over.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

#include <Eigen/Core>

#include <string>

namespace Weft
{
namespace Blocks
{

class FilterSmartSaturationDetector : public Core::Filter
{
public:
    explicit FilterSmartSaturationDetector(const std::string& name);

    WEFT_BLOCK_TYPE(FilterSmartSaturationDetector)
    void processData() override;

private:
    // Keep the thresholds ordered: each drags the other along.
    void onMinChanged();
    void onMaxChanged();

    Core::InputPin<CvxMatrixXd> _in;
    Core::OutputPin<CvxMatrixXd> _saturation;
    Core::RangeProperty<double> _min;
    Core::RangeProperty<double> _max;
    Core::RangeProperty<double> _tolerance;
    Core::RangeProperty<int> _steadySamples;
    Core::ValueProperty<bool> _integerSaturation;
    // Per element: the first value of the current run, and its samples
    // counted so far, at most "SteadySamples".
    CvxMatrixXd _runReference;
    Eigen::Matrix<int, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor> _steadyCount;
};

} // namespace Blocks
} // namespace Weft
