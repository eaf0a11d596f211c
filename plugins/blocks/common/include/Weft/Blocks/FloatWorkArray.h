// The single-precision work arrays of the embeddable blocks, which run their
// kernels on floats and hand doubles to their pins.
#pragma once

#include "Weft/Core/CvxMatrixXd.h"

#include <cstddef>
#include <memory>

namespace Weft
{
namespace Blocks
{

// A row-major float array of exactly rows x cols elements (none when empty),
// re-allocated only when its dimensions change.
class FloatWorkArray
{
public:
    FloatWorkArray(std::ptrdiff_t rows = 0, std::ptrdiff_t cols = 0) { resize(rows, cols); }
    void resize(std::ptrdiff_t rows, std::ptrdiff_t cols);
    // Takes the shape and the row-major values rounded to the nearest float.
    void assign(const double* values, std::ptrdiff_t rows, std::ptrdiff_t cols);
    // value (re-sized) gets the elements widened to double.
    void copyTo(CvxMatrixXd& value) const;
    float* data() const { return _data.get(); }
    std::ptrdiff_t rows() const { return _rows; }
    std::ptrdiff_t cols() const { return _cols; }
    std::ptrdiff_t size() const { return _rows * _cols; }

private:
    std::unique_ptr<float[]> _data;
    std::ptrdiff_t _rows = -1;
    std::ptrdiff_t _cols = -1;
};

} // namespace Blocks
} // namespace Weft
