/*
 * Supplies three kinds of double-precision block, whose compute() checks the shape and returns
 * false when nothing is to be sent. The constructors pass pin names to the bases, which own the
 * pins and call compute(). The arithmetic itself sits in MatrixOps, apart from the pseudo-inverse
 * of an empty or one-element input.
 */
#include "Weft/Blocks/MatrixArithmetic.h"

namespace Weft
{
namespace Blocks
{

FilterMatrixCrossProduct::FilterMatrixCrossProduct(const std::string& name)
    : BinaryMatrixBlock(name, "vectorA", "vectorB", "cross")
{
    output().data().setZero(1, 3);
}

bool FilterMatrixCrossProduct::compute(const CvxMatrixXd& a, const CvxMatrixXd& b, CvxMatrixXd& out)
{
    if (a.size() != 3 || b.size() != 3)
        return false;
    out = MatrixOps::cross(a, b).transpose();
    return true;
}

FilterMatrixDiagCreate::FilterMatrixDiagCreate(const std::string& name)
    : UnaryMatrixAlgebraBlock(name, "vector", "matrixDiag")
{
}

bool FilterMatrixDiagCreate::compute(const CvxMatrixXd& a, CvxMatrixXd& out)
{
    if (a.rows() != 1 && a.cols() != 1)
        return false;
    MatrixOps::diagonalMatrix(a, out);
    return true;
}

FilterMatrixDiagExtract::FilterMatrixDiagExtract(const std::string& name)
    : DiagonalOfBlock(name, "matrix", "diag")
{
}

FilterMatrixPseudoInverse::FilterMatrixPseudoInverse(const std::string& name)
    : UnaryMatrixAlgebraBlock(name, "matrix", "pseudoInverse")
{
}

bool FilterMatrixPseudoInverse::compute(const CvxMatrixXd& a, CvxMatrixXd& out)
{
    // MatrixOps::pseudoInverse takes more than one element, so smaller inputs are settled here:
    // empty gives 0x0, 4 gives 0.25 and 0 gives 0. The 1e-10 threshold does not apply to a single
    // element.
    if (a.size() == 0)
        out.resize(0, 0);
    else if (a.size() == 1)
        out.setConstant(1, 1, a(0, 0) == 0.0 ? 0.0 : 1.0 / a(0, 0));
    else
    {
        std::optional<Eigen::MatrixXd> p = MatrixOps::pseudoInverse(a);
        if (!p)
            return false;
        out = *p;
    }
    return true;
}

} // namespace Blocks
} // namespace Weft
