// The rotation functions of the orientation fusion blocks against scipy's
// rotations, and their edge cases.
#include "Orientation/RotationFunctions.h"
#include "OrientationTestConstants.h"

#include "BlockTest/MatrixCompare.h"
#include "BlockTest/OracleTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using BlockTest::matrix;

namespace
{

using namespace OrientationTest;

// Returns the cases of one type from the shared table. An empty result is reported as a failure
// here, because the callers' loops would otherwise run no checks and pass.
std::vector<BlockTest::OracleCase> casesOf(const std::string& type)
{
    auto cases = BlockTest::readOracleTable(ORACLE_DIR "/AttitudeFunctions.table", type);
    EXPECT_FALSE(cases.empty()) << type;
    return cases;
}

TEST(RotationFunctionsTest, eulerProductsMatchTheOracleForEverySequenceAndFlag)
{
    const auto cases = casesOf("eulerToRotationMatrix");
    EXPECT_EQ(cases.size(), 24u);
    for (const BlockTest::OracleCase& c : cases)
    {
        SCOPED_TRACE(c.where);
        // The number is parsed from the front of the name and parsing stops at the first character
        // that is not a digit. The flag is true when the name contains "true" anywhere.
        const unsigned sequence = std::stoul(c.name);
        const bool flag = c.name.find("true") != std::string::npos;
        CvxMatrixXd out(3, 3);
        eulerToRotationMatrix(sequence, c.inputs[0]->data(), out.data(), flag);
        EXPECT_TRUE(BlockTest::matricesMatch(*c.outputs[0], out, BlockTest::within(1e-14)));
    }
}

TEST(RotationFunctionsTest, eulerSequencesPastTheSixWriteNothing)
{
    const double angles[3] = {0.1, 0.2, 0.3};
    for (unsigned sequence : {6u, 7u, 1000u})
    {
        // The filler value shows any write: both settings of the flag are tried on the same
        // matrix, and every element must still be 42 afterwards.
        CvxMatrixXd out = CvxMatrixXd::Constant(3, 3, 42.0);
        eulerToRotationMatrix(sequence, angles, out.data(), true);
        eulerToRotationMatrix(sequence, angles, out.data(), false);
        EXPECT_TRUE(BlockTest::matricesMatch(CvxMatrixXd::Constant(3, 3, 42.0), out)) << sequence;
    }
}

TEST(RotationFunctionsTest, axisAngleMatchesTheRotationVector)
{
    for (const BlockTest::OracleCase& c : casesOf("axisAngleToRotationMatrix"))
    {
        SCOPED_TRACE(c.where);
        CvxMatrixXd out(3, 3);
        axisAngleToRotationMatrix(c.inputs[0]->data(), out.data());
        EXPECT_TRUE(BlockTest::matricesMatch(*c.outputs[0], out, BlockTest::within(1e-14)));
    }
}

TEST(RotationFunctionsTest, matrixToQuaternionTakesEachBranchWithItsSign)
{
    const auto cases = casesOf("rotationMatrixToQuaternion");
    EXPECT_EQ(cases.size(), 7u);
    for (const BlockTest::OracleCase& c : cases)
    {
        SCOPED_TRACE(c.where);
        CvxMatrixXd q(1, 4);
        // The result is compared with one sign only, unlike in a comparison of rotations, so a
        // branch that returned the negated quaternion would fail here.
        EXPECT_TRUE(rotationMatrixToQuaternion(c.inputs[0]->data(), q.data()));
        EXPECT_TRUE(BlockTest::matricesMatch(*c.outputs[0], q, BlockTest::within(1e-14)));
    }
    const CvxMatrixXd identity = CvxMatrixXd::Identity(3, 3);
    CvxMatrixXd q(1, 4);
    ASSERT_TRUE(rotationMatrixToQuaternion(identity.data(), q.data()));
    EXPECT_TRUE(BlockTest::matricesMatch(matrix(1, 4, {1, 0, 0, 0}), q));
}

// For a finite matrix whose trace is not positive the radicand is at least
// 1, so only NaN reaches the refusal.
TEST(RotationFunctionsTest, matrixToQuaternionRefusesANaNRadicandAndLeavesQAlone)
{
    // The trace is NaN in all three matrices. The last two have a single NaN, at opposite ends of
    // the diagonal, so the refusal cannot depend on which diagonal element is bad.
    const CvxMatrixXd matrices[] = {
        CvxMatrixXd::Constant(3, 3, NaN),
        matrix(3, 3, {NaN, 0, 0, 0, -1, 0, 0, 0, -1}),
        matrix(3, 3, {-1, 0, 0, 0, -1, 0, 0, 0, NaN}),
    };
    for (const CvxMatrixXd& m : matrices)
    {
        // Distinct starting values reveal a partial write as well as a full one.
        double q[4] = {5, 6, 7, 8};
        EXPECT_FALSE(rotationMatrixToQuaternion(m.data(), q)) << m;
        EXPECT_EQ(std::vector<double>(q, q + 4), (std::vector<double>{5, 6, 7, 8}));
    }
}

TEST(RotationFunctionsTest, wrapAngleNearBringsTheAngleWithinHalfATurn)
{
    // The range is half open, from reference - Pi up to but excluding reference + Pi, so Pi near 0
    // becomes -Pi while -Pi stays. For 0.5 near 100, sixteen turns give about 101.03, within Pi of
    // the reference; fifteen would give 94.75, which is 5.25 away.
    const struct
    {
        double angle;
        double reference;
        double expected;
    } cases[] = {
        {Pi, 0, -Pi},
        {-Pi, 0, -Pi},
        {3 * Pi / 2, 0, -Pi / 2},
        {0.5, 0, 0.5},
        {-7.0, 0, -7.0 + 2 * Pi},
        {0.5, 100, 0.5 + 16 * 2 * Pi},
        {100, 100, 100},
        {Pi, Pi, Pi},
    };
    for (const auto& c : cases)
    {
        const double wrapped = wrapAngleNear(c.angle, c.reference);
        EXPECT_NEAR(wrapped, c.expected, 1e-12) << c.angle << " near " << c.reference;
        // The lower end belongs to the range and gets a little slack for rounding, while the upper
        // end is excluded and is checked strictly.
        EXPECT_GE(wrapped, c.reference - Pi - 1e-12);
        EXPECT_LT(wrapped, c.reference + Pi);
    }
}

TEST(RotationFunctionsTest, inclinationOfAnAcceleration)
{
    // The expected values follow pitch = atan2(-x, sqrt(y^2 + z^2)) and roll = atan2(y, z). With
    // the acceleration along x both arguments of the roll are zero, and the expected roll is 0.
    const struct
    {
        double a[3];
        double pitch;
        double roll;
    } cases[] = {
        {{0, 0, 9.81}, 0, 0},
        {{9.81, 0, 0}, -Pi / 2, 0},
        {{0, 1, 1}, 0, Pi / 4},
        {{-1, 0, 1}, Pi / 4, 0},
    };
    for (const auto& c : cases)
    {
        // Starting from NaN makes the comparisons fail if either result is left unwritten.
        double pitch = NaN, roll = NaN;
        EXPECT_TRUE(inclinationFromAcceleration(c.a, &pitch, &roll));
        EXPECT_NEAR(pitch, c.pitch, 1e-15) << c.a[0] << " " << c.a[1] << " " << c.a[2];
        EXPECT_NEAR(roll, c.roll, 1e-15) << c.a[0] << " " << c.a[1] << " " << c.a[2];
    }
}

TEST(RotationFunctionsTest, multiplyMayWriteIntoAnOperand)
{
    // Neither matrix is symmetric and the two do not commute, so swapped operands would show. The
    // output is laid first over the left operand and then over the right, since each could be
    // overwritten before it is fully read.
    const CvxMatrixXd a = matrix(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 10});
    const CvxMatrixXd b = matrix(3, 3, {0, -1, 0, 1, 0, 0, 0, 0, 1});
    CvxMatrixXd p = a;
    multiply3x3(p.data(), b.data(), p.data());
    EXPECT_TRUE(BlockTest::matricesMatch(a * b, p));
    p = b;
    multiply3x3(a.data(), p.data(), p.data());
    EXPECT_TRUE(BlockTest::matricesMatch(a * b, p));
}

} // namespace
