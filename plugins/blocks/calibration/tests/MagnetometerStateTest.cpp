// The magnetic perturbation detector and the plane-projection centre
// estimator, driven sample by sample through their blocks.
#include "CalibrationTestSupport.h"

#include "BlockTest/BlockHarness.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{

using namespace CalibrationTest;

// n unit vectors of a lattice of size points, visited in a spread order.
CvxMatrixXd spreadOrder(int n, int size, double radius, const Eigen::RowVector3d& centre)
{
    // Steps of 37 modulo size visit a different point each time as long as size is no multiple of
    // 37 and n is at most size. With size 60 the rows are 0, 37, 14, 51 and so on, so a short run
    // already covers the sphere.
    const CvxMatrixXd lattice = spherePoints(size, radius, centre);
    CvxMatrixXd points(n, 3);
    for (int i = 0; i < n; ++i)
        points.row(i) = lattice.row((static_cast<long>(i) * 37) % size);
    return points;
}

// Unit vectors within about 12 degrees of z, alternating sides.
CvxMatrixXd cap(int n)
{
    CvxMatrixXd points(n, 3);
    for (int i = 0; i < n; ++i)
    {
        // The factor (i * 7) % 10 runs through 0, 7, 4, 1, 8 and so on, so the tilt jumps between
        // 0.05 and 0.20 rad. The upper end is about 11.5 degrees.
        const double tilt = (0.05 + 0.15 * ((i * 7) % 10) / 9.0);
        const double azimuth = i * 2.4;
        points.row(i) << std::sin(tilt) * std::cos(azimuth), std::sin(tilt) * std::sin(azimuth),
            std::cos(tilt);
    }
    return points;
}

// Feeds the rows one per pass; the status of each.
std::vector<int> statuses(BlockTest::BlockHarness& harness, BlockTest::TestedBlock& block,
                          const CvxMatrixXd& samples)
{
    std::vector<int> codes;
    for (Eigen::Index i = 0; i < samples.rows(); ++i)
    {
        block.feed("in", samples.row(i), static_cast<double>(i));
        harness.pass();
        // A pass without a status fails here and adds no code, so the returned list is then
        // shorter than the number of samples.
        EXPECT_TRUE(block.output("status")) << i;
        if (block.output("status"))
            codes.push_back(static_cast<int>(block.output("status")->value(0, 0)));
    }
    return codes;
}

std::vector<int> repeated(int code, int times)
{
    return std::vector<int>(static_cast<std::size_t>(times), code);
}

// Joins runs of codes into one expected list, with one code per sample: repeated(2, 50) + {1} +
// repeated(0, 9) describes 60 passes. The left side is taken by value, so neither operand changes.
std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(MagneticPerturbationTest, Statuses)
{
    const Eigen::RowVector3d origin = Eigen::RowVector3d::Zero();
    const CvxMatrixXd spread = spreadOrder(60, 60, 1, origin);
    CvxMatrixXd twice(2, 3);
    // The same point twice in a row, for the case where the second sample brings nothing new.
    twice << spread.row(0), spread.row(0);
    const struct
    {
        const char* name;
        std::vector<std::pair<std::string, std::string>> properties;
        CvxMatrixXd samples;
        std::vector<int> expected;
    } cases[] = {
        {"spread", {}, spread, repeated(2, 50) + std::vector<int>{1} + repeated(0, 9)},
        // Ignored: the stored status, 0 during warm-up.
        {"repeatedInWarmUp", {}, twice, {2, 0}},
        {"narrowCap", {}, cap(60), repeated(2, 50) + std::vector<int>{1} + repeated(2, 9)},
        // Every band empty.
        {"badNoise",
         {{"magnetometer_stddev_noise", "-0.5"}},
         spread,
         repeated(2, 50) + repeated(1, 10)},
        // Read only at a re-initialisation.
        {"thresholdWithoutClear",
         {{"determinant_threshold", "1"}},
         spread,
         repeated(2, 50) + std::vector<int>{1} + repeated(0, 9)},
    };
    // The harness is shared, but each case gets a block of its own and destroys it afterwards, so
    // the warm-up of 50 samples starts from nothing every time.
    BlockTest::BlockHarness harness(Plugin);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        BlockTest::TestedBlock& block = harness.create("FilterMagneticPerturbationDetector");
        for (const auto& [property, value] : c.properties)
            block.set(property, value);
        EXPECT_EQ(c.expected, statuses(harness, block, c.samples));
        for (const BlockTest::PassOutput& pushed : block.outputs("determinant"))
            EXPECT_FALSE(pushed);
        harness.destroy(block);
    }
}

