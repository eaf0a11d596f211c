// Column statistics of data matrices (observations in rows, variables in
// columns) and the angle and axis of a rotation matrix.
#pragma once

#include "Weft/Core/CvxMatrixXd.h"

// Each column minus its mean.
CvxMatrixXd center_columns(const CvxMatrixXd& x);

// Each centred column divided by its standard deviation with divisor n; a
// constant column gives NaN.
CvxMatrixXd standardize_columns(const CvxMatrixXd& x);

// The angle in [0, pi] of the row-major 3x3 rotation r into out[0] and its unit
// axis into out[1..3]. r is assumed to be a rotation; nothing is checked.
void rotation_to_angle_axis(const double* r, double* out);

// The angle of a rotation matrix times sqrt(2), and its axis; starts at angle 0
// about x.
class MatrixNormComputer
{
public:
    virtual ~MatrixNormComputer();

    // r: nine doubles, row-major.
    void compute(const double* r);
    double getNorm() const { return _norm; }
    void getVector(double* axis) const;

private:
    double _norm = 0.0;
    double _axis[3] = {1.0, 0.0, 0.0};
};
