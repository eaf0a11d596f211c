// Moving average and moving median, element by element, over the last
// "WindowSize" samples. A sample of another shape than those in the window
// empties it first; so do the command "Reset" and any setting of
// "WindowSize", at the next sample.
#pragma once

#include "ArrayBlocks/ResetRequest.h"
#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"

#include <deque>
#include <vector>

namespace ArrayBlocks
{

// Copies of the last samples, oldest first, with the properties that size
// and reset it.
class SampleWindow
{
public:
    SampleWindow(Weft::Core::PropertyBag& bag, int maximum);

    // Serves a reset request and a change of shape, makes room under the
    // window size and appends a copy of x.
    void push(const CvxMatrixXd& x);
    const std::deque<CvxMatrixXd>& samples() const { return _samples; }

    ResetRequest reset;

private:
    Weft::Core::CommandProperty _command;
    Weft::Core::RangeProperty<int> _size;
    std::deque<CvxMatrixXd> _samples;
};

// "input" to "mean"; a reset value on the non-blocking "reset" empties the
// window at the next sample. An empty sample gives nothing.
class FilterMean : public Weft::Core::Filter
{
public:
    explicit FilterMean(const std::string& name);
    WEFT_BLOCK_TYPE(FilterMean)

    void processData() override;

private:
    Weft::Core::InputPin<CvxMatrixXd> _input;
    Weft::Core::InputPin<CvxMatrixXd> _reset;
    Weft::Core::OutputPin<CvxMatrixXd> _mean;
    SampleWindow _window;
};

// "in" to "out": the middle value, or the mean of the two middle values, of
// each element's window, NaN ordered after every number. An empty sample
// gives an empty output.
class FilterMedian : public Weft::Core::Filter
{
public:
    explicit FilterMedian(const std::string& name);
    WEFT_BLOCK_TYPE(FilterMedian)

    void processData() override;

private:
    Weft::Core::InputPin<CvxMatrixXd> _in;
    Weft::Core::OutputPin<CvxMatrixXd> _out;
    SampleWindow _window;
    std::vector<double> _work;
};

} // namespace ArrayBlocks
