#include "Weft/Blocks/WindowRows.h"

#include <cstring>

namespace Weft
{
namespace Blocks
{

void pushRows(CvxMatrixXd& window, const CvxMatrixXd& value, Eigen::Index count)
{
    const Eigen::Index size = window.rows();
    if (count >= size)
    {
        window = value.middleRows(count - size, size);
        return;
    }
    const Eigen::Index cols = window.cols();
    // Row-major storage: the kept rows are one contiguous, overlapping block.
    if (size > count && cols > 0)
        std::memmove(window.data(), window.data() + count * cols,
                     static_cast<std::size_t>((size - count) * cols) * sizeof(double));
    window.bottomRows(count) = value.topRows(count);
}

} // namespace Blocks
} // namespace Weft
