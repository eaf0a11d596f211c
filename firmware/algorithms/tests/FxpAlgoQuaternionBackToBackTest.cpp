// The fixed-point quaternion functions against the desktop's double-precision
// quaternion algebra on the same seeded unit quaternions and vectors,
// quantised to Q30 on the way in and scaled back on the way out.
#include "Quaternion/QuaternionMath.h"
#include "math_utils_fxp.h"
#include "vltn_quaternion_fxp.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>

namespace
{

// 1.0 in Q30, that is 2^30. An int32_t at this scale holds values from -2 up to, but not
// including, 2.
constexpr double one = 1073741824.0;
// The value of one least significant bit, about 9.3e-10. The tolerances written as 8 * unit or 16
// * unit count such steps.
constexpr double unit = 1.0 / one;
constexpr int samples = 400;

int32_t toQ30(double value)
{
    // Rounds to the nearest step, so the error is at most half a unit. The value must lie inside
    // the Q30 range: 2.0 would become 2^31, which an int32_t cannot hold.
    return static_cast<int32_t>(std::lround(value * one));
}

double fromQ30(int32_t value)
{
    // Exact, since a double holds any int32_t and the divisor is a power of two.
    return value / one;
}

class FxpAlgoBackToBack : public testing::Test
{
protected:
    // A random unit quaternion, quantised; fixed holds the words, real the
    // doubles they stand for.
    void nextQuaternion(int32_t fixed[4], double real[4])
    {
        // Four independent normal draws, divided by their length, favour no direction, so the
        // rotations are spread evenly. All four must be drawn before the division because it needs
        // the complete sum of squares.
        double q[4];
        double norm = 0;
        for (double& v : q)
        {
            v = _normal(_random);
            norm += v * v;
        }
        for (int i = 0; i < 4; ++i)
        {
            fixed[i] = toQ30(q[i] / std::sqrt(norm));
            // Read back from the quantised word rather than taken from q, so both implementations
            // get the same input and its rounding does not count against the tolerance.
            real[i] = fromQ30(fixed[i]);
        }
    }

    void nextVector(int32_t fixed[3], double real[3], double range)
    {
        // The range bounds each component, not the length: with 1.0 a vector can be up to 1.73
        // long, and a rotation can turn all of that onto one axis, still below the Q30 limit of 2.
        std::uniform_real_distribution<double> component(-range, range);
        for (int i = 0; i < 3; ++i)
        {
            fixed[i] = toQ30(component(_random));
            real[i] = fromQ30(fixed[i]);
        }
    }

