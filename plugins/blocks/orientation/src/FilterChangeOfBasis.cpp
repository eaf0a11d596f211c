/*
 * Expresses a 3x3 matrix in another basis, using the last basis accepted. While the basis input
 * has no data, the matrix is passed on unchanged.
 */
#include "Orientation/FilterChangeOfBasis.h"

namespace
{

// A view, not a copy: it needs nine elements and a source that outlives it.
Eigen::Map<const CvxMatrixXd> asSquare3(const CvxMatrixXd& nineElements)
{
    return Eigen::Map<const CvxMatrixXd>(nineElements.data(), 3, 3);
}

} // namespace

FilterChangeOfBasis::FilterChangeOfBasis(const std::string& name)
    : Filter(name, true), _basis("Change-Of-Basis", this), _input("input matrix", this),
      _output("output matrix", this), _orthonormal("Orthonormal Change Of Basis", &properties())
{
    _orthonormal.set(true);
    _output.data() = CvxMatrixXd::Zero(3, 3);
}

FilterChangeOfBasis::~FilterChangeOfBasis() = default;

void FilterChangeOfBasis::processData()
{
    if (!_input.updateData())
        return;
    const double when = _input.getWhen();
    const CvxMatrixXd& x = _input.data(true);
    if (x.size() != 9)
        return;
    bool isNew = false;
    if (_basis.forceUpdateData(isNew))
    {
        const CvxMatrixXd& p = _basis.data(false);
        // A new basis of the wrong size is ignored and the previous one stays in force.
        if (isNew && p.size() == 9)
            _computer.setOrthonormalBasis(asSquare3(p));
        _output.data() = _computer.transform(asSquare3(x));
    }
    else
        _output.data() = asSquare3(x);
    _output.flush(when);
}
