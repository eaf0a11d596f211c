#include "Weft/Blocks/DataSizedMatrix.h"

#include "Weft/Core/Weft.h"

#include <new>

namespace Weft
{
namespace Blocks
{

bool zeroMatrixFromData(CvxMatrixXd& out, std::int64_t rows, std::int64_t cols,
                        const std::string& block)
{
    if (rows < 0 || cols < 0)
        return false;
    if (cols != 0 && rows > maxDataElements / cols)
    {
        Core::Weft::log().error() << "[" << block << "] a " << rows << " x " << cols
                                  << " matrix is more than " << maxDataElements
                                  << " elements; data dropped";
        return false;
    }
    if (out.rows() != rows || out.cols() != cols)
    {
        // Sized apart, so a failed allocation leaves out whole.
        CvxMatrixXd sized;
        try
        {
            sized.resize(rows, cols);
        }
        catch (const std::bad_alloc&)
        {
            Core::Weft::log().error() << "[" << block << "] cannot allocate a " << rows << " x "
                                      << cols << " matrix; data dropped";
            return false;
        }
        out.swap(sized);
    }
    out.setZero();
    return true;
}

} // namespace Blocks
} // namespace Weft