TEST(MagneticPerturbationTest, ClearTakesTheNewThreshold)
{
    const CvxMatrixXd spread = spreadOrder(60, 60, 1, Eigen::RowVector3d::Zero());
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterMagneticPerturbationDetector");
    block.set("determinant_threshold", "1");
    block.command("Clear");
    // The same property and samples without Clear end in nine zeros. Here the new threshold is in
    // force, and the spread sphere ends in 2 like the narrow cap does with the default.
    EXPECT_EQ(repeated(2, 50) + std::vector<int>{1} + repeated(2, 9),
              statuses(harness, block, spread));
}

TEST(MagneticPerturbationTest, AJumpOfTheFieldNormIsReportedUntilTheBufferHoldsTheNewField)
{
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterMagneticPerturbationDetector");
    // Takes the detector through its warm-up on a field of norm 1. These codes are covered by the
    // test of the statuses, so they are dropped.
    statuses(harness, block, spreadOrder(60, 60, 1, Eigen::RowVector3d::Zero()));
    // The norm goes from 1 to 1.3 with no Clear in between. 80 samples out of a lattice of 97 are
    // all different, so none is ignored as a repetition.
    const std::vector<int> codes =
        statuses(harness, block, spreadOrder(80, 97, 1.3, Eigen::RowVector3d::Zero()));
    // A few outliers pass, then new bands until most samples are new, then stable.
    const auto firstOne = std::find(codes.begin(), codes.end(), 1);
    // Has to stop the test: without a 1 in the list the ranges below would have no meaning.
    ASSERT_NE(codes.end(), firstOne);
    EXPECT_TRUE(std::all_of(codes.begin(), firstOne, [](int c) { return c == 0; }));
    // The base of a reverse iterator points one past the element found, so lastOne is the first
    // position after the last 1. The codes from firstOne up to it must all be 1, with no gap.
    const auto lastOne = std::find(codes.rbegin(), codes.rend(), 1).base();
    EXPECT_TRUE(std::all_of(firstOne, lastOne, [](int c) { return c == 1; }));
    // The last 1 is therefore at index 43 or later, which shows that the report lasts while the
    // old samples are being replaced.
    EXPECT_GE(lastOne - codes.begin(), 44);
    ASSERT_NE(codes.end(), lastOne);
    EXPECT_TRUE(std::all_of(lastOne, codes.end(), [](int c) { return c == 0; }));
}

// What one run of samples gave: the status of every pass, and the centre and gain of the first
// pass that published them. Both stay empty if none did.
struct Published
{
    std::vector<int> codes;
    std::optional<CvxMatrixXd> centre;
    std::optional<double> gain;
};

Published project(BlockTest::BlockHarness& harness, BlockTest::TestedBlock& block,
                  const CvxMatrixXd& samples)
{
    Published result;
    for (Eigen::Index i = 0; i < samples.rows(); ++i)
    {
        block.feed("in", samples.row(i), static_cast<double>(i));
        harness.pass();
        // Relies on a status being pushed on every pass, whatever the sample.
        const int code = static_cast<int>(block.output("status")->value(0, 0));
        result.codes.push_back(code);
        // Centre and gain come out exactly on the passes whose status is 0, so a later change must
        // keep the three outputs together.
        EXPECT_EQ(code == 0, block.output("center").has_value());
        EXPECT_EQ(code == 0, block.output("estimatedGain").has_value());
        if (code == 0 && !result.centre)
        {
            result.centre = block.output("center")->value;
            result.gain = block.output("estimatedGain")->value(0, 0);
        }
    }
    return result;
}

