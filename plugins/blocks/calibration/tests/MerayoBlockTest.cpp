// The collecting Merayo block: what it pushes while collecting and after,
// subsampling, its properties, and a calibration carried into the
// calibration application block of the same flow.
#include "CalibrationTestSupport.h"

#include "BlockTest/BlockHarness.h"
#include "BlockTest/OracleTable.h"
#include "BlockTest/PushOrderProbe.h"

#include "Weft/Core/AbstractOutputPin.h"
#include "Weft/Core/FlowManagerWriter.h"

#include <Poco/File.h>
#include <Poco/TemporaryFile.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace
{

using namespace CalibrationTest;
using BlockTest::matrix;

// In the order in which a successful run pushes them. The probes are created in this order too, so
// one index serves both.
const char* const Outputs[] = {"Diagnostic", "Offset", "Gain", "StdNoiseNorm"};

const Eigen::RowVector3d Centre(10, -20, 30);
const double Radius = 50;

// One sample per pass while "Calibrating" is on.
void collect(BlockTest::BlockHarness& harness, BlockTest::TestedBlock& block,
             const CvxMatrixXd& samples)
{
    // Leaves "Calibrating" on when it returns, so that calibrate() can end the collection. An
    // assertion that fails in here ends only this helper and not the test that called it.
    block.set("Calibrating", "1");
    for (Eigen::Index i = 0; i < samples.rows(); ++i)
    {
        block.feed("in", samples.row(i), static_cast<double>(i));
        harness.pass();
        for (const char* pin : Outputs)
            ASSERT_TRUE(BlockTest::isNoOutput(block.output(pin))) << pin << " at " << i;
    }
}

// Switching "Calibrating" off is not enough: the calibration runs in the pass that follows. The
// status is read without a check, so samples must have been collected before.
int calibrate(BlockTest::BlockHarness& harness, BlockTest::TestedBlock& block)
{
    block.set("Calibrating", "0");
    harness.pass();
    return static_cast<int>(block.output("Diagnostic")->value(0, 0));
}

TEST(MerayoBlockTest, CollectsRowsAndPushesTheCalibrationInOrderWhenCalibratingEnds)
{
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterMerayo");
    std::vector<std::string> pushes;
    std::vector<std::unique_ptr<BlockTest::PushOrderProbe>> probes;
    for (const char* pin : Outputs)
    {
        // All probes write to the one list, which is what makes the order across different pins
        // visible.
        probes.push_back(std::make_unique<BlockTest::PushOrderProbe>(pin, pushes));
        block.filter().getOutputPin(pin).addTarget(*probes.back());
    }

    block.set("Calibrating", "1");
    // A column far off the sphere: taken and dropped, or the fit would fail.
    block.feed("in", matrix(3, 1, {5000, 0, 0}), 0.5);
    harness.pass();
    collect(harness, block, spherePoints(60, Radius, Centre));
    EXPECT_TRUE(pushes.empty());

    EXPECT_EQ(1, calibrate(harness, block));
    EXPECT_EQ((std::vector<std::string>{"Diagnostic", "Offset", "Gain", "StdNoiseNorm"}), pushes);
    const BlockTest::Match near = BlockTest::within(1e-9);
    // A sphere of radius 50 is brought to norm 1 by a gain of 1/50 = 0.02 on the diagonal. The
    // offset comes out as a column, hence the transposed centre.
    EXPECT_TRUE(BlockTest::matricesMatch(CvxMatrixXd::Identity(3, 3) / Radius,
                                         block.output("Gain")->value, near));
    EXPECT_TRUE(BlockTest::matricesMatch(Centre.transpose(), block.output("Offset")->value, near));

    // The collection was emptied: nothing more until a new one.
    pushes.clear();
    // First a pass with "Calibrating" still off, then a collection switched on and off without a
    // sample. Neither may push anything, not even a diagnostic.
    harness.pass();
    block.set("Calibrating", "1");
    harness.pass();
    block.set("Calibrating", "0");
    harness.pass();
    EXPECT_TRUE(pushes.empty());

    // A failed run pushes its code only.
    CvxMatrixXd upper = spherePoints(199, Radius, Centre).topRows(100);
    collect(harness, block, upper);
    EXPECT_EQ(12, calibrate(harness, block));
    EXPECT_EQ((std::vector<std::string>{"Diagnostic"}), pushes);
    // The probes are declared after the harness and so are destroyed before it. They are taken off
    // the pins first, so that no pin is left pointing at a destroyed target.
    for (std::size_t i = 0; i < probes.size(); ++i)
        block.filter().getOutputPin(Outputs[i]).removeTarget(*probes[i]);
}

TEST(MerayoBlockTest, SubsamplesEveryNthRow)
{
    // 199 samples away from -x, and the only one near -x at row 1.
    const CvxMatrixXd lattice = spherePoints(260, 1, Eigen::RowVector3d::Zero());
    CvxMatrixXd samples(200, 3);
    Eigen::Index kept = 0;
    for (Eigen::Index i = 0; i < lattice.rows() && kept < 200; ++i)
    {
        // True only once. The inserted point takes row 1, and the lattice point of the same turn
        // can still go into row 2.
        if (kept == 1)
            samples.row(kept++) << -1, 0, 0;
        if (lattice(i, 0) > -0.6 && kept < 200)
            samples.row(kept++) = lattice.row(i);
    }
    // Points with x above -0.6 cover 80 percent of the sphere, about 208 of the 260, which is
    // enough for the 199 needed.
    ASSERT_EQ(200, kept);
    samples = (Radius * samples).rowwise() + Centre;

    // For 200 rows and 100 items every second row is used, starting with row 0, so the point near
    // -x in row 1 is skipped and the run fails with 8. With 101 items a step of 2 would give too
    // few rows, so all are used and the run succeeds.
    const struct
    {
        const char* nested;
        int code;
    } cases[] = {{"100", 8}, {"101", 1}};
    BlockTest::BlockHarness harness(Plugin);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.nested);
        BlockTest::TestedBlock& block = harness.create("FilterMerayo");
        block.set("NestedNbItems", c.nested);
        collect(harness, block, samples);
        EXPECT_EQ(c.code, calibrate(harness, block));
        harness.destroy(block);
    }
}

