// Unwraps angles element by element: each output is the value congruent to
// its input modulo 2 pi that lies nearest to the previous output.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

#include <atomic>
#include <string>

class FilterCumulAngles : public Weft::Core::Filter
{
public:
    explicit FilterCumulAngles(const std::string& name);
    ~FilterCumulAngles() override;

    WEFT_BLOCK_TYPE(FilterCumulAngles)
    void processData() override;

private:
    void onReset();

    Weft::Core::InputPin<CvxMatrixXd> _in;
    Weft::Core::InputPin<CvxMatrixXd> _reset;
    Weft::Core::OutputPin<CvxMatrixXd> _out;
    Weft::Core::CommandProperty _resetCommand;

    // The previous output, in the shape of the input.
    CvxMatrixXd _previous;
    std::atomic<bool> _resetPending{false};
};
