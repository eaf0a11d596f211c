// Running statistics and running linear regression, element by element, over
// every sample since the last reset. An input with another number of
// elements starts the accumulators afresh; one with the same number and
// another shape keeps them, paired by row-order position.
#pragma once

#include "ArrayBlocks/ResetRequest.h"
#include "ArrayBlocks/RunningComputers.h"
#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

#include <vector>

namespace ArrayBlocks
{

// "in" to "N", "min", "max", "mean", "sum", "sumsqr", "stddev" and "var";
// only attached outputs are written and flushed. Reset by the command "reset"
// or a reset value on the non-blocking input "reset".
class FilterStatistics : public Weft::Core::Filter
{
public:
    explicit FilterStatistics(const std::string& name);
    WEFT_BLOCK_TYPE(FilterStatistics)

    void processData() override;

private:
    ResetRequest _resetRequest;
    Weft::Core::CommandProperty _resetCommand;
    Weft::Core::InputPin<CvxMatrixXd> _in;
    Weft::Core::InputPin<CvxMatrixXd> _reset;
    Weft::Core::OutputPin<CvxMatrixXd> _count;
    Weft::Core::OutputPin<CvxMatrixXd> _minimum;
    Weft::Core::OutputPin<CvxMatrixXd> _maximum;
    Weft::Core::OutputPin<CvxMatrixXd> _mean;
    Weft::Core::OutputPin<CvxMatrixXd> _sum;
    Weft::Core::OutputPin<CvxMatrixXd> _sumOfSquares;
    Weft::Core::OutputPin<CvxMatrixXd> _standardDeviation;
    Weft::Core::OutputPin<CvxMatrixXd> _variance;
    std::vector<StatisticsComputer> _accumulators;
};

// "x" and "y" to the slope "a" and the intercept "n" of y = a x + n. With
// "Reset" attached, a pass outputs only when a value is there too; a reset
// value there, or the command "reset", starts afresh.
class FilterLinearRegression2d : public Weft::Core::Filter
{
public:
    explicit FilterLinearRegression2d(const std::string& name);
    WEFT_BLOCK_TYPE(FilterLinearRegression2d)

    void processData() override;

private:
    ResetRequest _resetRequest;
    Weft::Core::InputPin<CvxMatrixXd> _x;
    Weft::Core::InputPin<CvxMatrixXd> _y;
    Weft::Core::InputPin<CvxMatrixXd> _reset;
    Weft::Core::OutputPin<CvxMatrixXd> _slope;
    Weft::Core::OutputPin<CvxMatrixXd> _intercept;
    Weft::Core::CommandProperty _resetCommand;
    std::vector<LinearRegressionComputer> _accumulators;
};

} // namespace ArrayBlocks
