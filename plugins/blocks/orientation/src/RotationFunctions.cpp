/*
 * Converts between row-major 3x3 rotation matrices, scalar-first quaternions, axis-angle and Euler
 * angles, with a few angle helpers beside them. The functions keep no state between calls and
 * write into arrays supplied by the caller. The Euler conversion builds one matrix per axis, picks
 * a product order from the Products table and chains the matrices through product3 and
 * multiply3x3.
 */
#include "Orientation/RotationFunctions.h"

#include <cmath>

namespace
{

const double Pi = 4.0 * std::atan(1.0);
const double TwoPi = 2.0 * Pi;

void rotationX(double t, double* r)
{
    const double c = std::cos(t), s = std::sin(t);
    const double m[9] = {1, 0, 0, 0, c, -s, 0, s, c};
    for (int i = 0; i < 9; ++i)
        r[i] = m[i];
}

void rotationY(double t, double* r)
{
    const double c = std::cos(t), s = std::sin(t);
    const double m[9] = {c, 0, s, 0, 1, 0, -s, 0, c};
    for (int i = 0; i < 9; ++i)
        r[i] = m[i];
}

void rotationZ(double t, double* r)
{
    const double c = std::cos(t), s = std::sin(t);
    const double m[9] = {c, -s, 0, s, c, 0, 0, 0, 1};
    for (int i = 0; i < 9; ++i)
        r[i] = m[i];
}

// a b c, the right-hand pair first.
void product3(const double* a, const double* b, const double* c, double* out)
{
    double bc[9];
    multiply3x3(b, c, bc);
    multiply3x3(a, bc, out);
}

enum Product
{
    XYZ,
    XZY,
    YXZ,
    YZX,
    ZXY,
    ZYX
};

// Per sequence: the product in sequence order, and reversed.
const Product Products[6][2] = {{XYZ, ZYX}, {XZY, YZX}, {ZYX, XYZ},
                                {YXZ, ZXY}, {ZXY, YXZ}, {YZX, XZY}};

} // namespace

double invSqrt(double x)
{
    return 1.0 / std::sqrt(x);
}

// Adds the whole number of turns that brings angle into [reference - pi, reference + pi). For
// angle -3 and reference 3, 6 / 6.283 - 0.5 = 0.455 rounds up to 1, giving 3.283.
double wrapAngleNear(double angle, double reference)
{
    return angle + TwoPi * std::ceil((reference - angle) / TwoPi - 0.5);
}

bool rotationMatrixToQuaternion(const double* m, double* q)
{
    const double trace = m[0] + m[4] + m[8];
    // With a positive trace the scalar part is large enough to divide by, since trace + 1 is four
    // times its square.
    if (trace > 0.0)
    {
        const double s = std::sqrt(trace + 1.0);
        const double f = 0.5 / s;
        q[0] = 0.5 * s;
        q[1] = (m[7] - m[5]) * f;
        q[2] = (m[2] - m[6]) * f;
        q[3] = (m[3] - m[1]) * f;
        return true;
    }
    // Otherwise start from the largest diagonal term, which keeps the divisor away from zero. A
    // half turn about x, diag(1, -1, -1), has trace -1, picks i = 0, gets r = 4 and yields (0, 1,
    // 0, 0).
    int i = m[0] < m[4] ? 1 : 0;
    if (m[4 * i] < m[8])
        i = 2;
    const int j = (i + 1) % 3;
    const int k = (j + 1) % 3;
    const auto at = [m](int r, int c) { return m[3 * r + c]; };
    const double r = at(i, i) - at(j, j) - at(k, k) + 1.0;
    // Written so that NaN is refused too.
    if (!(r > 0.0))
        return false;
    const double s = std::sqrt(r);
    const double f = 0.5 / s;
    q[1 + i] = 0.5 * s;
    q[0] = (at(k, j) - at(j, k)) * f;
    q[1 + j] = (at(i, j) + at(j, i)) * f;
    q[1 + k] = (at(i, k) + at(k, i)) * f;
    return true;
}

// The angle comes first, then the axis, which must have unit length because it is not normalised
// here.
void axisAngleToRotationMatrix(const double* angleAxis, double* out)
{
    const double c = std::cos(angleAxis[0]), s = std::sin(angleAxis[0]), t = 1.0 - c;
    const double x = angleAxis[1], y = angleAxis[2], z = angleAxis[3];
    out[0] = x * x * t + c;
    out[1] = x * y * t - z * s;
    out[2] = x * z * t + y * s;
    out[3] = x * y * t + z * s;
    out[4] = y * y * t + c;
    out[5] = y * z * t - x * s;
    out[6] = x * z * t - y * s;
    out[7] = y * z * t + x * s;
    out[8] = z * z * t + c;
}

void multiply3x3(const double* a, const double* b, double* p)
{
    // The local result lets p be the same array as a or b.
    double r[9];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[3 * i + j] = a[3 * i] * b[j] + a[3 * i + 1] * b[3 + j] + a[3 * i + 2] * b[6 + j];
    for (int i = 0; i < 9; ++i)
        p[i] = r[i];
}

void eulerToRotationMatrix(unsigned sequence, const double* angles, double* out,
                           bool inSequenceOrder)
{
    // An unknown sequence leaves out untouched.
    if (sequence >= 6)
        return;
    double z[9], y[9], x[9];
    // The angles are stored in z, y, x order whatever the sequence; the sequence changes just the
    // order of multiplication. Sequence 2 in sequence order, for example, gives z y x.
    rotationZ(angles[0], z);
    rotationY(angles[1], y);
    rotationX(angles[2], x);
    switch (Products[sequence][inSequenceOrder ? 0 : 1])
    {
    case XYZ:
        product3(x, y, z, out);
        break;
    case XZY:
        product3(x, z, y, out);
        break;
    case YXZ:
        product3(y, x, z, out);
        break;
    case YZX:
        product3(y, z, x, out);
        break;
    case ZXY:
        product3(z, x, y, out);
        break;
    case ZYX:
        product3(z, y, x, out);
        break;
    }
}

bool inclinationFromAcceleration(const double* a, double* pitch, double* roll)
{
    *pitch = -std::atan2(a[0], std::sqrt(a[1] * a[1] + a[2] * a[2]));
    *roll = std::atan2(a[1], std::sqrt(a[0] * a[0] + a[2] * a[2]));
    return true;
}
