// Blocks that write a byte record as hexadecimal text and read it back.
#pragma once

#include "Weft/Blocks/BlockType.h"

#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/ValueProperty.h"

#include <string>

namespace Weft
{
namespace Blocks
{

// Two filters with mirrored text pins: one takes a byte record and sends digits laid out by a line
// length and a letter case, the other takes digits and has no setting that tells it which layout
// was used. Neither class declares state of its own beside its pins and properties.
class FilterBinaryStringToHex : public Core::Filter
{
public:
    explicit FilterBinaryStringToHex(const std::string& name);

    WEFT_BLOCK_TYPE(FilterBinaryStringToHex)
    void processData() override;

private:
    // A std::string carries its length, so a record can hold zero bytes anywhere.
    Core::InputPin<std::string> _input;
    Core::OutputPin<std::string> _output;
    Core::ValueProperty<int> _lineLength;
    Core::ValueProperty<bool> _uppercase;
};

class FilterHexToBinaryString : public Core::Filter
{
public:
    explicit FilterHexToBinaryString(const std::string& name);

    WEFT_BLOCK_TYPE(FilterHexToBinaryString)
    void processData() override;

private:
    Core::InputPin<std::string> _input;
    Core::OutputPin<std::string> _output;
};

} // namespace Blocks
} // namespace Weft
