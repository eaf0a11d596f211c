// Passes only the first value it receives, stamped with the current time,
// until the reset command arms it again.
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

class FilterOnce : public Core::Filter
{
public:
    explicit FilterOnce(const std::string& name);

    WEFT_BLOCK_TYPE(FilterOnce)
    void processData() override;

private:
    void onReset() { _armed = true; }

    Core::InputPin<CvxMatrixXd> _in;
    Core::OutputPin<CvxMatrixXd> _out;
    Core::CommandProperty _reset;
    // Set by the reset command (run with the flow paused), cleared by a pass.
    bool _armed = true;
};

} // namespace Blocks
} // namespace Weft
