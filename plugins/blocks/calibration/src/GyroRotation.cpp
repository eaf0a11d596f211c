/*
 * Turns angular rates into rotation matrices and chains them over time. Each rate is applied over
 * the interval that ends at its own row, so the first row, with an interval of 0, adds no
 * rotation. The gyro and time matrices must cover every row the loops visit.
 */
#include "Weft/Blocks/Calibration/GyroRotation.h"

#include <Eigen/Dense>

#include <cmath>

namespace Weft
{
namespace Blocks
{

// Rotation by the angle dt * |rate| about the direction of rate. A rate of pi/2 about z over dt =
// 1 gives c = 0 and sn = 1, which turns x into y.
Eigen::Matrix3d rotationFromAngularRate(const Eigen::RowVector3d& rate, double dt)
{
    Eigen::Matrix3d s;
    const double a = rate.norm();
    if (a > 1e-9)
    {
        const Eigen::Vector3d k = rate.transpose() / a;
        const double theta = dt * a;
        const double c = std::cos(theta);
        const double sn = std::sin(theta);
        const double g = 1.0 - c;
        s << c + g * k.x() * k.x(), g * k.x() * k.y() - sn * k.z(), g * k.x() * k.z() + sn * k.y(),
            g * k.x() * k.y() + sn * k.z(), c + g * k.y() * k.y(), g * k.y() * k.z() - sn * k.x(),
            g * k.x() * k.z() - sn * k.y(), g * k.y() * k.z() + sn * k.x(), c + g * k.z() * k.z();
        return s;
    }
    // With almost no rotation the axis cannot be had by division, so the first-order form,
    // identity plus dt times the cross-product matrix of rate, is used.
    s << 1.0, -dt * rate.z(), dt * rate.y(), dt * rate.z(), 1.0, -dt * rate.x(), -dt * rate.y(),
        dt * rate.x(), 1.0;
    return s;
}

Eigen::Matrix3d integrateRotation(const CvxMatrixXd& gyro, const CvxMatrixXd& time)
{
    Eigen::Matrix3d r = Eigen::Matrix3d::Identity();
    if (gyro.rows() == 0)
        return r;
    double previous = time(0, 0);
    for (Eigen::Index i = 0; i < gyro.rows(); ++i)
    {
        const double t = time(i, 0);
        r = r * rotationFromAngularRate(gyro.row(i).head<3>(), t - previous);
        previous = t;
    }
    return r;
}

CvxMatrixXd unrotateSamples(const CvxMatrixXd& samples, const CvxMatrixXd& gyro,
                            const CvxMatrixXd& time)
{
    CvxMatrixXd out(samples.rows(), 3);
    if (samples.rows() == 0)
        return out;
    Eigen::Matrix3d q = Eigen::Matrix3d::Identity();
    double previous = time(0, 0);
    for (Eigen::Index i = 0; i < samples.rows(); ++i)
    {
        const double t = time(i, 0);
        // q is the transpose of the product that integrateRotation() builds, hence the new factor
        // on the left. Multiplying a row sample by it brings the sample back to the orientation of
        // the first row.
        q = rotationFromAngularRate(gyro.row(i).head<3>(), t - previous).transpose() * q;
        previous = t;
        out.row(i) = samples.row(i).head<3>() * q;
    }
    return out;
}

} // namespace Blocks
} // namespace Weft
