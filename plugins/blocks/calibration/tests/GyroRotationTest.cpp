// Rotations from gyroscope rows, as functions and as the internal blocks.
#include "CalibrationTestSupport.h"

#include "Weft/Blocks/Calibration/GyroRotation.h"

#include "BlockTest/PassTable.h"

#include <gtest/gtest.h>

namespace
{

using namespace CalibrationTest;
using BlockTest::matrix;
using BlockTest::within;
using Weft::Blocks::integrateRotation;
using Weft::Blocks::rotationFromAngularRate;
using Weft::Blocks::unrotateSamples;

// (0, 0, pi/2) rad/s at times 0, 0.5 and 1: two eighth turns about z.
struct QuarterTurn
{
    // Each row's rate acts over the interval that ends at its own time, so rows 1 and 2 each turn
    // by pi/2 * 0.5 = pi/4 and the whole batch by pi/2.
    CvxMatrixXd gyro = matrix(3, 3, {0, 0, M_PI / 2, 0, 0, M_PI / 2, 0, 0, M_PI / 2});
    CvxMatrixXd time = matrix(3, 1, {0, 0.5, 1.0});
    CvxMatrixXd mag = matrix(3, 3, {1, 0, 0, 1, 0, 0, 1, 0, 0});
    CvxMatrixXd rz90 = matrix(3, 3, {0, -1, 0, 1, 0, 0, 0, 0, 1});
    // The same x vector turned by the angle reached at each row: 0, pi/4 and pi/2. Row 0 stays as
    // it was because no time has passed yet.
    CvxMatrixXd unrotated = matrix(3, 3, {1, 0, 0, M_SQRT1_2, M_SQRT1_2, 0, 0, 1, 0});
};

// Turns the fixed-size result into the dynamic matrix type that the expected values are held in.
CvxMatrixXd asMatrix(const Eigen::Matrix3d& r)
{
    return r;
}

TEST(GyroRotationTest, QuarterTurnAboutZ)
{
    const QuarterTurn q;
    EXPECT_TRUE(BlockTest::matricesMatch(q.rz90, asMatrix(integrateRotation(q.gyro, q.time)),
                                         within(1e-15)));
    EXPECT_TRUE(BlockTest::matricesMatch(q.unrotated, unrotateSamples(q.mag, q.gyro, q.time),
                                         within(1e-15)));
}

TEST(GyroRotationTest, SmallRatesAndTheFirstRow)
{
    // Below 1e-9 the first-order form, which is I for no rate.
    const Eigen::Matrix3d tiny = rotationFromAngularRate(Eigen::RowVector3d(5e-10, 0, 0), 2.0);
    // 5e-10 rad/s over 2 s is an angle of 1e-9. For a turn about x the first-order form puts it at
    // (2, 1) and its negative at (1, 2), and leaves the diagonal at exactly 1.
    EXPECT_TRUE(
        BlockTest::matricesMatch(matrix(3, 3, {1, 0, 0, 0, 1, -1e-9, 0, 1e-9, 1}), asMatrix(tiny)));
    EXPECT_TRUE(asMatrix(rotationFromAngularRate(Eigen::RowVector3d::Zero(), 3.0)).isIdentity(0));
    // Just above it, Rodrigues: a rotation still.
    const Eigen::Matrix3d above = rotationFromAngularRate(Eigen::RowVector3d(0, 2e-9, 0), 1e8);
    // The angle is 2e-9 * 1e8 = 0.2 rad about y. The first-order form would put 0.2 itself here,
    // while sin(0.2) is about 0.1987, so this entry tells the two forms apart.
    EXPECT_NEAR(above(0, 2), std::sin(0.2), 1e-15);

    // Row 0's rate has no interval to act over.
    const CvxMatrixXd gyro = matrix(2, 3, {100, 50, 7, 0, 0, 0});
    // The large rate stands in row 0 and the only interval, from 1 to 2, belongs to row 1 with no
    // rate. Using row 0 anywhere would turn the result away from I.
    const CvxMatrixXd time = matrix(2, 1, {1, 2});
    EXPECT_TRUE(asMatrix(integrateRotation(gyro, time)).isIdentity(0));
    EXPECT_TRUE(
        BlockTest::matricesMatch(matrix(2, 3, {1, 2, 3, 1, 2, 3}),
                                 unrotateSamples(matrix(2, 3, {1, 2, 3, 1, 2, 3}), gyro, time)));
}

TEST(GyroRotationTest, FullRotationBlock)
{
    const QuarterTurn q;
    BlockTest::BlockHarness harness(InternalPlugin);
    BlockTest::TestedBlock& block = harness.create("FilterComputeFullRotationMatrix");
    // The gyroscope waits for its time stamps.
    block.feed("inGyro", q.gyro, 7.0);
    harness.pass();
    EXPECT_TRUE(BlockTest::isNoOutput(block.output("fullRotationMatrix")));
    block.feed("inTime", q.time, 8.0);
    // Read before the pass because the rotation is stamped from the engine's clock during it. The
    // check is against this value and not against the input times 7 and 8.
    const double before = BlockTest::engineNow();
    harness.pass();
    const BlockTest::PassOutput& out = block.output("fullRotationMatrix");
    ASSERT_TRUE(out.has_value());
    EXPECT_TRUE(BlockTest::matricesMatch(q.rz90, out->value, within(1e-15)));
    EXPECT_GE(out->time, before);

    // An empty batch is I; a short one gives nothing.
    block.feed("inGyro", matrix(0, 3, {}), 9.0);
    block.feed("inTime", matrix(0, 1, {}), 9.0);
    harness.pass();
    ASSERT_TRUE(block.output("fullRotationMatrix").has_value());
    EXPECT_TRUE(block.output("fullRotationMatrix")->value.isIdentity(0));
    // Three rates against two time stamps: the row counts have to agree.
    block.feed("inGyro", q.gyro, 10.0);
    block.feed("inTime", matrix(2, 1, {0, 1}), 10.0);
    harness.pass();
    EXPECT_TRUE(BlockTest::isNoOutput(block.output("fullRotationMatrix")));
    // Here the row counts agree, but a rate of two columns has no z component.
    block.feed("inGyro", matrix(3, 2, {0, 0, 0, 0, 0, 0}), 11.0);
    block.feed("inTime", q.time, 11.0);
    harness.pass();
    EXPECT_TRUE(BlockTest::isNoOutput(block.output("fullRotationMatrix")));
}

TEST(GyroRotationTest, UnrotateBlock)
{
    const QuarterTurn q;
    BlockTest::BlockHarness harness(InternalPlugin);
    BlockTest::TestedBlock& block = harness.create("FilterUnrotateMagnetometer");
    block.feed("inMag", q.mag, 3.0);
    block.feed("inGyro", q.gyro, 4.0);
    harness.pass();
    EXPECT_TRUE(BlockTest::isNoOutput(block.output("unrotatedMagnetometer")));
    block.feed("inTime", q.time, 5.0);
    harness.pass();
    // The three inputs arrive with times 3, 4 and 5, and the output takes the time of the
    // magnetometer batch, the data it carries.
    EXPECT_TRUE(BlockTest::isOutput(block.output("unrotatedMagnetometer"), q.unrotated, 3.0,
                                    within(1e-15)));

    // Each case breaks one dimension and leaves the other two inputs as they were in the pass that
    // succeeded, so a missing output can only come from that mismatch.
    const std::vector<std::pair<std::string, std::vector<CvxMatrixXd>>> mismatched = {
        {"fewerGyroRows", {q.mag, q.gyro.topRows(2), q.time}},
        {"twoTimeColumns", {q.mag, q.gyro, matrix(3, 2, {0, 0, 0.5, 0, 1, 0})}},
        {"twoMagColumns", {q.mag.leftCols(2), q.gyro, q.time}},
    };
    for (const auto& [name, inputs] : mismatched)
    {
        SCOPED_TRACE(name);
        block.feed("inMag", inputs[0], 6.0);
        block.feed("inGyro", inputs[1], 6.0);
        block.feed("inTime", inputs[2], 6.0);
        harness.pass();
        EXPECT_TRUE(BlockTest::isNoOutput(block.output("unrotatedMagnetometer")));
    }
    // Unlike a mismatch, an empty batch is valid input: it gives an output of no rows and three
    // columns, still with the magnetometer's time.
    block.feed("inMag", matrix(0, 3, {}), 7.0);
    block.feed("inGyro", matrix(0, 3, {}), 7.0);
    block.feed("inTime", matrix(0, 1, {}), 7.0);
    harness.pass();
    EXPECT_TRUE(BlockTest::isOutput(block.output("unrotatedMagnetometer"), matrix(0, 3, {}), 7.0));
}

} // namespace
