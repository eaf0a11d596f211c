/*
 * Quaternion arithmetic on four floats with the scalar part first. Power is built from the
 * logarithm and the exponential, except for real quaternions that are zero or negative; the other
 * functions stand alone. A missing result is told by valid, with the status still 0 and out
 * untouched.
 */
#include "vltn_blocks_quaternion.h"

#include <math.h>

int quatConjugateKernel(const float* q, float* out, uint8_t* valid)
{
    out[0] = q[0];
    out[1] = -q[1];
    out[2] = -q[2];
    out[3] = -q[3];
    *valid = 1;
    return 0;
}

int quatExponentialKernel(const float* q, float* out, uint8_t* valid)
{
    const float theta = sqrtf(q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    const float e = expf(q[0]);
    // A zero vector part would give 0 / 0, so the factor takes its limit e, since sin(theta) /
    // theta tends to 1.
    const float f = theta == 0.0f ? e : e * sinf(theta) / theta;
    out[0] = e * cosf(theta);
    out[1] = f * q[1];
    out[2] = f * q[2];
    out[3] = f * q[3];
    *valid = 1;
    return 0;
}

int quatInverseKernel(const float* q, float* out, uint8_t* valid)
{
    const float n2 = q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3];
    *valid = 0;
    if (n2 == 0.0f)
        return 0;
    out[0] = q[0] / n2;
    out[1] = -q[1] / n2;
    out[2] = -q[2] / n2;
    out[3] = -q[3] / n2;
    *valid = 1;
    return 0;
}

int quatLogarithmKernel(const float* q, float* out, uint8_t* valid)
{
    const float s = q[1] * q[1] + q[2] * q[2] + q[3] * q[3];
    const float v = sqrtf(s);
    const float n = sqrtf(q[0] * q[0] + s);
    *valid = 0;
    if (n == 0.0f)
        return 0;
    out[0] = logf(n);
    // A real quaternion has no axis to scale, so its logarithm keeps only ln|w|.
    if (v == 0.0f)
    {
        out[1] = out[2] = out[3] = 0.0f;
    }
    else
    {
        const float a = acosf(q[0] / n) / v;
        out[1] = a * q[1];
        out[2] = a * q[2];
        out[3] = a * q[3];
    }
    *valid = 1;
    return 0;
}

// The order of the factors matters: (0, 1, 0, 0) times (0, 0, 1, 0) gives +1 in out[3], and
// swapped it gives -1. out must not overlap a or b.
int quatProductKernel(const float* a, const float* b, float* out, uint8_t* valid)
{
    out[0] = a[0] * b[0] - a[1] * b[1] - a[2] * b[2] - a[3] * b[3];
    out[1] = a[0] * b[1] + a[1] * b[0] + a[2] * b[3] - a[3] * b[2];
    out[2] = a[0] * b[2] - a[1] * b[3] + a[2] * b[0] + a[3] * b[1];
    out[3] = a[0] * b[3] + a[1] * b[2] - a[2] * b[1] + a[3] * b[0];
    *valid = 1;
    return 0;
}

int quatPowerKernel(const float* q, float t, float* out, uint8_t* valid)
{
    float logarithm[4];
    int status;
    int k;
    // The logarithm would lose the sign of a negative real: (-2, 0, 0, 0) with t = 3 gives -8 here
    // but +8 through ln 2.
    if (q[1] == 0.0f && q[2] == 0.0f && q[3] == 0.0f && q[0] <= 0.0f)
    {
        // 0^0 is taken as 1, whatever pow says.
        out[0] = (t == 0.0f && q[0] == 0.0f) ? 1.0f : powf(q[0], t);
        out[1] = out[2] = out[3] = 0.0f;
        *valid = 1;
        return 0;
    }
    status = quatLogarithmKernel(q, logarithm, valid);
    if (status != 0 || !*valid)
        return status;
    // q^t = exp(t * log q): for (0, 1, 0, 0) and t = 2 the logarithm's pi/2 becomes pi, and the
    // result is about (-1, 0, 0, 0).
    for (k = 0; k < 4; ++k)
        logarithm[k] *= t;
    return quatExponentialKernel(logarithm, out, valid);
}
