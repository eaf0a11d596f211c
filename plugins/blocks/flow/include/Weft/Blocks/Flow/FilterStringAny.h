// Merges a variable number of text inputs: forwards the first new text of a
// pass, optionally an empty text when no input fired.
#pragma once

#include "Weft/Blocks/NumberedPins.h"

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"

#include <string>

namespace Weft
{
namespace Blocks
{

class FilterStringAny : public Core::Filter
{
public:
    explicit FilterStringAny(const std::string& name);

    WEFT_BLOCK_TYPE(FilterStringAny)
    void processData() override;

    // The most inputs the block makes, far below the range the property shows.
    static constexpr int MaxPins = 1024;

private:
    static void checkPinNumber(const int& count);
    // Runs with the flow paused, so a pass never sees the list change.
    void onPinNumber();

    Core::OutputPin<std::string> _any;
    Core::RangeProperty<int> _pinNumber;
    Core::ValueProperty<bool> _forceEmptyIfNone;
    NumberedPins<Core::InputPin<std::string>> _inputs;
};

} // namespace Blocks
} // namespace Weft
