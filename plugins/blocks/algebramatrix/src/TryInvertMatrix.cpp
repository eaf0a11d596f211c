// Alone in its object file: the orientation plug-in links it together with
// another library's UnaryMatrixAlgebraBlock, which MatrixOps.cpp would clash with.
#include "Weft/Blocks/MatrixArithmetic.h"

#include <Eigen/LU>

namespace Weft
{
namespace Blocks
{

bool tryInvertMatrix(const CvxMatrixXd& a, CvxMatrixXd& out)
{
    if (a.rows() != a.cols())
        return false;
    const Eigen::PartialPivLU<Eigen::MatrixXd> lu(a);
    if (lu.determinant() == 0.0)
        return false;
    out = lu.inverse();
    return true;
}

} // namespace Blocks
} // namespace Weft
