// Scalar maths shared by the maths block plug-ins.
#pragma once

// acos with its argument clamped to [-1, 1]; pi for NaN.
double clamped_acos(double x);
