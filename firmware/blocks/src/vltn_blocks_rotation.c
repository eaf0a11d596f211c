/*
 * Converts between angle-axis, quaternion, Euler angles and row-major 3 by 3 rotation matrices, in
 * radians. Both Euler conversions go through productOf, which reduces order and frame to one of
 * six matrix products, so that they agree on the convention. Conversions from a matrix branch on
 * its trace, its diagonal or one tested element to keep away from divisions by values near zero.
 */
#include "vltn_blocks_rotation.h"

#include <math.h>

// One step below the float nearest to pi/2 and to pi.
static const float kHalfPi = 1.5707963f;
static const float kPi = 3.1415925f;

static float degToRad(void)
{
    // atanf(1) is pi/4, the radians of 45 degrees.
    return atanf(1.0f) / 45.0f;
}

/* sin(89.5 degrees) and sin(80 degrees), as the desktop computes them. */
static float lockThreshold(void)
{
    return sinf(89.5f * degToRad());
}

static float warningThreshold(void)
{
    return sinf(80.0f * degToRad());
}

static float at(const float* m, int r, int c)
{
    return m[r * 3 + c];
}

static void rotX(float a, float* m)
{
    const float c = cosf(a), s = sinf(a);
    const float r[9] = {1, 0, 0, 0, c, -s, 0, s, c};
    for (int i = 0; i < 9; ++i)
        m[i] = r[i];
}

static void rotY(float a, float* m)
{
    const float c = cosf(a), s = sinf(a);
    const float r[9] = {c, 0, s, 0, 1, 0, -s, 0, c};
    for (int i = 0; i < 9; ++i)
        m[i] = r[i];
}

static void rotZ(float a, float* m)
{
    const float c = cosf(a), s = sinf(a);
    const float r[9] = {c, -s, 0, s, c, 0, 0, 0, 1};
    for (int i = 0; i < 9; ++i)
        m[i] = r[i];
}

// out must not be a or b, whose elements are still read after the first ones are written.
static void multiply(const float* a, const float* b, float* out)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
        {
            float sum = 0.0f;
            for (int k = 0; k < 3; ++k)
                sum += at(a, r, k) * at(b, k, c);
            out[r * 3 + c] = sum;
        }
}

// The six products, named by their factors from left to right; each key and
// frame maps to one of them.
typedef enum
{
    ZYX,
    XYZ,
    YZX,
    XZY,
    ZXY,
    YXZ
} Product;

// Each entry of global is the local product of the same order read backwards, for example ZYX and
// XYZ. An order outside 0 to 5 is treated as 0, and a frame other than 1 as local.
static Product productOf(const EulerSettings* settings)
{
    static const Product local[6] = {ZYX, YZX, XYZ, ZXY, YXZ, XZY};
    static const Product global[6] = {XYZ, XZY, ZYX, YXZ, ZXY, YZX};
    const int order = settings->order >= 0 && settings->order < 6 ? settings->order : 0;
    return settings->frame == 1 ? global[order] : local[order];
}

void euler_settings_init(EulerSettings* settings, int32_t order, int32_t frame)
{
    settings->order = order;
    settings->frame = frame;
}

// The axis is used as given, so only a unit axis yields a unit quaternion. A half turn about (0,
// 0, 1) has h = pi/2 and gives about (0, 0, 0, 1).
int angleAxisToQuaternionKernel(float angle, const float* axis, float* quat, uint8_t* valid)
{
    const float h = angle * 0.5f;
    const float s = sinf(h);
    quat[0] = cosf(h);
    quat[1] = axis[0] * s;
    quat[2] = axis[1] * s;
    quat[3] = axis[2] * s;
    *valid = 1;
    return 0;
}

