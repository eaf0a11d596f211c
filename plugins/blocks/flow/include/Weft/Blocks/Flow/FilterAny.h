// Merges a variable number of inputs: sends, for the first input with a new
// value, a flag, its index or the value itself; optionally a "nothing" value
// in passes where no input fired.
#pragma once

#include "Weft/Blocks/NumberedPins.h"

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/EnumEnumProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"

namespace Weft
{
namespace Blocks
{

class FilterAny : public Core::Filter
{
public:
    // Label order is the flow file format.
    enum FlushMode
    {
        Any,
        Always
    };
    enum OutputType
    {
        Binary,
        IndexNumber,
        Forward
    };

    explicit FilterAny(const std::string& name);

    WEFT_BLOCK_TYPE(FilterAny)
    void processData() override;

private:
    // Runs with the flow paused, so a pass never sees the list change.
    void onPinNumber();

    Core::OutputPin<CvxMatrixXd> _any;
    Core::EnumEnumProperty<FlushMode, std::string> _flush;
    Core::EnumEnumProperty<OutputType, std::string> _mode;
    Core::RangeProperty<int> _pinNumber;
    Core::ValueProperty<bool> _forceConsumption;
    NumberedPins<Core::InputPin<CvxMatrixXd>> _inputs;
};

} // namespace Blocks
} // namespace Weft
