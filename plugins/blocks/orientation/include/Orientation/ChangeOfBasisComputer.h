// Expresses a matrix in another basis: inverse(B) M B, with the basis and its
// inverse kept between calls.
#pragma once

#include "Weft/Core/CvxMatrixXd.h"

class ChangeOfBasisComputer
{
public:
    ChangeOfBasisComputer();
    virtual ~ChangeOfBasisComputer();

    // Stores b and its inverse; false, the inverse unchanged, when b is not
    // square or is singular.
    bool setBasis(const CvxMatrixXd& b);
    // Stores b and its transpose as the inverse; orthonormality is taken on trust.
    void setOrthonormalBasis(const CvxMatrixXd& b);
    // Poco::InvalidArgumentException when the sizes do not chain.
    CvxMatrixXd transform(const CvxMatrixXd& m) const;

    const CvxMatrixXd& getBasis() const { return _basis; }
    const CvxMatrixXd& getInverse() const { return _inverse; }

private:
    CvxMatrixXd _basis;
    CvxMatrixXd _inverse;
};
