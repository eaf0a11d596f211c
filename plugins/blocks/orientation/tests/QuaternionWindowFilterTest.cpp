// The quaternion window filter and the quaternion algebra on four doubles.
#include "Orientation/QuaternionWindowFilter.h"
#include "OrientationTestConstants.h"
#include "Quaternion/QuaternionMath.h"

#include "BlockTest/MatrixCompare.h"
#include "BlockTest/OracleTable.h"

#include <Poco/Exception.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using BlockTest::matrix;

namespace
{

using namespace OrientationTest;

// The angle of a rotation about z.
double angleAboutZ(const CvxMatrixXd& q)
{
    // The angle returned below describes the whole rotation only when the x and y parts vanish.
    // The scalar is stored first, so 1 and 2 index x and y.
    EXPECT_NEAR(q(1), 0.0, 1e-15);
    EXPECT_NEAR(q(2), 0.0, 1e-15);
    // Using both the z part and the scalar keeps the sign of the rotation and avoids the poor
    // conditioning of an arc cosine near angle 0. Doubling the arc tangent reaches a full turn
    // either way, so angles beyond half a turn are not folded back.
    return 2 * std::atan2(q(3), q(0));
}

struct Output
{
    bool filtered;
    double angle;
};

// The filter is taken by reference and keeps its window between calls, so a second call on the
// same filter carries on from the samples of the first. Several tests below rely on this to
// prepare a window and then look at the next result.
std::vector<Output> filterAboutZ(QuaternionWindowFilter& filter, const std::vector<double>& angles)
{
    std::vector<Output> outputs;
    for (double angle : angles)
    {
        CvxMatrixXd q(1, 4);
        const bool filtered = filter.filter(aboutZ(angle).data(), q.data());
        outputs.push_back({filtered, angleAboutZ(q)});
    }
    return outputs;
}

void expectOutputs(const std::vector<Output>& expected, const std::vector<Output>& actual)
{
    // The assertion leaves this helper when the lengths differ, so the loop cannot index past the
    // shorter list.
    ASSERT_EQ(expected.size(), actual.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(expected[i].filtered, actual[i].filtered) << i;
        EXPECT_NEAR(expected[i].angle, actual[i].angle, 1e-14) << i;
    }
}

TEST(QuaternionWindowFilterTest, defaultCoefficientsTakeBackPartOfAStep)
{
    // Traced with outer coefficients of 0.25: the window (0, 0.1, 0.1) has 0.1 in the middle, so
    // the output is 0.1 + 0.25 (0 - 0.1) = 0.075. On the even ramp (0, 0.1, 0.2) the two
    // deviations cancel and the last angle comes out unchanged.
    const struct
    {
        std::vector<double> angles;
        std::vector<Output> expected;
    } cases[] = {
        {{0, 0.1, 0.1, 0.1}, {{false, 0}, {false, 0.1}, {true, 0.075}, {true, 0.1}}},
        {{0, 0.1, 0.2}, {{false, 0}, {false, 0.1}, {true, 0.2}}},
    };
    for (const auto& c : cases)
    {
        QuaternionWindowFilter filter;
        expectOutputs(c.expected, filterAboutZ(filter, c.angles));
    }
}

// A step of 0.1 after step k of the window shows the weight of step k:
// 0.1 (1 + w_k), with weights (-0.2, -0.4, 0.4, 0.2).
TEST(QuaternionWindowFilterTest, fiveCoefficientsWeighTheSteps)
{
    const double c[5] = {0.2, 0.2, 0.2, 0.2, 0.2};
    const double weights[4] = {-0.2, -0.4, 0.4, 0.2};
    for (int k = 0; k < 4; ++k)
    {
        // Samples 0 to k stay at zero and the later ones are 0.1. For k = 1 the window is (0, 0,
        // 0.1, 0.1, 0.1): two samples lie 0.1 below the middle one, which gives 0.1 - 2 * 0.2 *
        // 0.1 = 0.06, or 0.1 (1 - 0.4).
        std::vector<double> angles(5, 0.0);
        for (int j = k + 1; j < 5; ++j)
            angles[j] = 0.1;
        QuaternionWindowFilter filter(5, c);
        const std::vector<Output> outputs = filterAboutZ(filter, angles);
        EXPECT_TRUE(outputs.back().filtered);
        EXPECT_NEAR(outputs.back().angle, 0.1 * (1 + weights[k]), 1e-15) << k;
    }
}

TEST(QuaternionWindowFilterTest, oneAxisOutputIsTheLastAnglePlusWeightedDeviations)
{
    // The fixed seed repeats the same walk on each run, so a failure can be reproduced. The
    // coefficients are deliberately free: they need not be symmetric, positive or sum to one for
    // the rule below to hold.
    std::mt19937 random(209);
    std::uniform_real_distribution<double> step(-0.3, 0.3);
    std::uniform_real_distribution<double> coefficient(-1.0, 1.0);
    for (unsigned n : {1u, 3u, 5u, 7u})
    {
        std::vector<double> c(n);
        for (double& value : c)
            value = coefficient(random);
        std::vector<double> angles{step(random)};
        for (int i = 1; i < 15; ++i)
            angles.push_back(angles.back() + step(random));
        QuaternionWindowFilter filter(n, c.data());
        const std::vector<Output> outputs = filterAboutZ(filter, angles);
        for (std::size_t end = 0; end < angles.size(); ++end)
        {
            SCOPED_TRACE(testing::Message() << n << " coefficients, sample " << end);
            // Until n samples have arrived the filter reports false and hands the input through.
            // With one coefficient this branch is not reached, since the first sample already
            // fills the window.
            if (end + 1 < n)
            {
                EXPECT_FALSE(outputs[end].filtered);
                EXPECT_NEAR(outputs[end].angle, angles[end], 1e-15);
                continue;
            }
            // The window covers samples first to end, and integer division makes first + n / 2 its
            // middle. The middle coefficient is multiplied by a zero deviation, so it has no
            // effect on a single axis.
            const std::size_t first = end + 1 - n;
            double expected = angles[end];
            for (std::size_t j = 0; j < n; ++j)
                expected += c[j] * (angles[first + j] - angles[first + n / 2]);
            EXPECT_TRUE(outputs[end].filtered);
            EXPECT_NEAR(outputs[end].angle, expected, 1e-13);
        }
    }
}

// Rotations about changing axes, against the same rule on rotation vectors.
TEST(QuaternionWindowFilterTest, matchesTheOracleOnAWalkAboutChangingAxes)
{
    const auto cases =
        BlockTest::readOracleTable(ORACLE_DIR "/AttitudeFunctions.table", "QuaternionWindowFilter");
    EXPECT_EQ(cases.size(), 3u);
    for (const BlockTest::OracleCase& c : cases)
    {
        SCOPED_TRACE(c.where);
        // Each case holds the coefficients, then one input quaternion per row, then one expected
        // quaternion per full window.
        const CvxMatrixXd& coefficients = *c.inputs[0];
        const CvxMatrixXd& inputs = *c.inputs[1];
        const CvxMatrixXd& expected = *c.outputs[0];
        QuaternionWindowFilter filter(static_cast<unsigned>(coefficients.size()),
                                      coefficients.data());
        // The first n - 1 samples yield no filtered result, so the expected table is shorter by
        // that many rows, and row i - fill belongs to sample i.
        const Eigen::Index fill = coefficients.size() - 1;
        ASSERT_EQ(expected.rows(), inputs.rows() - fill);
        for (Eigen::Index i = 0; i < inputs.rows(); ++i)
        {
            CvxMatrixXd q(1, 4);
            // The row's pointer is read as four consecutive doubles, which relies on CvxMatrixXd
            // storing its rows contiguously.
            const bool filtered = filter.filter(inputs.row(i).data(), q.data());
            EXPECT_EQ(filtered, i >= fill) << i;
            if (!filtered)
                continue;
            const CvxMatrixXd e = expected.row(i - fill);
            const BlockTest::Match match = BlockTest::within(1e-13);
            // A quaternion and its negative are the same rotation, so either sign is accepted.
            EXPECT_TRUE(BlockTest::matricesMatch(e, q, match) ||
                        BlockTest::matricesMatch(-e, q, match))
                << i;
        }
    }
}

TEST(QuaternionWindowFilterTest, newCoefficientsEmptyTheWindow)
{
    QuaternionWindowFilter filter;
    // Three samples fill the default window. If the new coefficients left them in place, the next
    // sample would come out filtered instead of passing through with false.
    filterAboutZ(filter, {0.3, 0.4, 0.5});
    const double c[3] = {0.25, 0.5, 0.25};
    filter.setCoefficients(3, c);
    expectOutputs({{false, 0}, {false, 0.1}, {true, 0.075}}, filterAboutZ(filter, {0, 0.1, 0.1}));
}

TEST(QuaternionWindowFilterTest, oneCoefficientOrNonePassesThroughFiltered)
{
    // A lone sample is its own middle, so its deviation is zero and the 0.7 drops out. A count of
    // zero has to behave the same way.
    const double c[1] = {0.7};
    for (unsigned n : {0u, 1u})
    {
        QuaternionWindowFilter filter(n, c);
        expectOutputs({{true, 0.3}, {true, -0.2}, {true, 1.0}},
                      filterAboutZ(filter, {0.3, -0.2, 1.0}));
    }
}

// The weight of the last step would read a coefficient past an even list.
TEST(QuaternionWindowFilterTest, refusesAnEvenCountAndStaysAsItWas)
{
    QuaternionWindowFilter filter;
    // This leaves the window one sample short of full. After the refused calls a single sample
    // then tells the outcomes apart: a cleared window would give false and 0.1 rather than true
    // and 0.075.
    filterAboutZ(filter, {0, 0.1});
    const double c[4] = {0.25, 0.25, 0.25, 0.25};
    for (unsigned n : {2u, 4u})
        BlockTest::expectFailure([&] { filter.setCoefficients(n, c); }, "Invalid argument",
                                 "The quaternion filter needs an odd number of coefficients, not " +
                                     std::to_string(n));
    // Still the default coefficients, and the window still holds two samples.
    expectOutputs({{true, 0.075}}, filterAboutZ(filter, {0.1}));
    EXPECT_THROW(QuaternionWindowFilter(4, c), Poco::InvalidArgumentException);
}

TEST(QuaternionWindowFilterTest, outputMayBeWrittenOverTheInput)
{
    QuaternionWindowFilter filter;
    for (double angle : {0.0, 0.1})
    {
        CvxMatrixXd q = aboutZ(angle);
        filter.filter(q.data(), q.data());
    }
    // The result depends on the two earlier samples, whose matrices are gone by now, so it has to
    // come from what the filter stored itself.
    CvxMatrixXd q = aboutZ(0.1);
    EXPECT_TRUE(filter.filter(q.data(), q.data()));
    EXPECT_NEAR(angleAboutZ(q), 0.075, 1e-15);
}

// A negative scalar is left out: its logarithm has no axis to carry the
// half turn, so exp gives the positive scalar (the same rotation). Close to
// it the arc cosine is ill-conditioned, hence the tolerance.
TEST(QuaternionArraysTest, expUndoesLogForAnyNonZeroQuaternion)
{
    // None of these has unit length, so the round trip must carry the norm as well as the angle
    // and axis. The list includes a pure scalar, which has no axis, a pure vector, and scalars
    // that are tiny or negative.
    const CvxMatrixXd quaternions[] = {
        matrix(1, 4, {0.3, -1.2, 0.5, 2.0}), matrix(1, 4, {-4, 0.1, 0, 0}),
        matrix(1, 4, {2.5, 0, 0, 0}),        matrix(1, 4, {-0.5, 0, 0.01, 0}),
        matrix(1, 4, {0, 0, 0, 1e-3}),       matrix(1, 4, {1e-8, 7, -7, 0.5}),
    };
    const BlockTest::Match match = BlockTest::within(1e-12);
    for (const CvxMatrixXd& q : quaternions)
    {
        CvxMatrixXd p(1, 4), back(1, 4);
        quatLog(q.data(), p.data());
        quatExp(p.data(), back.data());
        EXPECT_TRUE(BlockTest::matricesMatch(q, back, match)) << q;
        // The same through the 1x4 forms, which share the arithmetic.
        EXPECT_TRUE(BlockTest::matricesMatch(p, quatLogarithm(q))) << q;
        EXPECT_TRUE(BlockTest::matricesMatch(back, quatExponential(p))) << q;
    }
}

TEST(QuaternionArraysTest, productAndInverseMayWriteOverTheirArguments)
{
    const CvxMatrixXd a = matrix(1, 4, {0.3, -1.2, 0.5, 2.0});
    const CvxMatrixXd b = matrix(1, 4, {1, 2, -3, 0.5});
    CvxMatrixXd p = a;
    // Each component of a product needs all four components of both operands, so writing into p
    // early would spoil the later ones. The comparison uses the form that returns a new matrix.
    quatMultiply(p.data(), b.data(), p.data());
    EXPECT_TRUE(BlockTest::matricesMatch(quatProduct(a, b), p));
    quatInverse(p.data(), p.data());
    EXPECT_TRUE(BlockTest::matricesMatch(quatInverse(quatProduct(a, b)), p));
    CvxMatrixXd identity(1, 4);
    // The squared norms of a and b are 5.78 and 14.25, so an inverse that merely conjugated would
    // leave a scalar of about 82.4 here instead of 1.
    quatMultiply(p.data(), quatProduct(a, b).data(), identity.data());
    const BlockTest::Match match = BlockTest::within(1e-15);
    EXPECT_TRUE(BlockTest::matricesMatch(matrix(1, 4, {1, 0, 0, 0}), identity, match));
}

} // namespace
