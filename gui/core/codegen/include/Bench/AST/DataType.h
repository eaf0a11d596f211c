// The C data type of a pin, state, argument or sensor value in the code
// generator's model: a type word and, when the word does not name it, an
// explicit C type name.
#pragma once

#include "Bench/Export.h"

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
constexpr std::uint32_t FractionMask = 0xff00;

// Words the code generator makes itself.
constexpr std::uint32_t BooleanWord = 0x19;
constexpr std::uint32_t EnumWord = 0x4a;
constexpr std::uint32_t FloatWord = 0x44;

constexpr std::uint32_t kindOf(std::uint32_t word)
{
    return word & TypeKindMask;
}
constexpr int fractionBitsOf(std::uint32_t word)
{
    return static_cast<int>((word & FractionMask) >> FractionShift);
}
constexpr int byteSizeOf(std::uint32_t word)
{
    return static_cast<int>((word & SizeMask) >> SizeShift);
}

struct BENCH_CORE_API DataType
{
    // The type of the word, without a name.
    static DataType ofWord(std::uint32_t word)
    {
        DataType type;
        type.word = word;
        return type;
    }

    std::uint32_t word = 0;
    // Empty when the name follows from the word.
    std::string cTypeName;

    // The type both values fit in: the larger kind and byte size, unsigned
    // only when both are; a float when the fraction bits differ. No name.
    static DataType merge(const DataType& a, const DataType& b);
};

} // namespace AST
} // namespace Bench
