/*
 * Reduces a square matrix A to Q*H*Q^T, with Q orthogonal and H zero below its first subdiagonal,
 * and sends H and Q expanded as well as the packed storage and coefficients they come from.
 */
#include "DecompositionPass.h"

#include <Eigen/Eigenvalues>

namespace Weft
{
namespace Blocks
{

FilterMatrixHessenberg::FilterMatrixHessenberg(const std::string& name)
    : Filter(name, true), _input("Input", this), _h("H", this), _q("Q", this),
      _packed("PackedMatrix", this), _coefficients("HouseHolderCoeff", this)
{
}

void FilterMatrixHessenberg::processData()
{
    const CvxMatrixXd* input = takeInput(_input, Shape::Square);
    if (!input)
        return;
    const CvxMatrixXd& a = *input;
    const double when = _input.getWhen();

    const Eigen::HessenbergDecomposition<Eigen::MatrixXd> hessenberg(a);
    _h.data() = Eigen::MatrixXd(hessenberg.matrixH());
    _q.data() = Eigen::MatrixXd(hessenberg.matrixQ());
    _packed.data() = hessenberg.packedMatrix();
    // One coefficient fewer than A has rows, so a 1x1 input gives an empty vector.
    _coefficients.data() = hessenberg.householderCoefficients();

    _h.flush(when);
    _q.flush(when);
    _packed.flush(when);
    _coefficients.flush(when);
}

} // namespace Blocks
} // namespace Weft
