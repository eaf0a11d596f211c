// The geometric computers and the flip detector, called directly, against
// the tables of make_geometry_tables.py and the documented edge cases.
#include "BlockTest/MatrixCompare.h"
#include "BlockTest/OracleTable.h"
#include "OrientationTestConstants.h"

#include "Orientation/AngleDGComputer.h"
#include "Orientation/ChangeOfBasisComputer.h"
#include "Orientation/ConstPlaneComputer.h"
#include "Orientation/FlipDetector.h"
#include "Weft/Blocks/MatrixArithmetic.h"

#include <gtest/gtest.h>

#include <Eigen/Geometry>

#include <cmath>
#include <random>

namespace
{

using namespace OrientationTest;

using BlockTest::matrix;

const std::string Table = ORACLE_DIR "/GeometricComputers.table";
const Eigen::Vector3d AccReference(0, 0, 1);
// The length is about 0.99998 and not exactly 1, which is why the tests normalize this field after
// turning it.
const Eigen::Vector3d MagReference(0.5, 0, 0.866);

using RowMatrix3 = Eigen::Matrix<double, 3, 3, Eigen::RowMajor>;

// The computer writes nine doubles through a bare pointer. The row-major type makes them land as
// rows, where Eigen's default storage would give the transpose.
RowMatrix3 fit(const AngleDGComputer& computer, const Eigen::Vector3d& acc,
               const Eigen::Vector3d& mag)
{
    RowMatrix3 out;
    computer.compute(acc.data(), mag.data(), out.data());
    return out;
}

// The rightmost factor acts first: roll about x, then pitch about y, then yaw about z.
RowMatrix3 eulerZYX(double yaw, double pitch, double roll)
{
    return (Eigen::AngleAxisd(yaw, Eigen::Vector3d::UnitZ()) *
            Eigen::AngleAxisd(pitch, Eigen::Vector3d::UnitY()) *
            Eigen::AngleAxisd(roll, Eigen::Vector3d::UnitX()))
        .toRotationMatrix();
}

// The product is the turn that leads from a to b, and its angle has no sign: 0 for equal attitudes
// and at most Pi.
double angleBetween(const RowMatrix3& a, const RowMatrix3& b)
{
    return Eigen::AngleAxisd(Eigen::Matrix3d(a.transpose() * b)).angle();
}

// Each table row holds the acceleration, the field, three flags for the free angles in the order
// yaw, pitch, roll, and optionally two weights.
TEST(AngleDGComputerTest, FollowsTheModelOfTheDescent)
{
    const auto cases = BlockTest::readOracleTable(Table, "AngleDGComputer");
    // An empty or shortened table would otherwise let the loop pass without testing much.
    ASSERT_EQ(cases.size(), 10u);
    for (const BlockTest::OracleCase& c : cases)
    {
        // Built anew for each row, so that flags and weights from one row cannot leak into the
        // next.
        AngleDGComputer computer;
        const CvxMatrixXd& flags = *c.inputs[2];
        computer.setFreeAngles(flags(0, 0) != 0, flags(0, 1) != 0, flags(0, 2) != 0);
        // Rows without weights run on the computer's own defaults.
        if (c.inputs[3])
            computer.setWeights((*c.inputs[3])(0, 0), (*c.inputs[3])(0, 1));
        RowMatrix3 out;
        computer.compute(c.inputs[0]->data(), c.inputs[1]->data(), out.data());
        EXPECT_TRUE(BlockTest::matricesMatch(*c.outputs[0], out, BlockTest::within(1e-6)))
            << c.where;
    }
}

// Measurements are made from a known attitude and the fit has to find it again. Yaw and roll cover
// the whole circle while pitch stays within 60 degrees, away from the 90 degrees where yaw and
// roll turn about the same axis. One computer serves all 50 fits, so an earlier fit must not spoil
// a later one.
TEST(AngleDGComputerTest, FindsTheAttitudeOfExactTriads)
{
    std::mt19937 random(13);
    std::uniform_real_distribution<double> turn(-Pi, Pi), tilt(-Pi / 3, Pi / 3);
    AngleDGComputer computer;
    for (int i = 0; i < 50; ++i)
    {
        const RowMatrix3 truth = eulerZYX(turn(random), tilt(random), turn(random));
        // The attitude maps sensor to reference, so its transpose gives what the sensor would
        // measure of each reference direction.
        const RowMatrix3 found = fit(computer, truth.transpose() * AccReference,
                                     (truth.transpose() * MagReference).normalized());
        // One degree is the margin because an iterative descent ends near the minimum and not
        // exactly on it.
        EXPECT_LT(angleBetween(truth, found), Pi / 180) << i;
    }
}

TEST(AngleDGComputerTest, EdgeCases)
{
    AngleDGComputer computer;
    EXPECT_TRUE(BlockTest::matricesMatch(Eigen::MatrixXd::Identity(3, 3),
                                         fit(computer, AccReference, MagReference)));

    AngleDGComputer yawOnly;
    // A pure yaw matrix has (0, 0, 1) as its third column. The truths drawn below are tilted as
    // well, so these entries show that pitch and roll stay at zero even when the measurements ask
    // for them.
    yawOnly.setFreeAngles(true, false, false);
    std::mt19937 random(5);
    std::uniform_real_distribution<double> turn(-Pi, Pi);
    for (int i = 0; i < 10; ++i)
    {
        const RowMatrix3 truth = eulerZYX(turn(random), turn(random), turn(random));
        const RowMatrix3 found = fit(yawOnly, truth.transpose() * AccReference,
                                     (truth.transpose() * MagReference).normalized());
        EXPECT_DOUBLE_EQ(found(2, 2), 1.0) << i;
        EXPECT_DOUBLE_EQ(found(0, 2), 0.0) << i;
        EXPECT_DOUBLE_EQ(found(1, 2), 0.0) << i;
    }

    AngleDGComputer held;
    // With nothing free to adjust, the fit stays at the identity even for measurements far from
    // the references.
    held.setFreeAngles(false, false, false);
    EXPECT_TRUE(
        BlockTest::matricesMatch(Eigen::MatrixXd::Identity(3, 3), fit(held, {1, 0, 0}, {0, 1, 0})));
}

TEST(TryInvertMatrixTest, MatchesNumpyOnRegularMatrices)
{
    for (const BlockTest::OracleCase& c : BlockTest::readOracleTable(Table, "tryInvertMatrix"))
    {
        CvxMatrixXd out;
        // An assertion, because the output is worth comparing only when the inversion reports
        // success.
        ASSERT_TRUE(Weft::Blocks::tryInvertMatrix(*c.inputs[0], out)) << c.where;
        EXPECT_TRUE(BlockTest::matricesMatch(*c.outputs[0], out, BlockTest::within(1e-12)))
            << c.where;
    }
}

// The transform is the inverse of the basis times x times the basis. The steps share one computer
// on purpose: each depends on what the previous call left stored.
TEST(ChangeOfBasisComputerTest, TransformsIntoTheStoredBasis)
{
    const CvxMatrixXd x = matrix(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 10});
    const CvxMatrixXd rz90 = matrix(3, 3, {0, -1, 0, 1, 0, 0, 0, 0, 1});
    const CvxMatrixXd scale = matrix(3, 3, {2, 0, 0, 0, 4, 0, 0, 0, 1});
    const CvxMatrixXd equalRows = matrix(3, 3, {1, 2, 3, 1, 2, 3, 0, 0, 1});

