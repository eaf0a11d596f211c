// The spherical-filtering computer's step: first update, clamping, period,
// frozen field, deviation statistics, reset and lambda.
#include "Orientation/SphericalFilteringComputer.h"

#include "BlockTest/OracleTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

// Both directions have norm 1 (0.25 + 0.75 for the field) and components below the 1.1 clamp, so
// the tests get them back unclipped.
const double ZeroVector[3] = {0, 0, 0};
const double UpVector[3] = {0, 0, 1};
const double FieldVector[3] = {0, 0.5, 0.8660254037844};

// A tolerance of 0.0 asks for equal values: +0 and -0 still match, but a NaN on either side fails
// because the difference is NaN.
void expectNear(const double* expected, const double* actual, int n, const char* name,
                double tolerance = 1e-15)
{
    for (int i = 0; i < n; ++i)
        EXPECT_NEAR(expected[i], actual[i], tolerance) << name << " " << i;
}

// Every output of two computers, coefficient by coefficient.
void expectSameOutputs(const SphericalFilteringComputer& a, const SphericalFilteringComputer& b,
                       const char* name)
{
    expectNear(a.getAttitude(), b.getAttitude(), 9, name, 0.0);
    expectNear(a.getQuaternion(), b.getQuaternion(), 4, name, 0.0);
    expectNear(a.getCutoffs(), b.getCutoffs(), 2, name, 0.0);
    expectNear(a.getHistory(), b.getHistory(), 30, name, 0.0);
    // The earth getters fill six doubles: the filtered vector in 0 to 2, the latest sample turned
    // into the earth frame in 3 to 5.
    double ea[6], eb[6];
    a.getAccEarth(ea);
    b.getAccEarth(eb);
    expectNear(ea, eb, 6, name, 0.0);
    a.getMagEarth(ea);
    b.getMagEarth(eb);
    expectNear(ea, eb, 6, name, 0.0);
}

