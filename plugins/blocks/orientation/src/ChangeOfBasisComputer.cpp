/*
 * Expresses a matrix in another basis as inverse * m * basis. A setter stores the basis and its
 * inverse together, and transform uses the pair; until one is called both are the 3 x 3 identity.
 */
#include "Orientation/ChangeOfBasisComputer.h"

#include "Weft/Blocks/MatrixArithmetic.h"

#include <Poco/Exception.h>

ChangeOfBasisComputer::ChangeOfBasisComputer()
    : _basis(CvxMatrixXd::Identity(3, 3)), _inverse(CvxMatrixXd::Identity(3, 3))
{
}

ChangeOfBasisComputer::~ChangeOfBasisComputer() = default;

bool ChangeOfBasisComputer::setBasis(const CvxMatrixXd& b)
{
    _basis = b;
    // The basis is replaced even when inversion fails, so check the result before calling
    // transform.
    return Weft::Blocks::tryInvertMatrix(b, _inverse);
}

void ChangeOfBasisComputer::setOrthonormalBasis(const CvxMatrixXd& b)
{
    _basis = b;
    // The transpose acts as the inverse only for orthonormal columns, which is the caller's duty.
    // A 3 x 2 basis also fits and reduces a 3 x 3 matrix to 2 x 2.
    _inverse = b.transpose();
}

CvxMatrixXd ChangeOfBasisComputer::transform(const CvxMatrixXd& m) const
{
    if (_inverse.cols() != m.rows() || m.cols() != _basis.rows())
        throw Poco::InvalidArgumentException("change of basis: sizes do not chain");
    const CvxMatrixXd left = _inverse * m;
    return left * _basis;
}
