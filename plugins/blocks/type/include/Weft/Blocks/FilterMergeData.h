// Flattens the values of whichever linked inputs have one into one row,
// optionally followed by their time stamps as a running maximum.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/VariableInputs.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"

namespace Weft
{
namespace Blocks
{

class FilterMergeData : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterMergeData)

    explicit FilterMergeData(const std::string& name);

    void processData() override;

private:
    void onPinNumber() { _inputs.rebuild(_pinNumber.get()); }

    Core::RangeProperty<int> _pinNumber;
    Core::ValueProperty<bool> _displayTicks;
    Core::OutputPin<CvxMatrixXd> _merged;
    VariableInputs _inputs;
    // The contributing pins of a pass; kept to avoid an allocation per pass.
    std::vector<VariableInputs::Pin*> _contributing;
};

} // namespace Blocks
} // namespace Weft
