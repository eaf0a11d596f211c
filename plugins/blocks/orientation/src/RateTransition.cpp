/*
 * Builds 4x4 matrices that advance a quaternion by an angular rate over dt, and applies them.
 * rateTransition holds the rate constant, while linearRateTransition lets it run linearly from
 * previous to omega. The matrices work on quaternions ordered x, y, z, w, and applyRateTransition
 * converts from and to the w-first order of its argument.
 */
#include "Orientation/RateTransition.h"

#include <cmath>

namespace
{

// Below it the first-order step avoids sin(t) / |w| of a vanishing rate.
const double SmallRate = 1e-9;

void multiply4x4(const double* a, const double* b, double* out)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += a[4 * r + k] * b[4 * k + c];
            out[4 * r + c] = sum;
        }
}

} // namespace

void rateMatrix(const double* w, double* out)
{
    const double x = w[0], y = w[1], z = w[2];
    const double rows[16] = {0, z, -y, x, -z, 0, x, y, y, -x, 0, z, -x, -y, -z, 0};
    for (int i = 0; i < 16; ++i)
        out[i] = rows[i];
}

void rateTransition(const double* omega, double dt, double* out)
{
    const double norm = std::sqrt(omega[0] * omega[0] + omega[1] * omega[1] + omega[2] * omega[2]);
    double diagonal = 1.0, factor = dt / 2.0;
    if (norm > SmallRate)
    {
        // The closed form of the matrix exponential, since the square of the rate matrix is
        // -norm^2 times the identity. For omega = (0, 0, Pi) and dt = 1, theta is Pi / 2 and (1,
        // 0, 0, 0) goes to (0, 0, 0, 1), a half turn about z.
        const double theta = norm * dt / 2.0;
        diagonal = std::cos(theta);
        factor = std::sin(theta) / norm;
    }
    rateMatrix(omega, out);
    for (int i = 0; i < 16; ++i)
        out[i] *= factor;
    for (int i = 0; i < 4; ++i)
        out[5 * i] += diagonal;
}

void linearRateTransition(const double* previous, const double* omega, double dt, double* out)
{
    const double mean[3] = {(previous[0] + omega[0]) / 2.0, (previous[1] + omega[1]) / 2.0,
                            (previous[2] + omega[2]) / 2.0};
    rateTransition(mean, dt, out);
    double now[16], before[16], ab[16], ba[16];
    rateMatrix(omega, now);
    rateMatrix(previous, before);
    multiply4x4(now, before, ab);
    multiply4x4(before, now, ba);
    // Corrects for the axis turning within the step; the difference ab - ba vanishes when both
    // rates are parallel.
    const double k = dt * dt / 48.0;
    for (int i = 0; i < 16; ++i)
        out[i] += k * (ab[i] - ba[i]);
}

void applyRateTransition(const double* phi, double* q)
{
    const double p[4] = {q[1], q[2], q[3], q[0]};
    double next[4];
    for (int r = 0; r < 4; ++r)
        next[r] = phi[4 * r] * p[0] + phi[4 * r + 1] * p[1] + phi[4 * r + 2] * p[2] +
                  phi[4 * r + 3] * p[3];
    q[0] = next[3];
    q[1] = next[0];
    q[2] = next[1];
    q[3] = next[2];
}