    // GoogleTest builds a new fixture for each test, so each one starts again from this seed,
    // whichever tests ran before it.
    std::mt19937 _random{27102};
    std::normal_distribution<double> _normal;
};

// The desktop's rotations: q (0, v) q^-1 and q^-1 (0, v) q.
void rotateBodyToInertial(const double q[4], const double v[3], double out[3])
{
    // The scalar part comes first, hence the leading zero here and the r[i + 1] when the vector is
    // read back.
    const double pure[4] = {0, v[0], v[1], v[2]};
    double inverse[4], p[4], r[4];
    quatInverse(q, inverse);
    quatMultiply(q, pure, p);
    quatMultiply(p, inverse, r);
    for (int i = 0; i < 3; ++i)
        out[i] = r[i + 1];
}

void rotateInertialToBody(const double q[4], const double v[3], double out[3])
{
    double inverse[4];
    quatInverse(q, inverse);
    // Inverting twice gives q again, so passing the inverse turns q v q^-1 into q^-1 v q.
    rotateBodyToInertial(inverse, v, out);
}

TEST_F(FxpAlgoBackToBack, hamiltonProductWithinEightUnits)
{
    for (int n = 0; n < samples; ++n)
    {
        int32_t a[4], b[4], c[4];
        double ra[4], rb[4], rc[4];
        nextQuaternion(a, ra);
        nextQuaternion(b, rb);
        vltn_math_quat_mult_fxp(a, b, c);
        quatMultiply(ra, rb, rc);
        for (int i = 0; i < 4; ++i)
            ASSERT_NEAR(rc[i], fromQ30(c[i]), 8 * unit) << "sample " << n << " component " << i;
    }
}

TEST_F(FxpAlgoBackToBack, rotationsWithinSixteenUnits)
{
    for (int n = 0; n < samples; ++n)
    {
        int32_t q[4], v[3], toInertial[3], toBody[3];
        double rq[4], rv[3], wantInertial[3], wantBody[3];
        nextQuaternion(q, rq);
        nextVector(v, rv, 1.0);
        vltn_math_quat_rotate_BtoI_fxp(q, v, toInertial);
        // Takes the original v, not toInertial: the two directions are checked separately, so
        // errors cannot cancel as they could in a round trip.
        vltn_math_quat_rotate_ItoB_fxp(q, v, toBody);
        rotateBodyToInertial(rq, rv, wantInertial);
        rotateInertialToBody(rq, rv, wantBody);
        for (int i = 0; i < 3; ++i)
        {
            ASSERT_NEAR(wantInertial[i], fromQ30(toInertial[i]), 16 * unit) << "sample " << n;
            ASSERT_NEAR(wantBody[i], fromQ30(toBody[i]), 16 * unit) << "sample " << n;
        }
    }
}

// Column c of the inertial-to-body matrix is the body image of axis c.
std::array<double, 9> rotationMatrix(const double q[4])
{
    std::array<double, 9> r{};
    for (int c = 0; c < 3; ++c)
    {
        // The unit vector along axis c. Its image fills column c of a row-major matrix: for c = 1,
        // row 2 lands in entry 7.
        const double axis[3] = {c == 0 ? 1.0 : 0.0, c == 1 ? 1.0 : 0.0, c == 2 ? 1.0 : 0.0};
        double image[3];
        rotateInertialToBody(q, axis, image);
        for (int row = 0; row < 3; ++row)
            r[3 * row + c] = image[row];
    }
    return r;
}

TEST_F(FxpAlgoBackToBack, rotationMatrixWithinSixteenUnits)
{
    for (int n = 0; n < samples; ++n)
    {
        int32_t q[4], r[9];
        double rq[4];
        nextQuaternion(q, rq);
        // Entries are compared one by one, so a transposed result, which is the opposite rotation,
        // would fail as well.
        vlt_quaternion_to_rotation_R_ItoB(q, r);
        const std::array<double, 9> want = rotationMatrix(rq);
        for (int i = 0; i < 9; ++i)
            ASSERT_NEAR(want[i], fromQ30(r[i]), 16 * unit) << "sample " << n << " entry " << i;
    }
}

TEST_F(FxpAlgoBackToBack, matrixToQuaternionWithin5e5)
{
    for (int n = 0; n < samples; ++n)
    {
        int32_t q[4], r[9], back[4];
        double rq[4];
        nextQuaternion(q, rq);
        // Built by the double-precision side, so an error in the fixed-point matrix function
        // cannot reach this test.
        const std::array<double, 9> matrix = rotationMatrix(rq);
        for (int i = 0; i < 9; ++i)
            r[i] = toQ30(matrix[i]);
        vltn_math_matrix_to_quat_fxp(r, back);
        // q and -q are one rotation.
        const double sign = rq[0] < 0 ? -1.0 : 1.0;
        // Each side is flipped by the sign of its own scalar part, so -0.5 in rq[0] and 0.5 in
        // back[0] both compare as 0.5, with the other components flipped to match.
        const double backSign = back[0] < 0 ? -1.0 : 1.0;
        // 5e-5 is about 53,700 units, far wider than the bounds of the product and rotation tests.
        for (int i = 0; i < 4; ++i)
            ASSERT_NEAR(sign * rq[i], backSign * fromQ30(back[i]), 5e-5) << "sample " << n;
    }
}

TEST_F(FxpAlgoBackToBack, vectorNormalisationsWithin5e5)
{
    for (int n = 0; n < samples; ++n)
    {
        int32_t v[3], u[3], halved[3];
        double rv[3];
        nextVector(v, rv, 0.8);
        const double length = std::sqrt(rv[0] * rv[0] + rv[1] * rv[1] + rv[2] * rv[2]);
        // Keeps the reference away from a division by a length near zero. Such a sample is
        // skipped, so short and zero vectors are not covered here.
        if (length < 1e-3)
            continue;
        // Both functions get the same v and write to separate arrays, so each is held to the same
        // reference on its own.
        vltn_normalize_vector_q30(v, u);
        vlt_vector3_normalize_Q30(v, halved);
        for (int i = 0; i < 3; ++i)
        {
            ASSERT_NEAR(rv[i] / length, fromQ30(u[i]), 5e-5) << "sample " << n;
            ASSERT_NEAR(rv[i] / length, fromQ30(halved[i]), 5e-5) << "sample " << n;
        }
    }
}

} // namespace
