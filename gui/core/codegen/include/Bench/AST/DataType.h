// The C data type of a pin, state, argument or sensor value in the code
// generator's model: a type word and, when the word does not name it, an
// explicit C type name.
#pragma once

#include <cstdint>
#include <string>

namespace Bench
{
namespace AST
{

// Bits of the type word.
enum TypeKind : std::uint32_t
{
    None = 0,
    Boolean = 1,
    Integer = 2,
    FixedPoint = 3,
    Float = 4
};

constexpr std::uint32_t TypeKindMask = 0x7;
constexpr std::uint32_t UnsignedBit = 0x8;
constexpr std::uint32_t SizeShift = 4; // bytes, bits 4-7
constexpr std::uint32_t SizeMask = 0xf0;
constexpr std::uint32_t FractionShift = 8; // fraction bits of a fixed-point value, bits 8-15

struct DataType
{
    std::uint32_t word = 0;
    // Empty when the name follows from the word.
    std::string cTypeName;
};

} // namespace AST
} // namespace Bench
