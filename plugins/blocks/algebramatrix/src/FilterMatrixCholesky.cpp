#include "DecompositionPass.h"

#include <Eigen/Cholesky>

namespace Weft
{
namespace Blocks
{

CholeskyBlock::CholeskyBlock(const std::string& name)
    : Filter(name, true), _input("Input", this), _l("L", this), _d("D", this), _u("U", this)
{
}

void CholeskyBlock::processData()
{
    // The decompositions read outside a matrix that is not square.
    const CvxMatrixXd* input = takeInput(_input, Shape::Square);
    if (!input)
        return;
    const CvxMatrixXd& a = *input;
    const double when = _input.getWhen();

    // Only factors the decompositions vouch for are sent.
    const Eigen::LDLT<Eigen::MatrixXd, Eigen::Lower> ldlt(a);
    const Eigen::LLT<Eigen::MatrixXd, Eigen::Lower> llt(a);
    if (ldlt.info() == Eigen::Success)
    {
        _l.data() = Eigen::MatrixXd(ldlt.matrixL());
        _d.data() = ldlt.vectorD();
        _l.flush(when);
        _d.flush(when);
    }
    if (llt.info() == Eigen::Success)
    {
        _u.data() = Eigen::MatrixXd(llt.matrixL());
        _u.flush(when);
    }
}

} // namespace Blocks
} // namespace Weft
