/*
 * Computes the quaternion operations in two layers: functions on plain arrays of four doubles do
 * the arithmetic, and functions on matrices add the result storage and the special cases. Elements
 * are ordered w, x, y, z throughout. The matrix functions read four elements without checking the
 * size, so values of unknown shape must go through toQuaternionRow first.
 */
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

void quatMultiply(const double* a, const double* b, double* out)
{
    // All eight inputs are copied before the first write, so out may be the same array as a or b.
    const double aw = a[0], ax = a[1], ay = a[2], az = a[3];
    const double bw = b[0], bx = b[1], by = b[2], bz = b[3];
    out[0] = aw * bw - ax * bx - ay * by - az * bz;
    out[1] = aw * bx + ax * bw + ay * bz - az * by;
    out[2] = aw * by - ax * bz + ay * bw + az * bx;
    out[3] = aw * bz + ax * by - ay * bx + az * bw;
}

void quatInverse(const double* q, double* out)
{
    // The inverse is the conjugate divided by the squared length: (0, 2, 0, 0) has n2 = 4 and
    // gives (0, -0.5, 0, 0). A zero quaternion would divide by zero here; the matrix overload
    // catches it beforehand.
    const double n2 = q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3];
    const double w = q[0], x = q[1], y = q[2], z = q[3];
    out[0] = w / n2;
    out[1] = -x / n2;
    out[2] = -y / n2;
    out[3] = -z / n2;
}

void quatLog(const double* q, double* out)
{
    const double w = q[0], x = q[1], y = q[2], z = q[3];
    const double s = x * x + y * y + z * z;
    const double r = std::sqrt(s);
    const double m = std::sqrt(w * w + s);
    out[0] = std::log(m);
    // Without a vector part there is no axis to divide by. The sign of w is lost here: 2 and -2
    // both give (log 2, 0, 0, 0).
    if (r == 0.0)
    {
        out[1] = out[2] = out[3] = 0.0;
        return;
    }
    // The angle between q and the scalar axis, divided by r so that it scales the vector part
    // directly: (0, 1, 0, 0) has m = r = 1 and gives (0, pi/2, 0, 0).
    const double a = clamped_acos(w / m) / r;
    out[1] = a * x;
    out[2] = a * y;
    out[3] = a * z;
}

void quatExp(const double* p, double* out)
{
    const double w = p[0], x = p[1], y = p[2], z = p[3];
    const double theta = std::sqrt(x * x + y * y + z * z);
    const double e = std::exp(w);
    // sin(theta) / theta tends to 1 as theta goes to 0, so the zero case uses e alone instead of
    // computing 0 / 0.
    const double k = theta == 0.0 ? e : e * std::sin(theta) / theta;
    out[0] = e * std::cos(theta);
    out[1] = k * x;
    out[2] = k * y;
    out[3] = k * z;
}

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
    CvxMatrixXd q(1, 4);
    quatMultiply(a.data(), b.data(), q.data());
    return q;
}

CvxMatrixXd quatExponential(const CvxMatrixXd& q)
{
    CvxMatrixXd e(1, 4);
    quatExp(q.data(), e.data());
    return e;
}

CvxMatrixXd quatInverse(const CvxMatrixXd& q)
{
    // Zero has no inverse; the caller gets an empty matrix and must check size() before reading
    // elements.
    if (q(0) == 0.0 && q(1) == 0.0 && q(2) == 0.0 && q(3) == 0.0)
        return CvxMatrixXd();
    CvxMatrixXd inverse(1, 4);
    quatInverse(q.data(), inverse.data());
    return inverse;
}

CvxMatrixXd quatLogarithm(const CvxMatrixXd& q)
{
    if (q(0) == 0.0 && q(1) == 0.0 && q(2) == 0.0 && q(3) == 0.0)
        return CvxMatrixXd();
    CvxMatrixXd logarithm(1, 4);
    quatLog(q.data(), logarithm.data());
    return logarithm;
}

CvxMatrixXd quatPower(const CvxMatrixXd& q, double t)
{
    const bool pureScalar = q(1) == 0.0 && q(2) == 0.0 && q(3) == 0.0;
    if (t == 0.0 && q(0) == 0.0 && pureScalar)
        return row(1.0, 0.0, 0.0, 0.0);
    // The logarithm drops the sign of w, so zero and negative scalars go through std::pow instead:
    // (-2)^3 gives -8 where exp(3 log) would give 8. A negative scalar with a fractional t gives
    // NaN.
    if (q(0) <= 0.0 && pureScalar)
        return row(std::pow(q(0), t), 0.0, 0.0, 0.0);
    const CvxMatrixXd logarithm = quatLogarithm(q);
    if (logarithm.size() == 0)
        return logarithm;
    // q^t = exp(t log q): for (4, 0, 0, 0) and t = 0.5 the logarithm log 4 is halved to log 2,
    // which gives 2.
    return quatExponential(logarithm * t);
}
