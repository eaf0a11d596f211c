// The orientation fusion plug-in and its reference attitude block.
#include "BlockTest/BlockHarness.h"
#include "BlockTest/PassTable.h"
#include "BlockTest/PluginCheck.h"
#include "BlockTest/PluginLibrary.h"
#include "OrientationTestConstants.h"

#include "Weft/Core/FlowManager.h"

#include <gtest/gtest.h>

#include <Eigen/Geometry>

#include <atomic>
#include <cmath>
#include <thread>

using BlockTest::matrix;
using BlockTest::Now;

namespace
{

using namespace OrientationTest;

using Index = Weft::Core::PluginManager::ComponentIndex;
// In registration order: the type names sorted without regard to case.
const std::vector<std::string> Types = {"Filter3a3mGenerator",
                                        "FilterAbsoluteAttitude",
                                        "FilterAGMAttitude_v5",
                                        "FilterAGMAttitude_v6",
                                        "FilterAGMAttitude_v7",
                                        "FilterAGMAttitude_v8",
                                        "FilterAGMTriad_gyro",
                                        "FilterAngleDG",
                                        "FilterAttitude",
                                        "FilterChangeOfBasis",
                                        "FilterCompass",
                                        "FilterConstantPlane",
                                        "FilterConvergenceTime",
                                        "FilterCumulAngles",
                                        "FilterFlipDetectionLib",
                                        "FilterInclinometer",
                                        "FilterOmegaToMatrix",
                                        "FilterOrientationIntegration",
                                        "FilterOrientationQuality",
                                        "FilterQuaternionFilter",
                                        "FilterSO3Attitude",
                                        "FilterSphericalFilteringAttitude",
                                        "FilterStaticMode",
                                        "FilterXSENSAttitude"};

TEST(OrientationInternalPluginTest, describesItselfAndRegistersItsTypesInOrder)
{
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::expectPluginDescription(harness,
                                       {"OrientationInternal", "1.3.1", "Tue 06/27/2017", Types});
}

// The library is held directly instead of through a harness, so the test decides when it starts
// and stops. It needs the flow manager to look at, and walks through stop, start, start, stop,
// stop, checking the installed list in between.
TEST(OrientationInternalPluginTest, startingTwiceInstallsOnceAndStopWithoutStartDoesNothing)
{
    Weft::Core::FlowManager flowManager;
    BlockTest::PluginLibrary library(Plugin);
    library.stop();
    EXPECT_TRUE(BlockTest::installedPlugins(flowManager).empty());
    library.start();
    library.start();
    const Index index("OrientationInternal", Weft::Core::ComponentVersion("1.3.1"));
    // Comparing with a vector of one element also catches a second installation, which would show
    // up as a duplicate entry.
    EXPECT_EQ(BlockTest::installedPlugins(flowManager), std::vector<Index>{index});
    EXPECT_EQ(BlockTest::filterTypes(flowManager.getPluginManager().getPluginMetaData(index)),
              Types);
    // A single stop undoes both starts, so starts are not counted. The stop after it finds nothing
    // installed and has to return quietly.
    library.stop();
    EXPECT_TRUE(BlockTest::installedPlugins(flowManager).empty());
    library.stop();
}

// Quarter turn about z: the first column is (0, 1, 0), so x goes to y.
const CvxMatrixXd Rz90 = matrix(3, 3, {0, -1, 0, 1, 0, 0, 0, 0, 1});
// Raw attitudes of the tracker. Quarter turns keep the table's products exact.
const CvxMatrixXd Mr = matrix(3, 3, {0, 0, 1, 1, 0, 0, 0, 1, 0});
// Quarter turn about x: the second column is (0, 0, 1), so y goes to z.
const CvxMatrixXd M1 = matrix(3, 3, {1, 0, 0, 0, 0, -1, 0, 1, 0});

// The expected output is the transpose of the reference times the input. With Mr as reference, Mr
// gives the identity and Mr * Rz90 gives Rz90 back. The inputs are stamped 1 to 5, but the outputs
// are expected at Now, so the input stamp does not carry through.
TEST(XsensAttitudeTest, outputsTheAttitudeRelativeToTheReferenceAtTheEngineClock)
{
    using BlockTest::Pass;
    const std::string in = "attitude xsens", out = "attitude";
    // The nine values of M1 laid out as one row. The block takes 3 by 3 input and does not reshape
    // this, so a pass fed with it gives no output.
    const CvxMatrixXd row = Eigen::Map<const CvxMatrixXd>(M1.data(), 1, 9);
    // In the second case the command arrives in a pass without input and stays pending. The
    // misshaped row that follows does not use it up, so M1 at 3.0 becomes the reference and Mr
    // then gives the transpose of M1 times Mr. In the last pass the command and Mr come together,
    // and the identity shows that the command takes effect before that pass reads its input.
    const std::vector<BlockTest::Case> cases = {
        {"first input is the reference",
         "FilterXSENSAttitude",
         {},
         {Pass{{}, {BlockTest::none(out)}}, Pass{{{in, Mr, 1.0}}, {{out, Identity, Now}}},
          Pass{{{in, Mr * Rz90, 2.0}}, {{out, Rz90, Now}}},
          Pass{{{in, M1, 3.0}}, {{out, Mr.transpose() * M1, Now}}},
          Pass{{{in, row, 4.0}}, {BlockTest::none(out)}}}},
        {"Reference takes the next input",
         "FilterXSENSAttitude",
         {},
         {Pass{{{in, Mr, 1.0}}, {{out, Identity, Now}}},
          Pass{{}, {BlockTest::none(out)}, {"Reference"}},
          Pass{{{in, row, 2.0}}, {BlockTest::none(out)}},
          Pass{{{in, M1, 3.0}}, {{out, Identity, Now}}},
          Pass{{{in, Mr, 4.0}}, {{out, M1.transpose() * Mr, Now}}},
          Pass{{{in, Mr, 5.0}}, {{out, Identity, Now}}, {"Reference"}}}},
    };
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::runCases(harness, cases);
}

// The held value can be read before any pass has run, and a reader then gets a valid rotation. A 2
// by 2 input is rejected without disturbing it.
TEST(XsensAttitudeTest, holdsTheIdentityUntilItsFirstOutput)
{
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterXSENSAttitude");
    EXPECT_TRUE(BlockTest::matricesMatch(Identity, block.heldValue("attitude")));
    block.feed("attitude xsens", CvxMatrixXd::Ones(2, 2), 1.0);
    harness.pass();
    EXPECT_TRUE(BlockTest::matricesMatch(Identity, block.heldValue("attitude")));
}

// Passes run on a thread of their own, as a running flow's, while this
// thread asks for a new reference.
TEST(XsensAttitudeTest, referenceFromAnotherThreadTakesTheNextSample)
{
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterXSENSAttitude");
    const CvxMatrixXd still = rotation(0.8, {1, -2, 0.5});
    const CvxMatrixXd moved = rotation(-2.1, {0.3, 0.4, -1});
    std::atomic<bool> stop{false};
    std::atomic<bool> turned{false};
    // Counts finished passes. The main thread paces itself by this count and not by elapsed time,
    // so the margins below hold however slowly the worker runs.
    std::atomic<int> passesRun{0};
    std::thread worker(
        [&]
        {
            while (!stop)
            {
                // The flag is read afresh for each sample, so a pass already under way when it
                // changes may still carry the old attitude.
                block.feed("attitude xsens", turned ? moved : still, 1.0);
                harness.pass();
                ++passesRun;
            }
        });
    // Twenty passes are complete before the tracker turns, which is what the check for at least 20
    // leading identities relies on.
    while (passesRun < 20)
        std::this_thread::yield();
    turned = true;
    // Read after the flag is set. The pass then in progress may still have fed the old attitude,
    // but the next two must feed the new one, so waiting for three guarantees two turned outputs
    // before the command.
    const int turnedAt = passesRun;
    while (passesRun < turnedAt + 3)
        std::this_thread::yield();
    block.command("Reference");
    const int referencedAt = passesRun;
    // Gives the worker time to finish passes that begin after the command, so that the final
    // stretch of identities is not empty.
    while (passesRun < referencedAt + 3)
        std::this_thread::yield();
    stop = true;
    // The outputs are written by the worker and read below without a lock, so the thread has to be
    // joined first.
    worker.join();

    // The identity while the tracker held still, then the turn relative to
    // that, then the identity again from the sample after the command.
    const BlockTest::Match match = BlockTest::within(1e-15);
    const CvxMatrixXd turnedOutput = still.transpose() * moved;
    const std::vector<BlockTest::PassOutput>& outputs = block.outputs("attitude");
    // One index runs through all three loops, so the phases must follow one another without a gap.
    // An output matching neither the identity nor the turn ends up in the last loop and fails
    // there.
    std::size_t i = 0;
    for (; i < outputs.size() && BlockTest::matricesMatch(Identity, outputs[i]->value, match); ++i)
        ;
    EXPECT_GE(i, 20u);
    std::size_t turnedCount = 0;
    for (; i < outputs.size() && BlockTest::matricesMatch(turnedOutput, outputs[i]->value, match);
         ++i)
        ++turnedCount;
    EXPECT_GE(turnedCount, 2u);
    // Without this the last loop could run over nothing and pass although the command had no
    // effect.
    EXPECT_LT(i, outputs.size());
    for (; i < outputs.size(); ++i)
        EXPECT_TRUE(BlockTest::matricesMatch(Identity, outputs[i]->value, match)) << i;
}

} // namespace
