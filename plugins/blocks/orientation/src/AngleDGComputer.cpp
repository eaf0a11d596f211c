/*
 * Finds the yaw, pitch and roll whose rotation best explains one pair of accelerometer and
 * magnetometer readings, by gradient descent from zero angles. Each pass predicts both readings
 * from fixed reference vectors, compares the weighted error with that of the pass before, and
 * either steps on or backs up with a smaller step. The setters choose which angles may move and
 * how much each sensor counts, so they must be called before compute, which leaves the object
 * unchanged.
 */
#include "Orientation/AngleDGComputer.h"

#include <cmath>

namespace
{

// Mask value marking an angle as free; any other mask value is the angle, in radians, to hold. The
// exact comparison in compute works because the constant is stored unaltered.
const double DgFreeAngle = 999.0;
// atan(1) is an eighth of a full turn, so this is 2 pi.
const double DgTwoPi = 8.0 * std::atan(1.0);
const int DgMaxSteps = 200;

using DgMatrix3 = Eigen::Matrix3d;

DgMatrix3 dgAboutZ(double c, double s)
{
    return (DgMatrix3() << c, -s, 0, s, c, 0, 0, 0, 1).finished();
}
DgMatrix3 dgAboutY(double c, double s)
{
    return (DgMatrix3() << c, 0, s, 0, 1, 0, -s, 0, c).finished();
}
DgMatrix3 dgAboutX(double c, double s)
{
    return (DgMatrix3() << 1, 0, 0, 0, c, -s, 0, s, c).finished();
}
// Derivatives of the elementary rotations by their angle.
DgMatrix3 dgAboutZDerivative(double c, double s)
{
    return (DgMatrix3() << -s, -c, 0, c, -s, 0, 0, 0, 0).finished();
}
DgMatrix3 dgAboutYDerivative(double c, double s)
{
    return (DgMatrix3() << -s, 0, c, 0, 0, 0, -c, 0, -s).finished();
}
DgMatrix3 dgAboutXDerivative(double c, double s)
{
    // The constant 1 on the rotation axis differentiates to 0, so this is not itself a rotation.
    return (DgMatrix3() << 0, 0, 0, 0, -s, -c, 0, c, -s).finished();
}

DgMatrix3 dgRotationOf(const Eigen::Vector3d& angles)
{
    // The factor order must stay the same as z * y * x in compute, or the angles found there would
    // describe another rotation.
    return dgAboutZ(std::cos(angles[0]), std::sin(angles[0])) *
           dgAboutY(std::cos(angles[1]), std::sin(angles[1])) *
           dgAboutX(std::cos(angles[2]), std::sin(angles[2]));
}

} // namespace

AngleDGComputer::AngleDGComputer()
    : _mask(DgFreeAngle, DgFreeAngle, DgFreeAngle), _weights(Eigen::Matrix<double, 6, 1>::Ones()),
      _accReference(0.0, 0.0, 1.0), _magReference(0.5, 0.0, 0.866)
{
}

AngleDGComputer::~AngleDGComputer() = default;

void AngleDGComputer::setFreeAngles(bool yaw, bool pitch, bool roll)
{
    // An angle that is not free is pinned to 0, which is also where the descent starts.
    _mask << (yaw ? DgFreeAngle : 0.0), (pitch ? DgFreeAngle : 0.0), (roll ? DgFreeAngle : 0.0);
}

void AngleDGComputer::setWeights(double acc, double mag)
{
    // A weight of zero removes that sensor's three rows from both the error and the step.
    _weights << acc, acc, acc, mag, mag, mag;
}

// Readings are used without scaling, so they must match the references, whose lengths are about 1.
// The output array receives nine values. Readings equal to the references give error 0 on the
// first pass, a zero step, then a decrease of 0 that ends the loop with the identity.
void AngleDGComputer::compute(const double* acc, const double* mag, double* out) const
{
    Eigen::Matrix<double, 6, 1> measured;
    measured << acc[0], acc[1], acc[2], mag[0], mag[1], mag[2];
    Eigen::Vector3d theta = Eigen::Vector3d::Zero();
    Eigen::Vector3d previous = theta;
    double stepSize = 1.1;
    // High starting value, so that a first error below 100 counts as progress and the first step
    // is taken.
    double lastError = 100.0;
    double decrease = 1.0;
    int accepted = 0;
    while (accepted < DgMaxSteps)
    {
        if (!(decrease > 1e-8))
            break;
        const double cy = std::cos(theta[0]), sy = std::sin(theta[0]);
        const double cp = std::cos(theta[1]), sp = std::sin(theta[1]);
        const double cr = std::cos(theta[2]), sr = std::sin(theta[2]);
        const DgMatrix3 z = dgAboutZ(cy, sy), y = dgAboutY(cp, sp), x = dgAboutX(cr, sr);
        // The readings the references give at theta: R^T ref.
        const DgMatrix3 rt = (z * y * x).transpose();
        const DgMatrix3 dYaw = (dgAboutZDerivative(cy, sy) * y * x).transpose();
        const DgMatrix3 dPitch = (z * dgAboutYDerivative(cp, sp) * x).transpose();
        const DgMatrix3 dRoll = (z * y * dgAboutXDerivative(cr, sr)).transpose();
        Eigen::Matrix<double, 6, 1> model;
        model << rt * _accReference, rt * _magReference;
        Eigen::Matrix<double, 6, 3> jacobian;
        // Rows 0 to 2 belong to the accelerometer and 3 to 5 to the magnetometer, with one column
        // per angle in the order of theta.
        jacobian.block<3, 1>(0, 0) = dYaw * _accReference;
        jacobian.block<3, 1>(0, 1) = dPitch * _accReference;
        jacobian.block<3, 1>(0, 2) = dRoll * _accReference;
        jacobian.block<3, 1>(3, 0) = dYaw * _magReference;
        jacobian.block<3, 1>(3, 1) = dPitch * _magReference;
        jacobian.block<3, 1>(3, 2) = dRoll * _magReference;
        const Eigen::Matrix<double, 6, 1> residual = _weights.cwiseProduct(model - measured);
        const double error = residual.squaredNorm();
        decrease = lastError - error;
        lastError = error;
        if (decrease >= 0.0)
        {
            // The point just evaluated is saved before moving, so a later rise in error can return
            // to it.
            previous = theta;
            theta -= stepSize * jacobian.transpose() * residual;
            // fmod keeps the sign, so a free angle stays between -2 pi and 2 pi: 7.0 becomes about
            // 0.717 and -7.0 about -0.717.
            for (int i = 0; i < 3; ++i)
                theta[i] = _mask[i] == DgFreeAngle ? std::fmod(theta[i], DgTwoPi) : _mask[i];
            ++accepted;
        }
        else
        {
            // The error rose, so the last step was too long. The next pass evaluates the saved
            // point again and steps from it with, for example, 0.99 instead of 1.1. Setting
            // decrease to 1 gets past the loop's convergence test, and rejected passes do not
            // count towards the limit.
            theta = previous;
            stepSize *= 0.9;
            decrease = 1.0;
        }
    }
    // The map writes straight into the caller's array row by row, whereas Eigen's own default is
    // column order.
    Eigen::Map<Eigen::Matrix<double, 3, 3, Eigen::RowMajor>> result(out);
    result = dgRotationOf(theta);
}
