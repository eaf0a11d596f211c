// Rows, columns and a flat list of values (row after row) to the engine's pin
// matrix, for the matrix parameters of every binding module.
%{
#include "Weft/Core/CvxMatrixXd.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace Bindings
{

typedef std::vector<double> MatrixValues;

// Raises std::runtime_error unless there are rows x cols values.
inline CvxMatrixXd toMatrix(unsigned int rows, unsigned int cols, const MatrixValues& values)
{
    if (static_cast<std::uint64_t>(rows) * cols != values.size())
        throw std::runtime_error("Table size is incompatible with matrix size.");
    CvxMatrixXd matrix(rows, cols);
    std::copy(values.begin(), values.end(), matrix.data());
    return matrix;
}

} // namespace Bindings
%}
