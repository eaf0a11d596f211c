/*
 * Gives one-input and two-input matrix blocks their common pass, and holds matrix functions for
 * use by blocks. A pass takes its input, lets compute fill the output in place, and flushes with
 * the time of the first input if compute returns true.
 */
#include "Weft/Blocks/MatrixArithmetic.h"

#include <Eigen/SVD>

namespace Weft
{
namespace Blocks
{

UnaryMatrixAlgebraBlock::UnaryMatrixAlgebraBlock(const std::string& name, const char* input,
                                                 const char* output)
    : Filter(name, true), _input(input, this), _output(output, this)
{
}

void UnaryMatrixAlgebraBlock::processData()
{
    if (!_input.updateData())
        return;
    const CvxMatrixXd& a = _input.data(true);
    // compute writes straight into the pin's matrix, so one that refuses must leave it untouched
    // for the held result to survive.
    if (compute(a, _output.data()))
        _output.flush(_input.getWhen());
}

BinaryMatrixBlock::BinaryMatrixBlock(const std::string& name, const char* inputA,
                                     const char* inputB, const char* output)
    : Filter(name, true), _a(inputA, this), _b(inputB, this), _output(output, this)
{
}

void BinaryMatrixBlock::processData()
{
    // A stays on its pin until B has a value too.
    if (!_a.updateData() || !_b.updateData())
        return;
    const CvxMatrixXd& a = _a.data(true);
    const CvxMatrixXd& b = _b.data(true);
    if (compute(a, b, _output.data()))
        _output.flush(_a.getWhen());
}

namespace MatrixOps
{

Eigen::Vector3d cross(const CvxMatrixXd& a, const CvxMatrixXd& b)
{
    // Reading raw storage lets rows and columns mix; both operands need at least three elements.
    // (1, 2, 3) x (4, 5, 6) gives (-3, 6, -3).
    const double* x = a.data();
    const double* y = b.data();
    return Eigen::Vector3d(x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2],
                           x[0] * y[1] - x[1] * y[0]);
}

void diagonalMatrix(const CvxMatrixXd& vector, CvxMatrixXd& out)
{
    const Eigen::Index n = vector.size();
    out.setZero(n, n);
    for (Eigen::Index i = 0; i < n; ++i)
        out(i, i) = vector.data()[i];
}

void diagonalOf(const CvxMatrixXd& a, CvxMatrixXd& out)
{
    out = a.diagonal();
}

std::optional<Eigen::MatrixXd> pseudoInverse(const CvxMatrixXd& a)
{
    // The decomposition never sees more columns than rows.
    const bool transposed = a.rows() < a.cols();
    const Eigen::MatrixXd w = transposed ? Eigen::MatrixXd(a.transpose()) : Eigen::MatrixXd(a);
    const Eigen::JacobiSVD<Eigen::MatrixXd> svd(w, Eigen::ComputeFullU | Eigen::ComputeFullV);
    // NaN or infinity: the factors are left unset.
    if (svd.info() != Eigen::Success)
        return std::nullopt;
    // An absolute cut-off, not one scaled by the largest singular value.
    const Eigen::VectorXd inverted = svd.singularValues().unaryExpr(
        [](double s) { return std::abs(s) <= 1e-10 ? 0.0 : 1.0 / s; });
    // The full U has as many columns as w has rows, but there are only k singular values. For a
    // 2x3 input w is 3x2 and k is 2, so the first two columns of U are used and p is 2x3.
    const Eigen::Index k = inverted.size();
    Eigen::MatrixXd p =
        svd.matrixV() * inverted.asDiagonal() * svd.matrixU().leftCols(k).transpose();
    // The pseudo-inverse of a transpose is the transpose of the pseudo-inverse: the 2x3 p becomes
    // the 3x2 result.
    if (transposed)
        p.transposeInPlace();
    return p;
}

} // namespace MatrixOps

} // namespace Blocks
} // namespace Weft