TEST(MagProjPlaneTest, FindsTheCentreOfASpreadSphereAndPublishesItAgainAfterARecalibration)
{
    const Eigen::RowVector3d centre(0.3, -0.2, 0.1);
    BlockTest::BlockHarness harness(InternalPlugin);
    BlockTest::TestedBlock& block = harness.create("FilterCalibrationMagProjPlaneV33");
    const Published first = project(harness, block, spreadOrder(400, 500, 1, centre));
    // Only the first 61 codes are fixed. How many samples the estimator needs after that depends
    // on the data, so the rest is checked through the centre alone.
    const std::vector<int> start(first.codes.begin(), first.codes.begin() + 61);
    EXPECT_EQ(repeated(5, 50) + repeated(4, 10) + std::vector<int>{3}, start);
    ASSERT_TRUE(first.centre);
    EXPECT_LT((*first.centre - centre).cwiseAbs().maxCoeff(), 0.01);
    EXPECT_NEAR(1.0, *first.gain, 0.01);

    block.command("force_recalibration");
    // 51 samples of another lattice on the same sphere. After the 50 fives the status goes
    // straight to 0, without the fours and the 3 of the first run: the centre found earlier is
    // published again.
    const Published again = project(harness, block, spreadOrder(51, 499, 1, centre));
    EXPECT_EQ(repeated(5, 50) + std::vector<int>{0}, again.codes);
    ASSERT_TRUE(again.centre);
    EXPECT_TRUE(BlockTest::matricesMatch(block.heldValue("center"), *again.centre));
}

TEST(MagProjPlaneTest, SpheresThatGiveNoCentre)
{
    const Eigen::RowVector3d centre(0.3, -0.2, 0.1);
    // A band of the unit sphere 0.4 wide in z.
    CvxMatrixXd equator(400, 3);
    // z stays within 0.2 of the centre and r brings every point back to norm 1, so the radius is
    // right and only the spread in z is too small.
    for (Eigen::Index i = 0; i < equator.rows(); ++i)
    {
        const double z = 0.2 * std::sin(static_cast<double>(i));
        const double r = std::sqrt(1 - z * z);
        equator.row(i) =
            Eigen::RowVector3d(r * std::cos(2.4 * i), r * std::sin(2.4 * i), z) + centre;
    }
    CvxMatrixXd still(20, 3);
    still.rowwise() = Eigen::RowVector3d(0.5, 0.5, 0.5);
    BlockTest::BlockHarness harness(InternalPlugin);
    {
        SCOPED_TRACE("radius 3");
        BlockTest::TestedBlock& block = harness.create("FilterCalibrationMagProjPlaneV33", "large");
        // The same lattice, order and centre as in the test that finds the centre; only the radius
        // differs.
        const Published result = project(harness, block, spreadOrder(400, 500, 3, centre));
        EXPECT_FALSE(result.centre);
    }
    {
        SCOPED_TRACE("narrow in z");
        BlockTest::TestedBlock& block =
            harness.create("FilterCalibrationMagProjPlaneV33", "narrow");
        const Published result = project(harness, block, equator);
        EXPECT_FALSE(result.centre);
        // Besides giving no centre, the narrow band has to be reported at least once with a status
        // of its own, 7.
        EXPECT_NE(result.codes.end(), std::find(result.codes.begin(), result.codes.end(), 7));
    }
    {
        SCOPED_TRACE("still");
        BlockTest::TestedBlock& block = harness.create("FilterCalibrationMagProjPlaneV33", "still");
        // The first sample counts as a new one and gives 5; the 19 repetitions give 2 and bring
        // the estimator no further.
        EXPECT_EQ(std::vector<int>{5} + repeated(2, 19), project(harness, block, still).codes);
    }
}

} // namespace
