/*
 * Finds a common type for two operands, falling back to float when their fraction bits differ.
 */
#include "Bench/AST/DataType.h"

#include <algorithm>

namespace Bench
{
namespace AST
{

DataType DataType::merge(const DataType& a, const DataType& b)
{
    DataType merged;
    if ((a.word & FractionMask) != (b.word & FractionMask))
    {
        merged.word = FloatWord;
        return merged;
    }
    // Takes the higher kind and larger size; the result is unsigned only if both are.
    merged.word = std::max(a.word & TypeKindMask, b.word & TypeKindMask) |
                  (a.word & b.word & UnsignedBit) | std::max(a.word & SizeMask, b.word & SizeMask) |
                  (a.word & FractionMask);
    return merged;
}

} // namespace AST
} // namespace Bench