    ChangeOfBasisComputer computer;
    // The basis starts as the identity, so x comes back unchanged.
    EXPECT_TRUE(BlockTest::matricesMatch(x, computer.transform(x)));

    computer.setOrthonormalBasis(rz90);
    EXPECT_TRUE(BlockTest::matricesMatch(rz90.transpose() * x * rz90, computer.transform(x)));

    // With the scale (2, 4, 1) the entry 2 in row 0, column 1 becomes 2 / 2 * 4 = 4.
    EXPECT_TRUE(computer.setBasis(scale));
    EXPECT_TRUE(BlockTest::matricesMatch(scale.inverse() * x * scale, computer.transform(x),
                                         BlockTest::within(1e-15)));

    // A singular basis is stored; the inverse stays the previous one.
    EXPECT_FALSE(computer.setBasis(equalRows));
    EXPECT_TRUE(BlockTest::matricesMatch(scale.inverse(), computer.getInverse()));
    EXPECT_TRUE(BlockTest::matricesMatch(equalRows, computer.getBasis()));

    // A basis that is not square is refused too, and transform then throws instead of falling back
    // on the last usable basis.
    EXPECT_FALSE(computer.setBasis(matrix(2, 3, {1, 0, 0, 0, 1, 0})));
    EXPECT_THROW(computer.transform(x), Poco::InvalidArgumentException);
}

