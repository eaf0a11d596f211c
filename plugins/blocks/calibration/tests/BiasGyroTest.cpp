// The gyroscope bias block on a reference stream and by its rules.
#include "CalibrationTestSupport.h"

#include "BlockTest/OracleTable.h"
#include "BlockTest/PassTable.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using namespace CalibrationTest;
using BlockTest::m;
using BlockTest::matrix;

// The value the estimate must settle on, checked per axis to 0.005 from 1 s onwards.
const Eigen::RowVector3d Bias(0.5, -0.25, 1.0);

TEST(BiasGyroTest, RippleThenTurning)
{
    const BlockTest::OracleCase oracle =
        BlockTest::readOracleTable(ORACLE_DIR "/BiasGyro.table").at(0);
    const CvxMatrixXd& stream = *oracle.inputs.at(0);
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterBiasGyro_v2");
    for (Eigen::Index i = 0; i < stream.rows(); ++i)
    {
        const double t = stream(i, 0);
        SCOPED_TRACE(t);
        block.feed("3g", stream.block(i, 1, 1, 3), t);
        harness.pass();
        const BlockTest::PassOutput& bias = block.output("3bias");
        const BlockTest::PassOutput& stddev = block.output("stddev");
        const BlockTest::PassOutput& flag = block.output("FlagStatic");
        ASSERT_TRUE(bias && stddev && flag);
        EXPECT_EQ(t, bias->time);
        if (t < 1.0)
        {
            // Nothing moves before "Init time".
            EXPECT_EQ(m({0, 0, 0}), bias->value);
            EXPECT_EQ(m({40, 40, 40}), stddev->value);
            if (i == 0)
                EXPECT_EQ(m({0}), flag->value);
            continue;
        }
        // Only this row is compared with the oracle matrices, to 1e-12. It sits after the continue
        // above, so the comparison needs a row time of at least 1 s.
        if (i == 100)
        {
            EXPECT_TRUE(BlockTest::matricesMatch(*oracle.outputs.at(0), bias->value,
                                                 BlockTest::within(1e-12)));
            EXPECT_TRUE(BlockTest::matricesMatch(*oracle.outputs.at(1), stddev->value,
                                                 BlockTest::within(1e-12)));
        }
        // Also checked while turning and afterwards: the rotation must not leak into the bias.
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(Bias[axis], bias->value(0, axis), 0.005) << axis;
        const bool turning = t >= 3.0 && t < 3.5;
        if (turning)
            EXPECT_EQ(m({0}), flag->value);
        else if (t < 3.0)
            EXPECT_EQ(m({1}), flag->value);
    }
}

// Feeds one sample and runs a pass.
void sample(BlockTest::BlockHarness& harness, BlockTest::TestedBlock& block, double t,
            const CvxMatrixXd& value = m({0.1, 0.2, 0.3}))
{
    block.feed("3g", value, t);
    harness.pass();
}

