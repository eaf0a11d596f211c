// Passes a value only when it differs from the last one passed (in shape or
// in any element), or when forced by the reset command.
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

class FilterOneShot : public Core::Filter
{
public:
    explicit FilterOneShot(const std::string& name);

    WEFT_BLOCK_TYPE(FilterOneShot)
    void processData() override;

private:
    void onReset() { _resetRequested = true; }

    Core::InputPin<CvxMatrixXd> _in;
    Core::OutputPin<CvxMatrixXd> _out;
    Core::CommandProperty _reset;
    bool _force = true;
    // Set by the reset command (run with the flow paused), acted on by the next pass.
    bool _resetRequested = false;
};

} // namespace Blocks
} // namespace Weft
