// Quaternion propagation by a body-frame angular rate, on plain arrays and
// without allocation. The 4x4 matrices act on a quaternion reordered with the
// scalar last, p = (x, y, z, w), so that dp/dt = Omega(w) p / 2 is
// dq/dt = q (x) (0, w) / 2.
#pragma once

// Omega(w), row-major: (0, wz, -wy, wx), (-wz, 0, wx, wy), (wy, -wx, 0, wz),
// (-wx, -wy, -wz, 0).
void rateMatrix(const double* omega, double* out);

// The exact step for a rate held over dt: cos(t) I + sin(t) / |w| Omega(w)
// with t = |w| dt / 2, or I + dt / 2 Omega(w) when |w| <= 1e-9.
void rateTransition(const double* omega, double dt, double* out);

// The step for a rate that moves linearly from previous to omega over dt: the
// exact step of their mean plus dt^2 / 48 times the commutator
// Omega(omega) Omega(previous) - Omega(previous) Omega(omega).
void linearRateTransition(const double* previous, const double* omega, double dt, double* out);

// q (w, x, y, z) becomes phi p, turned back scalar first; not normalised.
void applyRateTransition(const double* phi, double* q);