// Each scope creates its own named block, so no estimation state carries over from one rule to the
// next.
TEST(BiasGyroTest, Rules)
{
    BlockTest::BlockHarness harness(Plugin);
    {
        SCOPED_TRACE("no window: every other sample");
        BlockTest::TestedBlock& block = harness.create("FilterBiasGyro_v2", "zero");
        // With a zero window, samples 0 and 2 give an output and samples 1 and 3 give none.
        block.set("Max time", "0");
        for (int i = 0; i < 4; ++i)
        {
            sample(harness, block, i * 0.01);
            EXPECT_EQ(i % 2 == 0, block.output("3bias").has_value()) << i;
        }
    }
    {
        SCOPED_TRACE("equal time stamps restart");
        BlockTest::TestedBlock& block = harness.create("FilterBiasGyro_v2", "equal");
        sample(harness, block, 1.0);
        sample(harness, block, 1.0);
        // The repeated stamp yields nothing on its own pass; the restart shows on the next sample,
        // whose spread is the initial 40 again.
        EXPECT_TRUE(BlockTest::isNoOutput(block.output("3bias")));
        sample(harness, block, 1.01);
        // The first sample again: no window yet, so the same outputs.
        EXPECT_TRUE(BlockTest::isOutput(block.output("stddev"), m({40, 40, 40}), 1.01));
    }
    {
        SCOPED_TRACE("a reference waits for a restart");
        BlockTest::TestedBlock& block = harness.create("FilterBiasGyro_v2", "reference");
        sample(harness, block, 0.0);
        // The reference arrives in the same pass as a sample, yet the bias stays at zero until
        // "Clear" makes the estimation start over from it.
        block.feed("3biasRef", m({1, 2, 3}), 0.01);
        sample(harness, block, 0.01);
        EXPECT_TRUE(BlockTest::isOutput(block.output("3bias"), m({0, 0, 0}), 0.01));
        block.command("Clear");
        sample(harness, block, 0.02);
        EXPECT_TRUE(BlockTest::isOutput(block.output("3bias"), m({1, 2, 3}), 0.02));
        EXPECT_TRUE(BlockTest::isOutput(block.output("FlagStatic"), m({0}), 0.02));
        // Too short a reference is ignored; a property change restarts too.
        block.feed("3biasRef", m({7, 8}), 0.03);
        // This setting has two visible effects: the restart, and a starting spread of 10 instead
        // of 40. The bias stays {1, 2, 3} because the two-value reference fed just before was not
        // taken.
        block.set("SigmaIni", "10");
        sample(harness, block, 0.03);
        EXPECT_TRUE(BlockTest::isOutput(block.output("3bias"), m({1, 2, 3}), 0.03));
        EXPECT_TRUE(BlockTest::isOutput(block.output("stddev"), m({10, 10, 10}), 0.03));
        // A column reference keeps its shape.
        block.feed("3biasRef", matrix(3, 1, {4, 5, 6}), 0.04);
        block.command("Clear");
        sample(harness, block, 0.04);
        EXPECT_TRUE(BlockTest::isOutput(block.output("3bias"), matrix(3, 1, {4, 5, 6}), 0.04));
    }
    {
        SCOPED_TRACE("a refused value keeps the estimation");
        BlockTest::TestedBlock& block = harness.create("FilterBiasGyro_v2", "refused");
        // Without an initial wait the spread already comes from the samples by the third pass.
        block.set("Init time", "0");
        sample(harness, block, 0.0, m({1, 1, 1}));
        sample(harness, block, 0.01, m({1.1, 1.1, 1.1}));
        BlockTest::expectFailure([&] { block.set("Init time", "101"); }, "Out of range",
                                 "101 does not fit in [0;100], (step : 0.05)");
        EXPECT_EQ("0", block.get("Init time"));
        // The values 1.0, 1.1 and 1.2 spread by about 0.1, well under the bound of 1.0, whereas a
        // restart would show the initial 40.
        sample(harness, block, 0.02, m({1.2, 1.2, 1.2}));
        ASSERT_TRUE(block.output("stddev").has_value());
        // Not restarted: the window spread, not "SigmaIni".
        EXPECT_LT(block.output("stddev")->value(0, 0), 1.0);
    }
    {
        SCOPED_TRACE("short samples and huge windows");
        BlockTest::TestedBlock& block = harness.create("FilterBiasGyro_v2", "short");
        sample(harness, block, 0.0, m({1, 2}));
        EXPECT_TRUE(BlockTest::isNoOutput(block.output("3bias")));
        // The window length in samples is the window time over the sample spacing: 100 s / 1e-5 s
        // = 1e7.
        block.set("Max time", "100");
        sample(harness, block, 1.0);
        EXPECT_TRUE(block.output("3bias").has_value());
        // 1e-5 s apart: a window of 1e7 samples is refused.
        sample(harness, block, 1.00001);
        EXPECT_TRUE(BlockTest::isNoOutput(block.output("3bias")));
        const std::vector<std::string> log = harness.logTexts();
        // rfind with position 0 is a starts-with test, so the sample count in the rest of the
        // message does not matter. Exactly one line is expected, for the single refused pass.
        EXPECT_EQ(1, std::count_if(log.begin(), log.end(),
                                   [](const std::string& line)
                                   { return line.rfind("[short] a window of", 0) == 0; }));
        // The spacing is again 1e-5 s, yet an output is expected: the refused pass must leave the
        // block ready to start over, not stuck on the huge window.
        sample(harness, block, 1.00002);
        EXPECT_TRUE(block.output("3bias").has_value());
    }
}

} // namespace
