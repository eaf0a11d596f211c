// Sends the change of its input since the previous value, element by element
// (a first difference, not divided by time). The first value, the first after
// "Reset" and the first of a new shape give zeros.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

namespace Weft
{
namespace Blocks
{

class FilterDerivate : public Core::Filter
{
public:
    explicit FilterDerivate(const std::string& name);

    WEFT_BLOCK_TYPE(FilterDerivate)
    void processData() override;

private:
    void onReset() { _resetRequested = true; }

    Core::InputPin<CvxMatrixXd> _input;
    Core::OutputPin<CvxMatrixXd> _output;
    Core::CommandProperty _reset;
    CvxMatrixXd _previous;
    // Set by the command (run with the flow paused), honoured by the next pass.
    bool _resetRequested = true;
};

} // namespace Blocks
} // namespace Weft
