/*
 * Computes the full singular value decomposition A = U*S*V^T and sends U, V and the singular
 * values in decreasing order. Wide input is taken when ForceTranspose is set; it is decomposed as
 * its transpose and the factors are swapped back.
 */
#include "DecompositionPass.h"

#include <Eigen/SVD>

namespace Weft
{
namespace Blocks
{

FilterMatrixSVD::FilterMatrixSVD(const std::string& name)
    : Filter(name, true), _input("Input", this), _u("U", this), _v("V", this),
      _singularValues("SingularValues", this), _forceTranspose("ForceTranspose", &properties())
{
    _forceTranspose.set(false);
}

void FilterMatrixSVD::processData()
{
    const bool forceTranspose = _forceTranspose.get();
    const CvxMatrixXd* input = takeInput(_input, forceTranspose ? Shape::Any : Shape::Tall);
    // A single element is refused even with ForceTranspose set.
    if (!input || input->size() == 1)
        return;
    const CvxMatrixXd& a = *input;
    const double when = _input.getWhen();

    // The decomposition never sees more columns than rows.
    const bool transposed = a.rows() < a.cols();
    const Eigen::MatrixXd w = transposed ? Eigen::MatrixXd(a.transpose()) : Eigen::MatrixXd(a);
    const Eigen::JacobiSVD<Eigen::MatrixXd> svd(w, Eigen::ComputeFullU | Eigen::ComputeFullV);
    // NaN or infinity: the factors are left unset.
    if (svd.info() != Eigen::Success)
        return;
    // From A^T = U*S*V^T follows A = V*S*U^T: a 2x3 input is decomposed as 3x2, whose 3x3 matrixU
    // is sent as V.
    _u.data() = transposed ? svd.matrixV() : svd.matrixU();
    _v.data() = transposed ? svd.matrixU() : svd.matrixV();
    _singularValues.data() = svd.singularValues();

    _u.flush(when);
    _v.flush(when);
    _singularValues.flush(when);
}

} // namespace Blocks
} // namespace Weft
