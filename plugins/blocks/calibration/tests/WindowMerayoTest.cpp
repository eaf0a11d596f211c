// The windowed Merayo block: the committed reference sets (exact and noisy
// ellipsoids) and its result codes.
#include "CalibrationTestSupport.h"

#include "BlockTest/BlockHarness.h"
#include "BlockTest/OracleTable.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{

using namespace CalibrationTest;
using BlockTest::matrix;

struct Calibration
{
    CvxMatrixXd offset;
    CvxMatrixXd gain;
    // Standard deviation of the norms of the corrected samples, read from "StdNoiseNorm"; the
    // noisy test recomputes it.
    double noise;
};

// One pass of a fresh block on samples: its code, and the calibration when
// it pushed one.
std::pair<int, std::optional<Calibration>> runWindow(BlockTest::BlockHarness& harness,
                                                     const CvxMatrixXd& samples)
{
    // A new block for each call keeps the window free of earlier samples. One pass is enough here,
    // unlike for the online block.
    BlockTest::TestedBlock& block = harness.create("FilterWindowMerayo");
    block.feed("in", samples, 1.0);
    harness.pass();
    // The samples must have three columns: with another width the block pushes no code, and there
    // would be nothing to read.
    const int code = static_cast<int>(block.output("Diagnostic")->value(0, 0));
    std::optional<Calibration> result;
    // "Gain" stands for all three outputs, which are pushed together or not at all, as the
    // ResultCodes test checks.
    if (block.output("Gain"))
        result = Calibration{block.output("Offset")->value, block.output("Gain")->value,
                             block.output("StdNoiseNorm")->value(0, 0)};
    // The result holds its own matrices, so it stays valid once the block is gone.
    harness.destroy(block);
    return {code, result};
}

// Largest element difference.
double distance(const CvxMatrixXd& a, const CvxMatrixXd& b)
{
    // An absolute difference, so callers choose a bound that suits the scale of the data. Both
    // matrices must have the same shape and not be empty.
    return (a - b).cwiseAbs().maxCoeff();
}

TEST(WindowMerayoTest, ExactEllipsoidsGiveTheTruth)
{
    BlockTest::BlockHarness harness(Plugin);
    int checked = 0;
    for (const BlockTest::OracleCase& c :
         BlockTest::readOracleTable(ORACLE_DIR "/Merayo.table", "Exact"))
    {
        SCOPED_TRACE(c.where);
        const auto [code, result] = runWindow(harness, *c.inputs[0]);
        EXPECT_EQ(1, code);
        ASSERT_TRUE(result);
        EXPECT_LT(distance(*c.outputs[0], result->offset), 1e-9);
        EXPECT_LT(distance(*c.outputs[1], result->gain), 1e-9);
        // This gain is lower triangular, with exact zeros above the diagonal, whereas the online
        // block's zeros are below it.
        EXPECT_EQ(0.0, result->gain(0, 1));
        EXPECT_EQ(0.0, result->gain(0, 2));
        EXPECT_EQ(0.0, result->gain(1, 2));
        EXPECT_LT(result->noise, 1e-9);
        ++checked;
    }
    EXPECT_EQ(2, checked);
}

TEST(WindowMerayoTest, NoisyEllipsoidsComeCloseToTheTruthAndToNumpy)
{
    BlockTest::BlockHarness harness(Plugin);
    int checked = 0;
    for (const BlockTest::OracleCase& c :
         BlockTest::readOracleTable(ORACLE_DIR "/Merayo.table", "Noisy"))
    {
        SCOPED_TRACE(c.where);
        const CvxMatrixXd& raw = *c.inputs[0];
        const CvxMatrixXd& trueOffset = *c.outputs[0];
        const CvxMatrixXd& trueGain = *c.outputs[1];
        // Mean distance of the raw samples from the true centre, used as the scale for the offset
        // bounds. The row(0) turns the transposed column into a type Eigen knows to be a row
        // vector, which rowwise() requires.
        const double field =
            (raw.rowwise() - trueOffset.transpose().row(0)).rowwise().norm().mean();
        // The largest element serves as the scale for the entire gain, so elements near zero do
        // not get an impossibly tight bound.
        const double gainScale = trueGain.cwiseAbs().maxCoeff();
        const auto [code, result] = runWindow(harness, raw);
        EXPECT_EQ(1, code);
        ASSERT_TRUE(result);
        EXPECT_LT(distance(trueOffset, result->offset), 0.01 * field);
        EXPECT_LT(distance(trueGain, result->gain), 0.01 * gainScale);
        // Outputs 2 and 3 are numpy's fit of the same samples. The bounds are tighter than those
        // against the truth, because noise moves any fit away from the truth but reaches both fits
        // alike.
        EXPECT_LT(distance(*c.outputs[2], result->offset), 0.002 * field);
        EXPECT_LT(distance(*c.outputs[3], result->gain), 0.005 * gainScale);

        // A corrected sample is gain * (raw - offset). With samples stored as rows, this becomes
        // the row times the transposed gain.
        const Eigen::VectorXd norms =
            ((raw.rowwise() - result->offset.transpose().row(0)) * result->gain.transpose())
                .rowwise()
                .norm();
        const double mean = norms.mean();
        // Divides by n, not n - 1. The block's own figure must agree to 1e-9, so the choice of
        // divisor matters.
        const double deviation = std::sqrt((norms.array() - mean).square().mean());
        EXPECT_NEAR(1.0, mean, 0.01);
        EXPECT_LT(deviation, 0.05);
        EXPECT_NEAR(deviation, result->noise, 1e-9);
        ++checked;
    }
    EXPECT_EQ(2, checked);
}

