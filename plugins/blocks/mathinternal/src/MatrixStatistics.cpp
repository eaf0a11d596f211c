/*
 * Column statistics and the angle and axis of a 3x3 rotation. Standardizing builds on centring,
 * and both use the same column means. MatrixNormComputer keeps the result of its last compute, so
 * getVector has to be called after it.
 */
#include "MathInternal/MatrixStatistics.h"

#include "Weft/Blocks/MathFunctions.h"

#include <algorithm>
#include <cmath>

namespace
{

// Means of the columns, summed from row 0 down.
Eigen::RowVectorXd columnMeans(const CvxMatrixXd& x)
{
    Eigen::RowVectorXd sums = Eigen::RowVectorXd::Zero(x.cols());
    for (Eigen::Index i = 0; i < x.rows(); ++i)
        sums += x.row(i);
    return sums / static_cast<double>(x.rows());
}

} // namespace

CvxMatrixXd center_columns(const CvxMatrixXd& x)
{
    return x.rowwise() - columnMeans(x);
}

CvxMatrixXd standardize_columns(const CvxMatrixXd& x)
{
    // Uses the population deviation, dividing by n: a column 1, 3 is centred to -1, 1, has
    // deviation 1 and stays -1, 1.
    const CvxMatrixXd c = center_columns(x);
    const double n = static_cast<double>(c.rows());
    // Centred columns can keep a tiny mean from rounding; its square is taken off the variance
    // below.
    const Eigen::RowVectorXd means = columnMeans(c);
    Eigen::RowVectorXd squares = Eigen::RowVectorXd::Zero(c.cols());
    for (Eigen::Index i = 0; i < c.rows(); ++i)
        squares += c.row(i).cwiseProduct(c.row(i));
    const Eigen::RowVectorXd deviations = (squares / n - means.cwiseProduct(means)).cwiseSqrt();
    // A column that centres to exact zeros has deviation 0 and becomes NaN.
    return c.array().rowwise() / deviations.array();
}

void rotation_to_angle_axis(const double* r, double* out)
{
    const double r00 = r[0], r01 = r[1], r02 = r[2];
    const double r10 = r[3], r11 = r[4], r12 = r[5];
    const double r20 = r[6], r21 = r[7], r22 = r[8];
    // The trace of a rotation is 1 + 2 cos(angle): a quarter turn has trace 1, so this takes the
    // arc cosine of 0.
    const double angle = clamped_acos((r00 + r11 + r22 - 1.0) * 0.5);
    out[0] = angle;
    double* axis = out + 1;
    if (angle == 0.0)
    {
        // Without a turn every axis fits, so x is used.
        axis[0] = 1.0;
        axis[1] = 0.0;
        axis[2] = 0.0;
        return;
    }
    if (angle < M_PI)
    {
        // These differences are the axis times 2 sin(angle), and dividing by the length removes
        // that factor. They vanish at a half turn, which is therefore handled separately below.
        const double ax = r21 - r12, ay = r02 - r20, az = r10 - r01;
        const double length = std::sqrt((ax * ax + ay * ay) + az * az);
        axis[0] = ax / length;
        axis[1] = ay / length;
        axis[2] = az / length;
        return;
    }
    // A half turn: the axis from the largest diagonal element, x before y before z.
    int largest;
    if (r11 <= r00)
        largest = r22 <= r00 ? 0 : 2;
    else
        largest = r22 <= r11 ? 1 : 2;
    if (largest == 0)
    {
        // At a half turn the sum under the root is four times the squared x component, and r01 is
        // 2xy, so k turns it into y. Starting from the largest diagonal element keeps the divisor
        // away from 0.
        axis[0] = std::sqrt(r00 - r11 - r22 + 1.0) * 0.5;
        const double k = 0.5 / axis[0];
        axis[1] = r01 * k;
        axis[2] = r02 * k;
    }
    else if (largest == 1)
    {
        axis[1] = std::sqrt(r11 - r00 - r22 + 1.0) * 0.5;
        const double k = 0.5 / axis[1];
        axis[0] = r01 * k;
        axis[2] = r12 * k;
    }
    else
    {
        axis[2] = std::sqrt(r22 - r00 - r11 + 1.0) * 0.5;
        const double k = 0.5 / axis[2];
        axis[0] = r02 * k;
        axis[1] = r12 * k;
    }
}

MatrixNormComputer::~MatrixNormComputer() = default;

void MatrixNormComputer::compute(const double* r)
{
    static const double sqrt2 = std::sqrt(2.0);
    double angleAxis[4];
    rotation_to_angle_axis(r, angleAxis);
    // Angle times the root of 2 is the Frobenius norm of the rotation's logarithm.
    _norm = angleAxis[0] * sqrt2;
    std::copy(angleAxis + 1, angleAxis + 4, _axis);
}

void MatrixNormComputer::getVector(double* axis) const
{
    std::copy(_axis, _axis + 3, axis);
}
