/*
 * Factors a matrix by Householder reflections with full pivoting, then sends the factors, the rank
 * results and X for an optional right-hand side B.
 */
#include "DecompositionPass.h"

#include <Eigen/QR>

namespace Weft
{
namespace Blocks
{

FilterMatrixQR::FilterMatrixQR(const std::string& name)
    : Filter(name, true), _input("Input", this), _b("B as This.X=B", this), _q("Q", this),
      _r("R", this), _rankOutputs(this), _x("X as This.X=B", this)
{
    // A pass runs on Input alone; X then goes out with what it already holds.
    _b.setIsBlocking(false);
}

void FilterMatrixQR::processData()
{
    const CvxMatrixXd* input = takeInput(_input, Shape::Tall);
    if (!input)
        return;
    const Eigen::MatrixXd a = *input;
    const double when = _input.getWhen();

    const Eigen::FullPivHouseholderQR<Eigen::MatrixXd> qr(a);
    solveForB(_b, qr, a.rows(), _x);
    _q.data() = Eigen::MatrixXd(qr.matrixQ());
    _r.data() = qr.matrixQR();
    _rankOutputs.write(qr.rank(), a.rows(), a.cols());

    _q.flush(when);
    _r.flush(when);
    _rankOutputs.flush(when);
    _x.flush(when);
}

} // namespace Blocks
} // namespace Weft
