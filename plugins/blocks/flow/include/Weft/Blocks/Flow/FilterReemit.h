// Repeats the last value in every pass without input, with that value's time
// stamp; may start from a configured initial value.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/ValueProperty.h"

namespace Weft
{
namespace Blocks
{

class FilterReemit : public Core::Filter
{
public:
    explicit FilterReemit(const std::string& name);

    WEFT_BLOCK_TYPE(FilterReemit)
    void processData() override;

private:
    void onReset();
    void onEnableInitialValue();

    Core::CommandProperty _reset;
    Core::ValueProperty<bool> _enableInitialValue;
    Core::ValueProperty<CvxMatrixXd> _initialValue;
    Core::InputPin<CvxMatrixXd> _signal;
    // Its value is the one repeated.
    Core::OutputPin<CvxMatrixXd> _out;
    bool _hasValue = false;
    // Set by the reset command (run with the flow paused), acted on by the next pass.
    bool _resetPending = true;
};

} // namespace Blocks
} // namespace Weft
