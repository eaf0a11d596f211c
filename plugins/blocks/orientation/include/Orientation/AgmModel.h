// The quaternion models shared by the AGM attitude problems: propagation by
// the gyrometer rates, and gravity and field readings predicted from a
// reference, with their Jacobians. Fixed-size and allocation-free.
#pragma once

#include "Orientation/IniFile.h"
#include "Orientation/RowMatrix.h"

#include "Weft/Core/CvxMatrixXd.h"

#include <string>

namespace AgmModel
{

// Below this half-angle of one step the rotation is taken linearised.
const double smallAngle = 1.0 / 134217728.0; // 2^-27

// Turns the unit quaternion x by the rates u[1][0..2] over u[0][0] seconds
// (q <- q (x) dq, renormalised); order >= 2 also writes F = I + dt/2 Omega.
// transitionMatrix and work are the caller's 4 x 4 and 4-element scratch.
void propagate(double* x, int order, double** F, double** u, double** transitionMatrix,
               double* work);

// C(q), the transpose of q's rotation matrix written with the diagonal
// 2(q0^2 + qi^2) - 1 (equal to it for a unit q): reference-frame vectors into
// the sensor frame.
Eigen::Matrix3d transposedRotation(const Eigen::Vector4d& q);
// R(q): sensor-frame vectors into the reference frame.
Eigen::Matrix3d rotation(const Eigen::Vector4d& q);

// yPred = (C(q) ra, C(q) rm), C(q) the transpose of q's rotation matrix,
// and with H the exact 6 x 4 Jacobian (null H: none).
void predict(const double* q, const double* ra, const double* rm, double* yPred, double** H);

// The five matrices of section "MIG" as a parameter file gives them.
struct NoiseMatrices
{
    CvxMatrixXd initialState = CvxMatrixXd::Zero(4, 1);
    CvxMatrixXd initialCovarianceFactor = CvxMatrixXd::Zero(4, 4);
    CvxMatrixXd processNoise = CvxMatrixXd::Zero(4, 4);
    CvxMatrixXd dynamicNoise = CvxMatrixXd::Zero(6, 6);
    CvxMatrixXd staticNoise = CvxMatrixXd::Zero(6, 6);
};

// Reads the source into reader; false when it cannot be read.
bool open(IniFile& reader, const std::string& source, bool isFile);
NoiseMatrices readNoiseMatrices(const IniFile& reader);

} // namespace AgmModel