TEST(ConstPlaneComputerTest, SignedAngleInThePlane)
{
    const double z[3] = {0, 0, 1}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    ConstPlaneComputer computer;
    // The initial plane is the one normal to x, measured from y.
    EXPECT_DOUBLE_EQ(computer.angle(y), 0.0);
    // Seen along the normal x, z lies a quarter turn counterclockwise from y, yet the angle is
    // negative: a counterclockwise turn of the direction counts as minus.
    EXPECT_DOUBLE_EQ(computer.angle(z), -Pi / 2);

    computer.setPlane(z, x);
    // Directions are projected onto the plane first, and their length does not matter. For (2, 2,
    // 5) the projection is (2, 2, 0), 45 degrees counterclockwise from x, hence -Pi / 4.
    const struct
    {
        const char* name;
        double v[3];
        double angle;
    } cases[] = {
        {"zeroDirection", {1, 0, 0}, 0.0},
        {"quarterTurn", {0, 1, 0}, -Pi / 2},
        {"backwards", {0, -1, 0}, Pi / 2},
        {"heightIgnored", {2, 2, 5}, -Pi / 4},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(computer.angle(c.v), c.angle, 1e-15) << c.name;
    // A direction along the normal projects to nothing and has no angle. The result is NaN, so
    // callers have to test for it.
    EXPECT_TRUE(std::isnan(computer.angle(z)));

    // A reference with a height: stored, and the zero direction its projection.
    const double raised[3] = {0, 3, 4};
    // The normal stays z. The reference (0, 3, 4) splits into the height 4 and the projection (0,
    // 3, 0), so y becomes the zero direction and x lies a quarter turn clockwise from it, at +Pi /
    // 2.
    computer.resetReference(raised);
    EXPECT_DOUBLE_EQ(computer.getReferenceHeight(), 4.0);
    EXPECT_NEAR(computer.angle(y), 0.0, 1e-15);
    EXPECT_NEAR(computer.angle(x), Pi / 2, 1e-15);
}

// Table values are doubles. The cast drops the fraction and is defined only for values that fit 16
// bits.
std::int16_t asInt16(double v)
{
    return static_cast<std::int16_t>(v);
}

TEST(FlipDetectorTest, FollowsTheFixedPointModel)
{
    const auto cases = BlockTest::readOracleTable(Table, "flipDetectionUpdate");
    ASSERT_EQ(cases.size(), 9u);
    for (const BlockTest::OracleCase& c : cases)
    {
        FlipDetectorState state;
        // The detector keeps its history in the state, so each sequence begins with a reset and
        // its samples must be fed in order.
        flipDetectionReset(state);
        const CvxMatrixXd& triads = *c.inputs[0];
        const CvxMatrixXd& expected = *c.outputs[0];
        for (Eigen::Index i = 0; i < triads.rows(); ++i)
        {
            const std::int16_t t[3] = {asInt16(triads(i, 0)), asInt16(triads(i, 1)),
                                       asInt16(triads(i, 2))};
            const bool flipped = flipDetectionUpdate(state, t);
            // The flag is compared together with the internal counters and filter values, so a
            // deviation shows at the sample where it begins and not only once the flag goes wrong.
            // The assertion stops there because later samples build on the same state.
            const CvxMatrixXd got =
                matrix(1, 6,
                       {flipped ? 1.0 : 0.0, double(state.s0), double(state.staticCount),
                        double(state.movingCounter), double(state.ly), double(state.lz)});
            ASSERT_TRUE(BlockTest::matricesMatch(expected.row(i), got))
                << c.where << " sample " << i + 1;
        }
    }
}

TEST(FlipDetectorTest, NormFilterFollowsTheFixedPointModel)
{
    for (const BlockTest::OracleCase& c : BlockTest::readOracleTable(Table, "flipNormFilter"))
    {
        // The filter's memory lives with the caller. Both values are updated by the call and must
        // be handed back unchanged for the next step.
        std::int16_t s0 = 0, s1 = 0;
        for (Eigen::Index i = 0; i < c.inputs[0]->rows(); ++i)
        {
            const auto x = static_cast<std::uint16_t>((*c.inputs[0])(i, 0));
            const double v = flipNormFilter(x, s0, s1);
            ASSERT_TRUE(BlockTest::matricesMatch(c.outputs[0]->row(i),
                                                 matrix(1, 3, {v, double(s0), double(s1)})))
                << c.where << " step " << i + 1;
        }
    }
}

TEST(FlipDetectorTest, StatedTurnsAndSaturation)
{
    const std::int16_t up[3] = {0, 0, 64}, down[3] = {0, 0, -64}, hard[3] = {0, 0, -100};
    // Both sequences turn gravity over, but down keeps the length 64 of up while hard raises it to
    // 100. The first is reported at its 4th sample, the second at its 14th.
    const struct
    {
        const char* name;
        const std::int16_t* after;
        int firstFlipped;
    } turns[] = {{"staticMode", down, 4}, {"movingMode", hard, 14}};
    for (const auto& c : turns)
    {
        FlipDetectorState state;
        flipDetectionReset(state);
        // Settles the detector the right way up, and checks that a steady position is never
        // reported as flipped.
        for (int i = 0; i < 20; ++i)
            ASSERT_FALSE(flipDetectionUpdate(state, up)) << c.name;
        // Comparing in both directions fixes the exact sample: for down, samples 1 to 3 must be
        // false and 4 to 30 true, so the report may come neither early nor late, nor drop out
        // again.
        for (int i = 1; i <= 30; ++i)
            ASSERT_EQ(flipDetectionUpdate(state, c.after), i >= c.firstFlipped)
                << c.name << " sample " << i;
    }

    FlipDetectorState fresh;
    EXPECT_FALSE(fresh.needsInit);
    // After a reset there is no earlier position to outweigh, so a first sample that is upside
    // down is reported at once, without the delay seen above.
    flipDetectionReset(fresh);
    EXPECT_TRUE(flipDetectionUpdate(fresh, down));

    // Values beyond the 8-bit range stop at its ends: 300 becomes 127 and -300 becomes -128, where
    // a plain cast would wrap. 127 is the largest value that passes unchanged.
    const std::int16_t big[3] = {300, -300, 127};
    std::int8_t out[3];
    saturateTriadToInt8(big, out);
    EXPECT_EQ(out[0], 127);
    EXPECT_EQ(out[1], -128);
    EXPECT_EQ(out[2], 127);
}

} // namespace