TEST(WindowMerayoTest, ResultCodes)
{
    const Eigen::RowVector3d centre(10, -20, 30);
    const double radius = 50;
    const CvxMatrixXd zeros = CvxMatrixXd::Zero(5, 3);
    // The six axis directions and three between them.
    CvxMatrixXd nine(9, 3);
    // Gives (s, s, s) and its sign variants unit length, so the three diagonal points lie on the
    // same sphere as the six axis points.
    const double s = 1 / std::sqrt(3.0);
    nine << 1, 0, 0, -1, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 1, 0, 0, -1, s, s, s, -s, s, -s, s, -s, -s;
    nine = (radius * nine).rowwise() + centre;
    const CvxMatrixXd sphere = spherePoints(200, radius, centre);
    CvxMatrixXd upper(100, 3);
    for (Eigen::Index i = 0; i < upper.rows(); ++i)
        upper.row(i) = spherePoints(199, radius, centre).row(i);

    struct Case
    {
        const char* name;
        CvxMatrixXd samples;
        std::vector<std::pair<std::string, std::string>> properties;
        // Nothing: the block pushes nothing at all.
        std::optional<int> code;
    };
    // Nine spread samples are the fewest that succeed here. Eight with five zero rows make 13 rows
    // and still give 5, so zero rows do not make up the number; added to nine good samples they
    // turn success into 6. An empty matrix of three columns gets a code, whereas a wrong width
    // gets no output. The last two cases differ only in "ExtraChecks": switched off, the zero
    // threshold no longer refuses the sphere.
    const Case cases[] = {
        {"empty", CvxMatrixXd(0, 3), {}, 3},
        {"twoColumns", CvxMatrixXd::Ones(20, 2), {}, std::nullopt},
        {"fourColumns", CvxMatrixXd::Ones(20, 4), {}, std::nullopt},
        {"eightAndZeros", stacked(nine.topRows(8), zeros), {}, 5},
        {"nineSpread", nine, {}, 1},
        {"nineAndZeros", stacked(nine, zeros), {}, 6},
        {"upperHemisphere", upper, {}, 12},
        {"saturated", sphere, {{"Saturation Min threshold", "0"}}, 14},
        {"saturationUnchecked",
         sphere,
         {{"Saturation Min threshold", "0"}, {"ExtraChecks", "0"}},
         1},
    };
    BlockTest::BlockHarness harness(Plugin);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BlockTest::TestedBlock& block = harness.create("FilterWindowMerayo");
        for (const auto& [property, value] : c.properties)
            block.set(property, value);
        block.feed("in", c.samples, 2.0);
        harness.pass();
        if (!c.code)
        {
            for (const char* pin : {"Diagnostic", "Gain", "Offset", "StdNoiseNorm"})
                EXPECT_TRUE(BlockTest::isNoOutput(block.output(pin))) << pin;
        }
        else
        {
            ASSERT_TRUE(block.output("Diagnostic"));
            EXPECT_EQ(*c.code, block.output("Diagnostic")->value(0, 0));
            // Checked in both directions: code 1 must come with the calibration, and any other
            // code without it.
            EXPECT_EQ(*c.code == 1, block.output("Gain").has_value());
            EXPECT_EQ(*c.code == 1, block.output("Offset").has_value());
            EXPECT_EQ(*c.code == 1, block.output("StdNoiseNorm").has_value());
        }
        // An empty optional compares unequal to 1, so the silent cases skip this block. The
        // successful cases share one sphere and so one answer: a gain of 1 / 50 = 0.02 on the
        // diagonal and the centre as a column.
        if (c.code == 1)
        {
            BlockTest::Match near = BlockTest::within(1e-9);
            EXPECT_TRUE(BlockTest::matricesMatch(CvxMatrixXd::Identity(3, 3) / radius,
                                                 block.output("Gain")->value, near));
            EXPECT_TRUE(
                BlockTest::matricesMatch(centre.transpose(), block.output("Offset")->value, near));
        }
        // The name is wrapped in a string because comparing it directly would compare pointers.
        // Without the extra checks the noise is still pushed, but as exactly 0.
        if (std::string(c.name) == "saturationUnchecked")
            EXPECT_EQ(0.0, block.output("StdNoiseNorm")->value(0, 0));
        harness.destroy(block);
    }
}

} // namespace