TEST(SphericalFilteringComputerTest, FirstUpdateStartsAtTheInput)
{
    SphericalFilteringComputer computer;
    // A negative step selects the stored period and a negative lambda leaves the stored one as it
    // is. The last flag holds the filtered field when true.
    computer.update(ZeroVector, UpVector, FieldVector, -1, -1, false);
    const double identity[4] = {1, 0, 0, 0};
    expectNear(identity, computer.getQuaternion(), 4, "quaternion");
    double earth[6];
    computer.getAccEarth(earth);
    // Both halves are equal because the first update starts the filter at its input instead of
    // letting it climb from zero.
    const double accEarth[6] = {0, 0, 1, 0, 0, 1};
    expectNear(accEarth, earth, 6, "accEarth");
    // With no rotation the rate term sits at its floor: 0.1 times the default gain 0.001 gives
    // 0.0001.
    const double cutoffs[2] = {0.0001, 0.0001};
    expectNear(cutoffs, computer.getCutoffs(), 2, "cutoffs", 1e-18);
    // Read three at a time, these are the horizontal field direction y, up x field = -x, and up.
    // The attitude comes from the two vectors, so it is a quarter turn although the quaternion is
    // the identity.
    const double attitude[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    expectNear(attitude, computer.getAttitude(), 9, "attitude", 1e-12);
    // The history is five rows of six deviations, newest first, acc before field.
    const double none[30] = {};
    expectNear(none, computer.getHistory(), 30, "history");
    double rotation[9];
    computer.getGyroRotation(rotation);
    const double eye[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    expectNear(eye, rotation, 9, "gyroRotation");
}

TEST(SphericalFilteringComputerTest, InputsClampedToOnePointOne)
{
    SphericalFilteringComputer computer;
    // Each component is clamped separately, so the direction changes too: 2.0 becomes 1.1, -3.0
    // becomes -1.1 and 0.5 passes. The quaternion is still the identity, so the clamped values
    // show directly in the instantaneous half.
    const double acc[3] = {2.0, -3.0, 0.5};
    computer.update(ZeroVector, acc, FieldVector, -1, -1, false);
    double earth[6];
    computer.getAccEarth(earth);
    EXPECT_EQ(earth[3], 1.1);
    EXPECT_EQ(earth[4], -1.1);
    EXPECT_EQ(earth[5], 0.5);
}

TEST(SphericalFilteringComputerTest, NegativeStepUsesThePeriod)
{
    const double rate[3] = {0, 0, 1};
    const double tilted[3] = {0, 0.6, 0.8};
    SphericalFilteringComputer fromPeriod, fromStep;
    fromPeriod.setPeriod(0.02);
    // A period far from the explicit step makes the comparison fail if the given 0.02 were
    // ignored.
    fromStep.setPeriod(0.5);
    for (int i = 0; i < 3; ++i)
    {
        // The single tilted sample in the middle creates a deviation that the third update
        // records, so the histories compared are not just zeros.
        fromPeriod.update(rate, i == 1 ? tilted : UpVector, FieldVector, -1, -1, false);
        fromStep.update(rate, i == 1 ? tilted : UpVector, FieldVector, 0.02, -1, false);
    }
    expectSameOutputs(fromPeriod, fromStep, "period");
    // Three updates at 1 rad/s over 0.02 s turn 0.06 rad in total, hence the half angle 0.03. The
    // first update already counts in full.
    const double turned[4] = {std::cos(0.03), 0, 0, std::sin(0.03)};
    expectNear(turned, fromPeriod.getQuaternion(), 4, "quaternion", 1e-15);
}

TEST(SphericalFilteringComputerTest, HeldFieldStaysWhileGravityMoves)
{
    SphericalFilteringComputer computer;
    computer.update(ZeroVector, UpVector, FieldVector, -1, -1, false);
    double accBefore[6], magBefore[6];
    computer.getAccEarth(accBefore);
    computer.getMagEarth(magBefore);
    const double tilted[3] = {0, 0.6, 0.8};
    // This field lies along x where the first one lay along y, so the filtered x component starts
    // at 0 and any movement of it comes from this sample.
    const double otherField[3] = {0.5, 0, 0.8660254037844};
    computer.update(ZeroVector, tilted, otherField, -1, -1, true);
    double acc[6], mag[6];
    computer.getAccEarth(acc);
    computer.getMagEarth(mag);
    // Just the filtered half is compared, and exactly: holding must leave these three values
    // untouched, not merely close.
    expectNear(magBefore, mag, 3, "heldField", 0.0);
    EXPECT_GT(acc[1], 1e-7);
    // The instantaneous field still follows the sample.
    EXPECT_EQ(mag[3], 0.5);
    // Released: the field moves again.
    computer.update(ZeroVector, tilted, otherField, -1, -1, false);
    computer.getMagEarth(mag);
    EXPECT_GT(mag[0], 1e-7);
}

TEST(SphericalFilteringComputerTest, DeviationHistory)
{
    SphericalFilteringComputer computer;
    computer.update(ZeroVector, UpVector, FieldVector, -1, -1, false);
    computer.update(ZeroVector, UpVector, FieldVector, -1, -1, false);
    // No deviation: alpha 1, rate floor 0.1, the cut-off unchanged.
    const double none[30] = {};
    expectNear(none, computer.getHistory(), 30, "still");
    const double cutoffs[2] = {0.0001, 0.0001};
    expectNear(cutoffs, computer.getCutoffs(), 2, "stillCutoffs", 1e-18);

    // A jump deviates on the next update only: previous sample against the
    // output that had not followed it yet. The still second update filled
    // every row with its zero deviation.
    SphericalFilteringComputer jumping;
    const double side[3] = {1, 0, 0};
    jumping.update(ZeroVector, UpVector, FieldVector, -1, -1, false);
    jumping.update(ZeroVector, side, FieldVector, -1, -1, false);
    expectNear(none, jumping.getHistory(), 30, "noDeviationYet");
    double acc[6];
    // The output is read before the next update, which compares the previous sample with it: |1 -
    // acc[0]| on x and |0 - acc[2]| on z.
    jumping.getAccEarth(acc);
    jumping.update(ZeroVector, side, FieldVector, -1, -1, false);
    const double* history = jumping.getHistory();
    EXPECT_NEAR(history[0], 1.0 - acc[0], 1e-15);
    EXPECT_NEAR(history[2], acc[2], 1e-15);
    EXPECT_EQ(history[3], 0.0);
    // With one row at d and four at 0 the mean is d/5, which leaves the newest row 4/5 d away from
    // it.
    expectNear(none, history + 6, 24, "olderRows", 0.0);
    // Sa = (4/5 d)^2 over the axes: the acc cut-off falls below the field's.
    EXPECT_LT(jumping.getCutoffs()[0], jumping.getCutoffs()[1]);
    // The value is saved before the next update moves it one row down, from index 0 to index 6.
    // The new deviation is smaller because the output has meanwhile moved towards the sample.
    const double newest = history[0];
    jumping.update(ZeroVector, side, FieldVector, -1, -1, false);
    EXPECT_EQ(jumping.getHistory()[6], newest);
    EXPECT_LT(jumping.getHistory()[0], newest);
}

TEST(SphericalFilteringComputerTest, ResetKeepsTheCutoffsAndPeriod)
{
    SphericalFilteringComputer computer;
    const double rate[3] = {0, 0, 1};
    computer.setPeriod(0.02);
    // The rate of 1 raises the cut-offs to 0.00095, and the lambda of 0.2 replaces the default, so
    // the checks below can tell what reset restores from what it keeps.
    computer.update(rate, UpVector, FieldVector, -1, 0.2, false);
    computer.reset();
    EXPECT_EQ(computer.getLambda(), 0.7);
    const double identity[4] = {1, 0, 0, 0};
    expectNear(identity, computer.getQuaternion(), 4, "resetQuaternion", 0.0);
    // Changing the gain separates the two terms: the old cut-off carries the former gain 0.001,
    // the new contribution carries 0.002. Clearing the cut-offs in reset would lose the 0.000665
    // part of the expected 0.000725.
    computer.setFilterGain(0.002);
    computer.update(ZeroVector, UpVector, FieldVector, -1, -1, false);
    // Rate 1: 0.95 * 0.001 before; smoothed: 0.7 * 0.00095 + 0.3 * 0.1 * 0.002.
    EXPECT_NEAR(computer.getCutoffs()[0], 0.000725, 1e-17);
    computer.update(rate, UpVector, FieldVector, -1, -1, false);
    // One turn of 1 rad/s * 0.02 s = 0.01 rad has the half angle 0.005, which shows that the
    // period outlived the reset.
    const double turned[4] = {std::cos(0.005), 0, 0, std::sin(0.005)};
    expectNear(turned, computer.getQuaternion(), 4, "period", 1e-15);
}

TEST(SphericalFilteringComputerTest, LambdaIsOnlyStored)
{
    const double rate[3] = {0.3, -0.2, 1};
    const double tilted[3] = {0, 0.6, 0.8};
    // 1.5 lies outside a weight's usual range, and a NaN would spread into any output computed
    // from it, where the zero tolerance would catch it.
    const double lambdas[] = {0.2, 1.5, std::numeric_limits<double>::quiet_NaN()};
    for (double lambda : lambdas)
    {
        SphericalFilteringComputer stored, unchanged;
        for (int i = 0; i < 4; ++i)
        {
            // Lambda is given on the second update alone. The -1 on the later ones keeps it
            // stored, so two more updates run with it in place.
            stored.update(rate, i % 2 ? tilted : UpVector, FieldVector, -1, i == 1 ? lambda : -1,
                          false);
            unchanged.update(rate, i % 2 ? tilted : UpVector, FieldVector, -1, -1, false);
        }
        expectSameOutputs(stored, unchanged, "lambda");
        EXPECT_EQ(unchanged.getLambda(), 0.7);
        // NaN differs from itself, so an equality check could not confirm it.
        if (std::isnan(lambda))
            EXPECT_TRUE(std::isnan(stored.getLambda()));
        else
            EXPECT_EQ(stored.getLambda(), lambda);
    }
}

// The model of make_spherical_table.py, step by step on 300 kit samples.
TEST(SphericalFilteringComputerTest, FollowsTheModelOnTheKit)
{
    const auto steps = BlockTest::readOracleTable(ORACLE_DIR "/SphericalFiltering.table");
    // The exact count stops a short or empty table from passing without having compared anything.
    ASSERT_EQ(steps.size(), 300u);
    SphericalFilteringComputer computer;
    // One computer runs through all the rows, each continuing from the state the previous one
    // left, so the table order matters.
    for (const BlockTest::OracleCase& step : steps)
    {
        computer.update(step.inputs[0]->data(), step.inputs[1]->data(), step.inputs[2]->data(), -1,
                        -1, false);
        double rotation[9], acc[6], mag[6];
        computer.getGyroRotation(rotation);
        computer.getAccEarth(acc);
        computer.getMagEarth(mag);
        // The order of these pointers must match the order of the table's outputs, since both are
        // indexed by k.
        const double* actual[] = {computer.getAttitude(), rotation, acc, mag, computer.getCutoffs(),
                                  computer.getHistory()};
        for (int k = 0; k < 6; ++k)
        {
            const CvxMatrixXd& expected = *step.outputs[k];
            // The assertion ends the test at the first mismatch, because an error in the filter
            // state would carry into the steps that follow.
            for (Eigen::Index i = 0; i < expected.size(); ++i)
                ASSERT_NEAR(expected.data()[i], actual[k][i], 1e-10)
                    << step.where << " output " << k << " element " << i;
        }
    }
}

} // namespace
