// The shape of a value in the code generator's model: a signal without data,
// a scalar, a vector (one row) or a row-major matrix, with the dimensions
// that were taken over from the data arriving on a pin.
#pragma once

#include "Bench/Export.h"

#include <string>

namespace Bench
{
namespace AST
{

enum SizeKind : int
{
    Signal = 1,
    Scalar = 2,
    Vector = 3,
    Matrix = 4
};

struct BENCH_CORE_API DataSize
{
    int kind = Scalar;
    int rows = 1;
    int cols = 1;
    bool genericVector = false;
    bool genericRows = false;
    bool genericCols = false;

    // The kind follows from the dimensions: a zero one makes a signal, one
    // element a scalar, one row a vector; a column stays a matrix.
    void set(int rows, int cols);
    // prefix, then "<rows>x<cols>".
    std::string toString(const std::string& prefix = std::string()) const;

    // Whether data of size actual may go where expected is asked for.
    static bool isCompatible(const DataSize& actual, const DataSize& expected);
};

} // namespace AST
} // namespace Bench
