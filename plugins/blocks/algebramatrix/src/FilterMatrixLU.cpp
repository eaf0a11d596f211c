/*
 * Factors a matrix as P*A*Q = L*U with full pivoting and sends the factors, what the rank says
 * about A, and X for an optional right-hand side B. Results are written before the first flush,
 * and a condition that guards a write guards its flush too.
 */
#include "DecompositionPass.h"

#include <Eigen/LU>

namespace Weft
{
namespace Blocks
{

FilterMatrixLU::FilterMatrixLU(const std::string& name)
    : Filter(name, true), _input("Input", this), _b("B as This.X=B", this), _lu("LU", this),
      _p("P", this), _q("Q", this), _inverse("Inverse", this), _kernel("Kernel", this),
      _image("Image", this), _det("Det", this), _rankOutputs(this), _x("X as This.X=B", this)
{
    // B is optional: a pass with Input alone must not wait for it.
    _b.setIsBlocking(false);
    // processData writes element (0, 0) without sizing the matrix.
    _det.data().setZero(1, 1);
}

void FilterMatrixLU::processData()
{
    const CvxMatrixXd* input = takeInput(_input, Shape::Any);
    if (!input)
        return;
    const Eigen::MatrixXd a = *input;
    const double when = _input.getWhen();
    const Eigen::Index rows = a.rows();
    const Eigen::Index cols = a.cols();

    const Eigen::FullPivLU<Eigen::MatrixXd> lu(a);
    const Eigen::Index rank = lu.rank();
    solveForB(_b, lu, rows, _x);
    _lu.data() = lu.matrixLU();
    _p.data() = lu.permutationP() * Eigen::MatrixXd::Identity(rows, rows);
    _q.data() = lu.permutationQ() * Eigen::MatrixXd::Identity(cols, cols);
    // Each pass sends either Inverse or Kernel, not both.
    const bool invertible = rank == cols && cols == rows;
    if (invertible)
        _inverse.data() = lu.inverse();
    else
        _kernel.data() = lu.kernel();
    // An absolute bound: a matrix filled with 1e-13 counts as zero and sends no Image.
    const bool nonZero = a.cwiseAbs().maxCoeff() > 1e-12;
    if (nonZero)
        _image.data() = lu.image(a);
    if (rows == cols)
        _det.data()(0, 0) = lu.determinant();
    _rankOutputs.write(rank, rows, cols);

    _lu.flush(when);
    _p.flush(when);
    _q.flush(when);
    if (invertible)
        _inverse.flush(when);
    else
        _kernel.flush(when);
    if (nonZero)
        _image.flush(when);
    if (rows == cols)
        _det.flush(when);
    _rankOutputs.flush(when);
    _x.flush(when);
}

} // namespace Blocks
} // namespace Weft