TEST(MerayoBlockTest, PropertiesAndTheFlowFile)
{
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterMerayo");
    EXPECT_EQ("900", block.get("NestedNbItems"));
    BlockTest::expectFailure([&] { block.set("NestedNbItems", "5"); }, "Out of range",
                             "5 does not fit in [10;10000], (step : 1)");
    // Switched on before the flow is written, so that its absence from the file cannot be put down
    // to a value that was never changed.
    block.set("Calibrating", "1");

    // Gives a unique path, made into a folder here, and removes it with its contents when the test
    // ends.
    Poco::TemporaryFile folder;
    folder.createDirectories();
    const std::string path = folder.path() + "/flow.core";
    Weft::Core::FlowManagerWriter(harness.getFlowManager()).write(path);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(std::string::npos, text.str().find("NestedNbItems")) << text.str();
    EXPECT_EQ(std::string::npos, text.str().find("Calibrating")) << text.str();
}

TEST(MerayoBlockTest, CalibratesTheStreamOfTheSameFlow)
{
    const BlockTest::OracleCase noisy =
        BlockTest::readOracleTable(ORACLE_DIR "/Merayo.table", "Noisy").at(0);
    const CvxMatrixXd& raw = *noisy.inputs[0];
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& merayo = harness.create("FilterMerayo", "merayo");
    BlockTest::TestedBlock& calibration = harness.create("FilterCalibration", "calibration");
    for (const char* pin : {"Gain", "Offset"})
    {
        // The pin is freed from its present source first, so that the gain and offset can come
        // only from the Merayo block.
        calibration.unlink(pin);
        merayo.filter().getOutputPin(pin).addTarget(calibration.filter().getInputPin(pin));
    }
    // The pass inside calibrate() also delivers the gain and offset to the second block, so they
    // are in place before the first sample is fed to it.
    collect(harness, merayo, raw);
    ASSERT_EQ(1, calibrate(harness, merayo));

    Eigen::VectorXd norms(raw.rows());
    for (Eigen::Index i = 0; i < raw.rows(); ++i)
    {
        calibration.feed("in", raw.row(i), 100.0 + i);
        harness.pass();
        ASSERT_TRUE(calibration.output("out"));
        norms(i) = calibration.output("out")->value.norm();
    }
    // The samples that gave the calibration must themselves end up on the unit sphere: on average
    // within 0.01, and each within 0.05 of that average, as the data is noisy.
    EXPECT_NEAR(1.0, norms.mean(), 0.01);
    EXPECT_LT((norms.array() - norms.mean()).abs().maxCoeff(), 0.05);
}

} // namespace
