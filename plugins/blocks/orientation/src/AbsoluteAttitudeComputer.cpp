/*
 * Builds orthonormal frames from two measured directions, written as the rows of a row-major 3x3
 * matrix. The helpers work on plain arrays, and each method copies its inputs before normalising
 * them, so the caller's vectors stay as they were.
 */
#include "Orientation/AbsoluteAttitudeComputer.h"

#include "Orientation/RotationFunctions.h"
#include "Weft/Blocks/MathFunctions.h"

#include <cmath>

namespace
{

const double HalfPi = 2.0 * std::atan(1.0);
// Compared with the squared length, so a vector shorter than 1e-5 is left as it is rather than
// divided by almost nothing.
const double NearZero = 1e-10;

double dot(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void cross(const double* a, const double* b, double* out)
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// Normalised in place, unless nearly zero.
void normalise(double* v)
{
    const double n = dot(v, v);
    if (n < NearZero)
        return;
    const double f = invSqrt(n);
    for (int i = 0; i < 3; ++i)
        v[i] *= f;
}

void copy(const double* v, double* out)
{
    for (int i = 0; i < 3; ++i)
        out[i] = v[i];
}

void setRows(const double* r0, const double* r1, const double* r2, double* out)
{
    copy(r0, out);
    copy(r1, out + 3);
    copy(r2, out + 6);
}

} // namespace

AbsoluteAttitudeComputer::~AbsoluteAttitudeComputer() = default;

void AbsoluteAttitudeComputer::computeTriad(const double* v, const double* w, double* out) const
{
    double up[3];
    copy(v, up);
    normalise(up);
    const double d = dot(up, w);
    // Removing the part of w along up leaves the horizontal direction: v = (0,0,1) and w = (1,0,1)
    // give d = 1, north (1,0,0), west (0,1,0), the identity.
    double north[3] = {w[0] - d * up[0], w[1] - d * up[1], w[2] - d * up[2]};
    normalise(north);
    double west[3];
    cross(up, north, west);
    setRows(north, west, up, out);
}

double AbsoluteAttitudeComputer::cosAngle(const double* a, const double* b) const
{
    double u[3], v[3];
    copy(a, u);
    copy(b, v);
    normalise(u);
    normalise(v);
    return dot(u, v);
}

void AbsoluteAttitudeComputer::computeWeighted(const double* a, const double* b, double* out,
                                               double k) const
{
    double an[3], bn[3];
    copy(a, an);
    copy(b, bn);
    normalise(an);
    normalise(bn);
    double axis[4];
    cross(an, bn, axis + 1);
    normalise(axis + 1);
    // The angle is k times what separates a and b from a right angle: 60 degrees apart with k =
    // 0.5 gives 15 degrees, and k = 0 leaves b's direction unturned.
    axis[0] = (HalfPi - clamped_acos(cosAngle(a, b))) * k;
    double turn[9];
    axisAngleToRotationMatrix(axis, turn);
    double turned[3] = {dot(turn, bn), dot(turn + 3, bn), dot(turn + 6, bn)};
    normalise(turned);
    double third[3];
    cross(turned, axis + 1, third);
    normalise(third);
    setRows(turned, axis + 1, third, out);
}
