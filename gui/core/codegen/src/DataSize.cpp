/*
 * Classifies a size as signal, scalar, vector or matrix, and decides whether data of one size can
 * be given to an input that expects another.
 */
#include "Bench/AST/DataSize.h"

namespace Bench
{
namespace AST
{

void DataSize::set(int newRows, int newCols)
{
    rows = newRows;
    cols = newCols;
    // One zero dimension empties both, so 0x3 is stored as 0x0.
    if (rows == 0 || cols == 0)
    {
        kind = Signal;
        rows = cols = 0;
    }
    else if (rows * cols == 1)
        kind = Scalar;
    else if (rows == 1)
        kind = Vector;
    else
        kind = Matrix;
}

std::string DataSize::toString(const std::string& prefix) const
{
    return prefix + std::to_string(rows) + "x" + std::to_string(cols);
}

bool DataSize::isCompatible(const DataSize& actual, const DataSize& expected)
{
    // Data without values fits nothing, not even an expected signal.
    if (actual.kind == Signal)
        return false;
    // Widened before multiplying so that large dimensions do not overflow int.
    const long long actualCount = static_cast<long long>(actual.rows) * actual.cols;
    switch (expected.kind)
    {
    case Signal:
        return true;
    case Scalar:
        return actualCount == 1;
    case Vector:
        // Only the count matters: a 2x3 matrix fits a vector of 6.
        return actualCount == static_cast<long long>(expected.rows) * expected.cols;
    case Matrix:
        switch (actual.kind)
        {
        case Scalar:
            return static_cast<long long>(expected.rows) * expected.cols == 1;
        case Vector:
            // A vector is a row, so 1x3 fits 1x3 but not 3x1.
            return expected.rows == 1 && expected.cols == actualCount;
        case Matrix:
            return actual.rows == expected.rows && actual.cols == expected.cols;
        default:
            return false;
        }
    default:
        return false;
    }
}

} // namespace AST
} // namespace Bench