int eulerAnglesToRotMatrixKernel(const EulerSettings* settings, const float* angles, float* m,
                                 uint8_t* valid)
{
    float z[9], y[9], x[9], inner[9];
    // Angles come as yaw about z, pitch about y and roll about x, whatever the order of the
    // product.
    rotZ(angles[0], z);
    rotY(angles[1], y);
    rotX(angles[2], x);
    // Factors from left to right, as indices into {x, y, z}, per product.
    static const int kFactors[6][3] = {{2, 1, 0}, {0, 1, 2}, {1, 2, 0},
                                       {0, 2, 1}, {2, 0, 1}, {1, 0, 2}};
    const float* byAxis[3] = {x, y, z};
    // The rows of kFactors must stay in the order of the Product enum. ZYX picks {2, 1, 0}, so m =
    // Rz * Ry * Rx.
    const int* f = kFactors[productOf(settings)];
    const float* factors[3] = {byAxis[f[0]], byAxis[f[1]], byAxis[f[2]]};
    multiply(factors[1], factors[2], inner);
    multiply(factors[0], inner, m);
    *valid = 1;
    return 0;
}

int quaternionToAngleAxisKernel(const float* q, float* angleAxis, uint8_t* valid)
{
    float n = 1.0f;
    // Normalises only when w exceeds 1, where 1 - w * w would be negative and acosf undefined.
    if (q[0] > 1.0f)
        n = sqrtf(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    const float w = q[0] / n;
    const float s = sqrtf(1.0f - w * w);
    angleAxis[0] = 2.0f * acosf(w);
    // Near a zero or full turn the sine of the half angle vanishes, so the division by s is
    // dropped and the axis is not of unit length: (1, 0, 0, 0) gives angle 0 and axis (0, 0, 0).
    const float d = s < 0.000001f ? n : n * s;
    angleAxis[1] = q[1] / d;
    angleAxis[2] = q[2] / d;
    angleAxis[3] = q[3] / d;
    *valid = 1;
    return 0;
}

// The formulas hold for a unit quaternion. (0, 0, 0, 1) gives the diagonal -1, -1, 1, a half turn
// about z; q and -q give the same matrix.
int quaternionToRotMatrixKernel(const float* q, float* m, uint8_t* valid)
{
    const float w = q[0], x = q[1], y = q[2], z = q[3];
    m[0] = 1.0f - 2.0f * (y * y + z * z);
    m[1] = 2.0f * (x * y - w * z);
    m[2] = 2.0f * (x * z + w * y);
    m[3] = 2.0f * (x * y + w * z);
    m[4] = 1.0f - 2.0f * (x * x + z * z);
    m[5] = 2.0f * (y * z - w * x);
    m[6] = 2.0f * (x * z - w * y);
    m[7] = 2.0f * (y * z + w * x);
    m[8] = 1.0f - 2.0f * (x * x + y * y);
    *valid = 1;
    return 0;
}

int rotMatrixToAngleAxisKernel(const float* m, float* angleAxis, uint8_t* valid)
{
    *valid = 1;
    // The trace of a rotation is 1 + 2 cos(angle), so c is the cosine.
    const float c = (at(m, 0, 0) + at(m, 1, 1) + at(m, 2, 2) - 1.0f) * 0.5f;
    // Without a turn any axis would do, and x is reported. The test also takes in a cosine rounded
    // above 1, which acosf could not handle.
    if (c >= 1.0f)
    {
        angleAxis[0] = 0.0f, angleAxis[1] = 1.0f, angleAxis[2] = 0.0f, angleAxis[3] = 0.0f;
        return 0;
    }
    if (c > -1.0f)
    {
        // The differences across the diagonal equal 2 sin(angle) times the axis, so scaling them
        // to unit length leaves the axis.
        float axis[3] = {at(m, 2, 1) - at(m, 1, 2), at(m, 0, 2) - at(m, 2, 0),
                         at(m, 1, 0) - at(m, 0, 1)};
        const float length = sqrtf(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
        if (length != 0.0f)
        {
            axis[0] /= length;
            axis[1] /= length;
            axis[2] /= length;
        }
        angleAxis[0] = acosf(c);
        angleAxis[1] = axis[0], angleAxis[2] = axis[1], angleAxis[3] = axis[2];
        return 0;
    }
    // At a half turn the matrix is symmetric and those differences vanish. It then equals 2 * axis
    // * axis^T - I, so the axis comes from the diagonal and the products beside it. Starting from
    // the largest diagonal element keeps the divisor d away from zero.
    const float m00 = at(m, 0, 0), m11 = at(m, 1, 1), m22 = at(m, 2, 2);
    int i;
    if (m11 > m00)
        i = m11 >= m22 ? 1 : 2;
    else
        i = m00 >= m22 ? 0 : 2;
    const int j = (i + 1) % 3, k = (j + 1) % 3;
    // The root is twice the magnitude of axis[i]. For the diagonal -1, -1, 1, i is 2, d = sqrt(4)
    // / 2 = 1 and the axis is (0, 0, 1). The positive sign is free to choose, as both directions
    // describe the same half turn.
    const float d = sqrtf(at(m, i, i) - at(m, j, j) - at(m, k, k) + 1.0f) * 0.5f;
    const float f = 0.5f / d;
    float axis[3];
    axis[i] = d;
    // The off-diagonal elements are read from the upper triangle.
    axis[j] = (i < j ? at(m, i, j) : at(m, j, i)) * f;
    axis[k] = (i < k ? at(m, i, k) : at(m, k, i)) * f;
    angleAxis[0] = kPi;
    angleAxis[1] = axis[0], angleAxis[2] = axis[1], angleAxis[3] = axis[2];
    return 0;
}

int rotMatrixToEulerAnglesKernel(const EulerSettings* settings, const float* m, float* angles,
                                 uint8_t* anglesValid, int32_t* gimbal, uint8_t* gimbalValid)
{
    const float kLockThreshold = lockThreshold();
    float yaw = 0.0f, pitch = 0.0f, roll = 0.0f;
    // g is the tested element; middle its regular arc sine; the lock sets
    // the first outer angle and zeroes the other.
    float g = 0.0f;
    int status = 0;
    // Near the lock the cosine of the middle angle goes to zero and with it both arguments of the
    // regular atan2f calls; only a combination of the outer angles is left. The angle of the
    // leftmost factor takes all of it.
    switch (productOf(settings))
    {
    // Here g is -sin(pitch), hence the reversed signs: g near +1 means pitch = -pi/2.
    case ZYX:
        g = at(m, 2, 0);
        if (g >= kLockThreshold)
            pitch = -kHalfPi, yaw = atan2f(-at(m, 0, 1), -at(m, 0, 2)), roll = 0, status = 2;
        else if (g <= -kLockThreshold)
            pitch = kHalfPi, yaw = -atan2f(at(m, 0, 1), at(m, 0, 2)), roll = 0, status = 3;
        else
            pitch = asinf(-g), yaw = atan2f(at(m, 1, 0), at(m, 0, 0)),
            roll = atan2f(at(m, 2, 1), at(m, 2, 2));
        break;
    // In XYZ, YZX and ZXY the tested element is plus the sine of the middle angle; in ZYX, XZY and
    // YXZ it is minus the sine. The signs of the constants and of asinf follow from this.
    case XYZ:
        g = at(m, 0, 2);
        if (g >= kLockThreshold)
            pitch = kHalfPi, roll = atan2f(at(m, 1, 0), at(m, 1, 1)), yaw = 0, status = 2;
        else if (g <= -kLockThreshold)
            pitch = -kHalfPi, roll = -atan2f(at(m, 1, 0), at(m, 1, 1)), yaw = 0, status = 3;
        else
            pitch = asinf(g), yaw = atan2f(-at(m, 0, 1), at(m, 0, 0)),
            roll = atan2f(-at(m, 1, 2), at(m, 2, 2));
        break;
    case YZX:
        g = at(m, 1, 0);
        if (g >= kLockThreshold)
            yaw = kHalfPi, pitch = atan2f(at(m, 2, 1), at(m, 2, 2)), roll = 0, status = 2;
        else if (g <= -kLockThreshold)
            yaw = -kHalfPi, pitch = -atan2f(at(m, 2, 1), at(m, 2, 2)), roll = 0, status = 3;
        else
            yaw = asinf(g), pitch = atan2f(-at(m, 2, 0), at(m, 0, 0)),
            roll = atan2f(-at(m, 1, 2), at(m, 1, 1));
        break;
    case XZY:
        g = at(m, 0, 1);
        if (g >= kLockThreshold)
            yaw = -kHalfPi, roll = atan2f(-at(m, 2, 0), at(m, 2, 2)), pitch = 0, status = 2;
        else if (g <= -kLockThreshold)
            yaw = kHalfPi, roll = -atan2f(-at(m, 2, 0), at(m, 2, 2)), pitch = 0, status = 3;
        else
            yaw = asinf(-g), pitch = atan2f(at(m, 0, 2), at(m, 0, 0)),
            roll = atan2f(at(m, 2, 1), at(m, 1, 1));
        break;
    case ZXY:
        g = at(m, 2, 1);
        if (g >= kLockThreshold)
            roll = kHalfPi, yaw = atan2f(at(m, 0, 2), at(m, 0, 0)), pitch = 0, status = 2;
        else if (g <= -kLockThreshold)
            roll = -kHalfPi, yaw = -atan2f(at(m, 0, 2), at(m, 0, 0)), pitch = 0, status = 3;
        else
            roll = asinf(g), yaw = atan2f(-at(m, 0, 1), at(m, 1, 1)),
            pitch = atan2f(-at(m, 2, 0), at(m, 2, 2));
        break;
    case YXZ:
        g = at(m, 1, 2);
        if (g >= kLockThreshold)
            roll = -kHalfPi, pitch = atan2f(-at(m, 0, 1), at(m, 0, 0)), yaw = 0, status = 2;
        else if (g <= -kLockThreshold)
            roll = kHalfPi, pitch = -atan2f(-at(m, 0, 1), at(m, 0, 0)), yaw = 0, status = 3;
        else
            roll = asinf(-g), pitch = atan2f(at(m, 0, 2), at(m, 2, 2)),
            yaw = atan2f(at(m, 1, 0), at(m, 1, 1));
        break;
    }
    // From 80 degrees up to the lock at 89.5 the regular angles are kept and only flagged: g =
    // 0.99, about 82 degrees, gives 1.
    if (status == 0 && fabsf(g) >= warningThreshold())
        status = 1;
    // The same order as eulerAnglesToRotMatrixKernel reads, so the angles can be passed back with
    // the same settings.
    angles[0] = yaw;
    angles[1] = pitch;
    angles[2] = roll;
    *gimbal = status;
    *anglesValid = 1;
    *gimbalValid = 1;
    return 0;
}

int rotMatrixToQuaternionKernel(const float* m, float* quat, uint8_t* valid)
{
    const float t = at(m, 0, 0) + at(m, 1, 1) + at(m, 2, 2);
    // For a rotation the trace is 4w^2 - 1, so r is 2w and safe to divide by. The identity has t =
    // 3, r = 2 and gives (1, 0, 0, 0).
    if (t > 0.0f)
    {
        const float r = sqrtf(t + 1.0f);
        const float f = 0.5f / r;
        quat[0] = r * 0.5f;
        quat[1] = (at(m, 2, 1) - at(m, 1, 2)) * f;
        quat[2] = (at(m, 0, 2) - at(m, 2, 0)) * f;
        quat[3] = (at(m, 1, 0) - at(m, 0, 1)) * f;
        *valid = 1;
        return 0;
    }
    // With a small w the largest vector component is computed first instead, and its index is that
    // of the largest diagonal element.
    int i = at(m, 0, 0) < at(m, 1, 1) ? 1 : 0;
    if (at(m, 2, 2) > at(m, i, i))
        i = 2;
    // j and k follow i cyclically, which keeps the sign of the difference used for w right for
    // each i.
    const int j = (i + 1) % 3, k = (j + 1) % 3;
    const float e = at(m, i, i) - at(m, j, j) - at(m, k, k) + 1.0f;
    // Written as a negation so that NaN is caught too: it fails t > 0 above and ends here, with
    // quat untouched.
    if (!(e > 0.0f))
    {
        *valid = 0;
        return kUndefinedQuaternion;
    }
    const float r = sqrtf(e);
    const float f = 0.5f / r;
    // Shifts the axis indices 0 to 2 onto x, y and z, which follow w. For the diagonal -1, -1, 1,
    // e is 4 and v[2] becomes 1.
    float* v = quat + 1;
    v[i] = r * 0.5f;
    quat[0] = (at(m, k, j) - at(m, j, k)) * f;
    v[j] = (at(m, i, j) + at(m, j, i)) * f;
    v[k] = (at(m, i, k) + at(m, k, i)) * f;
    *valid = 1;
    return 0;
}
