#include "Quaternion/QuaternionMath.h"

#include "Weft/Blocks/MathFunctions.h"

#include <cmath>

namespace
{

CvxMatrixXd row(double w, double x, double y, double z)
{
    CvxMatrixXd q(1, 4);
    q << w, x, y, z;
    return q;
}

} // namespace

bool toQuaternionRow(const CvxMatrixXd& value, CvxMatrixXd& quaternion)
{
    if (value.rows() == 1 && value.cols() == 4)
        quaternion = value;
    else if (value.rows() == 4 && value.cols() == 1)
        quaternion = value.transpose();
    else
        return false;
    return true;
}

CvxMatrixXd quatConjugate(const CvxMatrixXd& q)
{
    return row(q(0), -q(1), -q(2), -q(3));
}

CvxMatrixXd quatProduct(const CvxMatrixXd& a, const CvxMatrixXd& b)
{
    const double aw = a(0), ax = a(1), ay = a(2), az = a(3);
    const double bw = b(0), bx = b(1), by = b(2), bz = b(3);
    return row(aw * bw - ax * bx - ay * by - az * bz, aw * bx + ax * bw + ay * bz - az * by,
               aw * by - ax * bz + ay * bw + az * bx, aw * bz + ax * by - ay * bx + az * bw);
}

CvxMatrixXd quatExponential(const CvxMatrixXd& q)
{
    const double theta = std::sqrt(q(1) * q(1) + q(2) * q(2) + q(3) * q(3));
    const double e = std::exp(q(0));
    const double f = theta == 0.0 ? e : e * std::sin(theta) / theta;
    return row(e * std::cos(theta), f * q(1), f * q(2), f * q(3));
}

CvxMatrixXd quatInverse(const CvxMatrixXd& q)
{
    const double n2 = q(0) * q(0) + q(1) * q(1) + q(2) * q(2) + q(3) * q(3);
    if (n2 == 0.0)
        return CvxMatrixXd();
    return row(q(0) / n2, -q(1) / n2, -q(2) / n2, -q(3) / n2);
}

CvxMatrixXd quatLogarithm(const CvxMatrixXd& q)
{
    const double s = q(1) * q(1) + q(2) * q(2) + q(3) * q(3);
    const double v = std::sqrt(s);
    const double n = std::sqrt(q(0) * q(0) + s);
    if (n == 0.0)
        return CvxMatrixXd();
    if (v == 0.0)
        return row(std::log(n), 0.0, 0.0, 0.0);
    const double a = clamped_acos(q(0) / n) / v;
    return row(std::log(n), a * q(1), a * q(2), a * q(3));
}

CvxMatrixXd quatPower(const CvxMatrixXd& q, double t)
{
    const bool pureScalar = q(1) == 0.0 && q(2) == 0.0 && q(3) == 0.0;
    if (t == 0.0 && q(0) == 0.0 && pureScalar)
        return row(1.0, 0.0, 0.0, 0.0);
    if (q(0) <= 0.0 && pureScalar)
        return row(std::pow(q(0), t), 0.0, 0.0, 0.0);
    const CvxMatrixXd logarithm = quatLogarithm(q);
    if (logarithm.size() == 0)
        return logarithm;
    return quatExponential(logarithm * t);
}
