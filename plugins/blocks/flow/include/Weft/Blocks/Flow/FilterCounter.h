// Counts the signals it receives up to a limit and sends the count at every
// pass once it is above zero.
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

class FilterCounter : public Core::Filter
{
public:
    explicit FilterCounter(const std::string& name);

    WEFT_BLOCK_TYPE(FilterCounter)
    void processData() override;

private:
    void onReset() { _resetRequested = true; }

    Core::InputPin<CvxMatrixXd> _signal;
    Core::OutputPin<CvxMatrixXd> _count;
    Core::RangeProperty<int> _limit;
    Core::RangeProperty<int> _initial;
    Core::CommandProperty _reset;
    std::uint32_t _value = 0;
    // Set by the reset command (run with the flow paused), acted on by the next pass.
    bool _resetRequested = true;
};

} // namespace Blocks
} // namespace Weft
