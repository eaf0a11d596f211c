// Check values of byte strings, and a source of fixed bytes spelled in
// hexadecimal.
#pragma once

#include "Weft/Blocks/BlockType.h"

#include "Weft/Core/EnumProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/ValueProperty.h"

#include <cstdint>
#include <string>

namespace Weft
{
namespace Blocks
{

// The check value of "1Byte": the XOR of the bytes up to the first zero byte,
// each taken as a signed byte widened to 32 bits.
std::uint32_t xorByteChecksum(const std::string& bytes);

class FilterStringChecksum : public Core::Filter
{
public:
    // The label order is the flow file format.
    enum Choice
    {
        OneByte,
        Crc32,
        Adler32
    };

    explicit FilterStringChecksum(const std::string& name);

    WEFT_BLOCK_TYPE(FilterStringChecksum)
    void processData() override;

private:
    Core::InputPin<std::string> _input;
    Core::OutputPin<std::string> _checksum;
    Core::EnumProperty<std::string> _choice;
};

class FilterHexStringGenerator : public Core::Filter
{
public:
    explicit FilterHexStringGenerator(const std::string& name);

    WEFT_BLOCK_TYPE(FilterHexStringGenerator)
    void processData() override;

private:
    Core::ValueProperty<std::string> _hexMessage;
    Core::OutputPin<std::string> _hexString;
};

} // namespace Blocks
} // namespace Weft
