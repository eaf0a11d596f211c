// Blocks that reduce a whole array to one number, its mean or its population
// standard deviation, written in place into a 1 x 1 output. An empty input
// gives nothing.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

namespace ArrayBlocks
{

class FilterArrayMoment : public Weft::Core::Filter
{
public:
    enum class Moment
    {
        Mean,
        StandardDeviation
    };

    FilterArrayMoment(const std::string& name, const std::string& input, const std::string& output,
                      Moment moment);

    void processData() final;

private:
    Moment _moment;
    Weft::Core::InputPin<CvxMatrixXd> _in;
    Weft::Core::OutputPin<CvxMatrixXd> _out;
};

#define ARRAY_MOMENT_BLOCK(Name)                                                                   \
    class Name : public FilterArrayMoment                                                          \
    {                                                                                              \
    public:                                                                                        \
        explicit Name(const std::string& name);                                                    \
        WEFT_BLOCK_TYPE(Name)                                                                      \
    };

// "input" to "meanCoeff"
ARRAY_MOMENT_BLOCK(FilterMeanCoeff)
// "input" to "StandardDeviation"
ARRAY_MOMENT_BLOCK(FilterStandardDeviation)
// "arrayIn" to "arrayOut"
ARRAY_MOMENT_BLOCK(FilterArrayMean)
// "arrayIn" to "arrayOut"
ARRAY_MOMENT_BLOCK(FilterStdev)

#undef ARRAY_MOMENT_BLOCK

} // namespace ArrayBlocks
