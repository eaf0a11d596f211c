// Sends each value one value late, stamped with the time of the value that
// pushed it out.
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

class FilterDelay : public Core::Filter
{
public:
    explicit FilterDelay(const std::string& name);

    WEFT_BLOCK_TYPE(FilterDelay)
    void processData() override;

private:
    void onReset() { _first = true; }

    Core::OutputPin<CvxMatrixXd> _out;
    Core::InputPin<CvxMatrixXd> _signal;
    Core::CommandProperty _reset;
    // Set by the reset command (run with the flow paused): the next value is only stored.
    bool _first = true;
    CvxMatrixXd _previous;
};

} // namespace Blocks
} // namespace Weft
