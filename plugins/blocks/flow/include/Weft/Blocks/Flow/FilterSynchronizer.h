// Lines up N matrix streams: sends one value on every output, each with its
// own input's value and time stamp, only in a pass in which every input
// received a new value.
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

class FilterSynchronizer : public Core::Filter
{
public:
    explicit FilterSynchronizer(const std::string& name);

    WEFT_BLOCK_TYPE(FilterSynchronizer)
    void processData() override;

private:
    // Runs with the flow paused, so a pass never sees the lists change.
    void onInputNumber();

    Core::RangeProperty<int> _inputNumber;
    NumberedPins<Core::InputPin<CvxMatrixXd>> _inputs;
    NumberedPins<Core::OutputPin<CvxMatrixXd>> _outputs;
};

} // namespace Blocks
} // namespace Weft
