#include "Weft/Blocks/FloatWorkArray.h"

namespace Weft
{
namespace Blocks
{

void FloatWorkArray::resize(std::ptrdiff_t rows, std::ptrdiff_t cols)
{
    if (rows == _rows && cols == _cols)
        return;
    _data.reset();
    if (rows * cols > 0)
        _data.reset(new float[rows * cols]);
    _rows = rows;
    _cols = cols;
}

void FloatWorkArray::assign(const double* values, std::ptrdiff_t rows, std::ptrdiff_t cols)
{
    resize(rows, cols);
    for (std::ptrdiff_t k = 0; k < size(); ++k)
        _data[k] = static_cast<float>(values[k]);
}

void FloatWorkArray::copyTo(CvxMatrixXd& value) const
{
    value.resize(_rows, _cols);
    double* out = value.data();
    for (std::ptrdiff_t k = 0; k < size(); ++k)
        out[k] = _data[k];
}

} // namespace Blocks
} // namespace Weft
