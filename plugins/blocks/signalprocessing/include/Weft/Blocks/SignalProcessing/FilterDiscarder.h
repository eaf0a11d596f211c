// Drops the first "Samples" values after construction or a reset and passes
// every later one unchanged. A reset comes from the "Reset" command or from a
// value on "reset" whose first element is not 0.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"

#include <cstdint>

namespace Weft
{
namespace Blocks
{

class FilterDiscarder : public Core::Filter
{
public:
    explicit FilterDiscarder(const std::string& name);

    WEFT_BLOCK_TYPE(FilterDiscarder)
    void processData() override;

private:
    void onReset() { _resetRequested = true; }

    Core::InputPin<CvxMatrixXd> _in;
    Core::InputPin<CvxMatrixXd> _resetIn;
    Core::OutputPin<CvxMatrixXd> _out;
    Core::RangeProperty<int> _samples;
    Core::CommandProperty _reset;
    std::uint32_t _dropped = 0;
    // Set by the command (run with the flow paused) or the "reset" input.
    bool _resetRequested = false;
};

} // namespace Blocks
} // namespace Weft
