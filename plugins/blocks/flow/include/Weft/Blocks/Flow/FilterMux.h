// Passes the value of the numbered input that the selector picks and
// discards one pending value of every other input.
#pragma once

#include "Weft/Blocks/NumberedPins.h"

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"

namespace Weft
{
namespace Blocks
{

class FilterMux : public Core::Filter
{
public:
    explicit FilterMux(const std::string& name);

    WEFT_BLOCK_TYPE(FilterMux)
    void processData() override;

private:
    // Runs with the flow paused, so a pass never sees the list change.
    void onInputNumber();

    Core::InputPin<CvxMatrixXd> _selector;
    Core::OutputPin<CvxMatrixXd> _out;
    Core::RangeProperty<int> _inputNumber;
    NumberedPins<Core::InputPin<CvxMatrixXd>> _inputs;
    int _index = 0;
};

} // namespace Blocks
} // namespace Weft
