// Rotation helpers of the orientation fusion blocks, on plain double arrays
// and without allocation: a 3-vector is three doubles, a 3x3 matrix nine
// doubles row-major, a quaternion (w, x, y, z). Angles are in radians.
#pragma once

// 1 / sqrt(x), unguarded.
double invSqrt(double x);

// angle plus whole turns, in [reference - pi, reference + pi).
double wrapAngleNear(double angle, double reference);

// The quaternion q with R(q) = m: w > 0 when the trace is positive, else the
// component of the largest diagonal axis (lower axis on a tie) is positive.
// false, q unwritten, when that axis gives no positive radicand (NaN).
bool rotationMatrixToQuaternion(const double* m, double* q);

// angleAxis = (angle, ux, uy, uz); the axis is used as given, not normalised.
void axisAngleToRotationMatrix(const double* angleAxis, double* out);

// p = a b; p may be a or b.
void multiply3x3(const double* a, const double* b, double* p);

// angles = (z, y, x), bound to the axes whatever the sequence. Sequences 0 to
// 5 name the orders XYZ, XZY, ZYX, YXZ, ZXY, YZX (the product of the
// elementary rotations from left to right); inSequenceOrder false reverses the
// order. A larger sequence writes nothing.
void eulerToRotationMatrix(unsigned sequence, const double* angles, double* out,
                           bool inSequenceOrder);

// Inclination of an acceleration (3 doubles): pitch about y, roll about x.
bool inclinationFromAcceleration(const double* a, double* pitch, double* roll);
