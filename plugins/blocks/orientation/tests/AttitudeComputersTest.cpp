// The absolute and relative attitude computers of the orientation fusion
// blocks, on their edge cases.
#include "Orientation/AbsoluteAttitudeComputer.h"
#include "Orientation/RelativeAttitudeComputer.h"
#include "Orientation/RotationFunctions.h"
#include "OrientationTestConstants.h"

#include "BlockTest/MatrixCompare.h"

#include <Eigen/LU>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

using BlockTest::matrix;

namespace
{

using namespace OrientationTest;

// Wraps the array so that the cases can pass vectors as braced lists.
struct Vector
{
    double v[3];
};

// A new computer for each call keeps the cases independent of one another.
CvxMatrixXd triad(Vector v, Vector w)
{
    CvxMatrixXd out(3, 3);
    AbsoluteAttitudeComputer().computeTriad(v.v, w.v, out.data());
    return out;
}

CvxMatrixXd weighted(Vector a, Vector b, double k)
{
    CvxMatrixXd out(3, 3);
    AbsoluteAttitudeComputer().computeWeighted(a.v, b.v, out.data(), k);
    return out;
}

// With prefix set, the cases below expect reference^T m, and without it m reference^T.
CvxMatrixXd relative(const CvxMatrixXd& reference, bool prefix, const CvxMatrixXd& m)
{
    RelativeAttitudeComputer computer;
    computer.setReference(reference.data(), prefix);
    CvxMatrixXd out(3, 3);
    computer.compute(m.data(), out.data());
    return out;
}

// The axis has to be a unit vector, as (0, 0.6, 0.8) is: 0.36 + 0.64 = 1.
CvxMatrixXd axisRotation(double angle, double x, double y, double z)
{
    const double angleAxis[4] = {angle, x, y, z};
    CvxMatrixXd out(3, 3);
    axisAngleToRotationMatrix(angleAxis, out.data());
    return out;
}

TEST(AttitudeComputersTest, edgeCases)
{
    const CvxMatrixXd a = axisRotation(0.7, 0, 0.6, 0.8);
    const CvxMatrixXd b = axisRotation(-1.2, 1, 0, 0);
    // The two orders of multiplication must differ for these matrices, or the prefix and postfix
    // cases could not tell a swapped order.
    ASSERT_FALSE(BlockTest::matricesMatch(a.transpose() * b, b * a.transpose()));
    // Inverse length of (1, 2, 3), the field used in the case without gravity.
    const double s = 1 / std::sqrt(14.0);
    const struct
    {
        const char* name;
        std::function<CvxMatrixXd()> compute;
        CvxMatrixXd expected;
    } cases[] = {
        {"gravity up, field north and down",
         [] {
             // Removing the vertical part of the field leaves (0.2, 0, 0), so the rows north, west
             // and up are the coordinate axes.
             return triad({0, 0, 9.81}, {0.2, 0, -0.4});
         },
         CvxMatrixXd::Identity(3, 3)},
        {"field along gravity: no north, no west",
         [] {
             return triad({0, 0, 2}, {0, 0, 3});
         },
         matrix(3, 3, {0, 0, 0, 0, 0, 0, 0, 0, 1})},
        {"nearly along: the remainder stays unnormalised",
         [] {
             // The horizontal part of the field is about 1e-6 long, too short to be normalised, so
             // it shows up as it is in the north row and, through the cross product, in the west
             // row.
             return triad({0, 0, 2}, {1e-6, 0, 3});
         },
         matrix(3, 3, {1e-6, 0, 0, 0, 1e-6, 0, 0, 0, 1})},
        {"no gravity: only the field",
         [] {
             // With a zero up vector nothing is subtracted from the field, and the cross product
             // that gives the west row is zero.
             return triad({0, 0, 0}, {1, 2, 3});
         },
         matrix(3, 3, {s, 2 * s, 3 * s, 0, 0, 0, 0, 0, 0})},
        {"weighted 0 keeps the field's inclination",
         []
         {
             // The whole field (1, 0, 1) is normalised with its vertical part kept, hence
             // sqrt(0.5) twice.
             const CvxMatrixXd m = weighted({0, 0, 1}, {1, 0, 1}, 0);
             return CvxMatrixXd(m.row(0));
         },
         matrix(1, 3, {std::sqrt(0.5), 0, std::sqrt(0.5)})},
        {"weighted 1 makes the field horizontal",
         [] {
             return weighted({0, 0, 9.81}, {0.2, 0, -0.4}, 1);
         },
         CvxMatrixXd::Identity(3, 3)},
        {"fresh relative computer",
         [&]
         {
             // No reference is set, and the input is expected back unchanged, as with an identity
             // reference.
             RelativeAttitudeComputer computer;
             CvxMatrixXd out(3, 3);
             computer.compute(b.data(), out.data());
             return out;
         },
         b},
        {"relative to itself", [&] { return relative(a, true, a); }, CvxMatrixXd::Identity(3, 3)},
        {"relative prefix", [&] { return relative(a, true, b); }, a.transpose() * b},
        {"relative postfix", [&] { return relative(a, false, b); }, b * a.transpose()},
    };
    const BlockTest::Match match = BlockTest::within(1e-15);
    for (const auto& c : cases)
        EXPECT_TRUE(BlockTest::matricesMatch(c.expected, c.compute(), match)) << c.name;
}

TEST(AttitudeComputersTest, cosAngleNormalisesEachSideOnItsOwn)
{
    const AbsoluteAttitudeComputer computer;
    const double a[3] = {0, 0, 5}, b[3] = {0, 3, 3}, zero[3] = {0, 0, 0};
    // The dot product is 15 and the lengths are 5 and sqrt(18), which gives 0.7071.
    EXPECT_NEAR(computer.cosAngle(a, b), std::sqrt(0.5), 1e-15);
    // A zero vector has to give exactly 0, not the NaN of a division by zero.
    EXPECT_EQ(computer.cosAngle(a, zero), 0.0);
    // Below the threshold a vector keeps its length.
    const double tiny[3] = {0, 0, 1e-6};
    // Normalising both sides would give 1 for these parallel vectors; the tiny one enters with its
    // own length instead. The tolerance is a few rounding steps at 1e-6.
    EXPECT_NEAR(computer.cosAngle(a, tiny), 1e-6, 1e-21);
}

// Field and gravity at random angles: the full weight gives the triad, and
// every weight gives a rotation.
TEST(AttitudeComputersTest, weightedFrameAgreesWithTheTriad)
{
    // The fixed seed repeats the same vectors on each run.
    std::mt19937 random(207);
    std::normal_distribution<double> normal;
    const BlockTest::Match match = BlockTest::within(1e-12);
    for (int n = 0; n < 20; ++n)
    {
        const Vector a{{normal(random), normal(random), normal(random)}};
        const Vector b{{normal(random), normal(random), normal(random)}};
        SCOPED_TRACE(n);
        EXPECT_TRUE(BlockTest::matricesMatch(triad(a, b), weighted(a, b, 1), match));
        // Both ends of the weight range and one value between them.
        for (double k : {0.0, 0.3, 1.0})
        {
            const CvxMatrixXd m = weighted(a, b, k);
            EXPECT_TRUE(
                BlockTest::matricesMatch(CvxMatrixXd::Identity(3, 3), m * m.transpose(), match));
            // A reflection would also pass the orthogonality check above; a determinant of +1
            // rules it out.
            EXPECT_NEAR(m.determinant(), 1.0, 1e-12);
        }
    }
}

} // namespace
