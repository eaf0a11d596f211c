// The test plug-in of embeddable groups: what it registers, its own passes
// of BlockFeedback and BlockDelay, its code-free BlockCCode, and its blocks
// in a flow file beside the same types of the flow plug-in.
#include "BlockTest/BlockHarness.h"
#include "BlockTest/PluginCheck.h"
#include "BlockTest/PluginLibrary.h"
#include "QuillbenchVersion.h"

#include "Weft/Core/AbstractFilterFactory.h"
#include "Weft/Core/DynamicFilterFactory.h"
#include "Weft/Core/FactoryResolver.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/FlowManager.h"
#include "Weft/Core/FlowManagerReader.h"
#include "Weft/Core/FlowManagerWriter.h"

#include <Poco/File.h>
#include <Poco/Path.h>
#include <Poco/TemporaryFile.h>
#include <Poco/Timestamp.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace
{

using BlockTest::matrix;

// The file name is joined from adjacent literals, so QB_BENCH_VERSION has to be a string literal.
// A new version changes the library's file name along with the version the plug-in reports.
const std::string Plugin = BlockTest::testPluginFile("WeftPluginTestEmbeddable-" QB_BENCH_VERSION);

// The expected registration, in the order of the plug-in's three addBlocks calls: 57 maths and
// statistics types from BlockCCode to BlockArrayMax, 12 flow types from BlockIf to BlockReemit, 9
// shape types from BlockRows on. A type added to the plug-in goes in at the same place here, and
// the count in the first test rises with it.
const std::vector<std::string> types{"BlockCCode",
                                     "BlockAdd",
                                     "BlockCos",
                                     "BlockSin",
                                     "BlockTan",
                                     "BlockCosh",
                                     "BlockSinh",
                                     "BlockTanh",
                                     "BlockACos",
                                     "BlockASin",
                                     "BlockATan",
                                     "BlockATan2",
                                     "BlockAbs",
                                     "BlockExp",
                                     "BlockSqr",
                                     "BlockSqrt",
                                     "BlockCeil",
                                     "BlockFloor",
                                     "BlockRound",
                                     "BlockNeg",
                                     "BlockNot",
                                     "BlockOr",
                                     "BlockAnd",
                                     "BlockMult",
                                     "BlockSub",
                                     "BlockDiv",
                                     "BlockMod",
                                     "BlockPow",
                                     "BlockLess",
                                     "BlockLessEqual",
                                     "BlockGreater",
                                     "BlockGreaterEqual",
                                     "BlockEqual",
                                     "BlockNotEqual",
                                     "BlockRowWiseProduct",
                                     "BlockColWiseProduct",
                                     "BlockArrayProduct",
                                     "BlockRowWiseAnd",
                                     "BlockColWiseAnd",
                                     "BlockArrayAnd",
                                     "BlockRowWiseOr",
                                     "BlockColWiseOr",
                                     "BlockArrayOr",
                                     "BlockConstantE",
                                     "BlockConstantPi",
                                     "BlockConstantSqrt2",
                                     "BlockConstantLn2",
                                     "BlockConstantLn10",
                                     "BlockRowWiseSum",
                                     "BlockColWiseSum",
                                     "BlockArraySum",
                                     "BlockRowWiseMin",
                                     "BlockColWiseMin",
                                     "BlockArrayMin",
                                     "BlockRowWiseMax",
                                     "BlockColWiseMax",
                                     "BlockArrayMax",
                                     "BlockIf",
                                     "BlockElse",
                                     "BlockJoin",
                                     "BlockSwitch",
                                     "BlockValue",
                                     "BlockValueIfTrue",
                                     "BlockValueIfExist",
                                     "BlockFeedback",
                                     "BlockForceValueIfEmpty",
                                     "BlockExist",
                                     "BlockDelay",
                                     "BlockReemit",
                                     "BlockRows",
                                     "BlockCols",
                                     "BlockIdentity",
                                     "BlockHConcat",
                                     "BlockVConcat",
                                     "BlockSize",
                                     "BlockColSlice",
                                     "BlockRowSlice",
                                     "BlockReshape"};

// Wall-clock time in seconds, to be compared with the blocks' time stamps, so it must keep their
// epoch and unit.
double now()
{
    // utcTime() counts steps of 100 ns, hence the factor: 10,000,000 steps make one second.
    return static_cast<double>(Poco::Timestamp().utcTime()) * 1e-7;
}

TEST(TestEmbeddableTest, RegistersItsTypesInOrder)
{
    BlockTest::BlockHarness harness(Plugin);
    // Checks the list itself before it serves as the expectation, so that an entry lost from it
    // shows up as a wrong count.
    ASSERT_EQ(types.size(), 78u);
    BlockTest::expectPluginDescription(
        harness, {"TestEmbeddable", QB_BENCH_VERSION, "Tue 06/27/2017", types});
    // The search goes through the expected list, not the plug-in; the comparison above is what
    // links the two.
    for (const char* absent : {"BlockLn", "BlockSlidingWindow", "BlockWindow"})
        EXPECT_EQ(std::find(types.begin(), types.end(), absent), types.end()) << absent;
}

// One pass: a value on "data" or "reset" (or neither), the "reset" command
// before it, and what "data" sends (always stamped with the pass's time).
struct Step
{
    // Steps are written as brace lists in member order: data, reset, command, sent. Three of the
    // four members share a type, so swapping them would still compile and silently change what
    // each step means.
    std::optional<CvxMatrixXd> data;
    std::optional<CvxMatrixXd> reset;
    bool command;
    // Empty means that the output must not be flushed in this pass, which is stricter than not
    // looking at it.
    std::optional<CvxMatrixXd> sent;
};

// Plays the steps on one block of a fresh harness. The block keeps its state from step to step, so
// each expectation depends on the steps before it, while separate calls share no block.
void runSteps(const std::string& type, const std::vector<Step>& steps)
{
    SCOPED_TRACE(type);
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create(type);
    // The text gives rows, columns and then the elements: a 1 x 1 matrix holding 5, the value the
    // feedback test expects as its initial one.
    if (type == "BlockFeedback")
        block.set("initial", "1 1 5");
    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        SCOPED_TRACE("pass " + std::to_string(i + 1));
        const Step& step = steps[i];
        // The command and the fed values all take effect in the one pass below. Both blocks look
        // at the reset before the data, so a step with both clears the old state first and then
        // handles the new value.
        if (step.command)
            block.command("reset");
        // The stamp 1.0 lies far before the present. A block that passed on its input's stamp
        // instead of using the pass's time would fail the time check below.
        if (step.data)
            block.feed("data", *step.data, 1.0);
        if (step.reset)
            block.feed("reset", *step.reset, 1.0);
        // Taken just before the pass, as the lower bound for the stamp of whatever the pass sends.
        const double before = now();
        // Besides running the block, this fails the test if the block wrote into an input value or
        // changed its output without flushing it.
        harness.pass();
        const BlockTest::PassOutput& sent = block.output("data");
        if (!step.sent)
        {
            EXPECT_TRUE(BlockTest::isNoOutput(sent));
            continue;
        }
        // Stops this run of steps when nothing was sent, because the checks below dereference the
        // sample.
        ASSERT_TRUE(sent.has_value());
        // The default Match has tolerance 0, so the values must be equal.
        EXPECT_TRUE(BlockTest::matricesMatch(*step.sent, sent->value));
        EXPECT_GE(sent->time, before);
    }
}

// Covers both ways to reset. Passes 1 and 2 send the initial 5; pass 3 passes on the 1 and marks
// data as arrived, so pass 4 is silent. The reset input in pass 5 clears that mark and 5 comes
// back, in pass 6 too. After the 2 of pass 7, the reset command brings back 5 in pass 8.
TEST(TestEmbeddableTest, FeedbackSendsInitialUntilDataArrives)
{
    const CvxMatrixXd five = matrix(1, 1, {5});
    const CvxMatrixXd one = matrix(1, 1, {1});
    runSteps("BlockFeedback", {{std::nullopt, std::nullopt, false, five},
                               {std::nullopt, std::nullopt, false, five},
                               {one, std::nullopt, false, one},
                               {std::nullopt, std::nullopt, false, std::nullopt},
                               {std::nullopt, one, false, five},
                               {std::nullopt, std::nullopt, false, five},
                               {matrix(1, 1, {2}), std::nullopt, false, matrix(1, 1, {2})},
                               {std::nullopt, std::nullopt, true, five}});
}

// The value before is sent, not the one just arrived, even to a consumer
// that reads the output's value after the pass.
TEST(TestEmbeddableTest, DelaySendsTheValueBeforeStampedNow)
{
    // Pass 1 only stores 1, and pass 2 sends it when 2 arrives. Pass 3 has no data and leaves the
    // stored 2 for pass 4. In pass 5 a reset comes with the 4: the stored 3 is dropped, nothing is
    // sent and 4 is stored, so pass 6 sends 4. The feeder overwrites its value in place, so a
    // block that kept a pointer to its input would send 2 in pass 2 instead of 1.
    runSteps("BlockDelay", {{matrix(1, 1, {1}), std::nullopt, false, std::nullopt},
                            {matrix(1, 1, {2}), std::nullopt, false, matrix(1, 1, {1})},
                            {std::nullopt, std::nullopt, false, std::nullopt},
                            {matrix(1, 1, {3}), std::nullopt, false, matrix(1, 1, {2})},
                            {matrix(1, 1, {4}), matrix(1, 1, {1}), false, std::nullopt},
                            {matrix(1, 1, {5}), std::nullopt, false, matrix(1, 1, {4})}});
}

// Checks the defaults and limits set by the constructor, then that a pass with input leaves the
// output unflushed.
TEST(TestEmbeddableTest, CCodeCarriesItsPropertiesAndSendsNothing)
{
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("BlockCCode");
    EXPECT_EQ(block.get("ImplCode"), "");
    EXPECT_EQ(block.get("InputSize"), "1");
    EXPECT_EQ(block.get("OutputSize"), "1");
    // One value beyond each end of the range, tried on different properties, as both sizes get
    // their limits from the same helper. The message must match exactly, including the step of 0.
    BlockTest::expectFailure([&] { block.set("OutputSize", "40000"); }, "Out of range",
                             "40000 does not fit in [1;32767], (step : 0)");
    BlockTest::expectFailure([&] { block.set("InputSize", "0"); }, "Out of range",
                             "0 does not fit in [1;32767], (step : 0)");
    // The refused 40000 must leave the earlier value in place.
    EXPECT_EQ(block.get("OutputSize"), "1");
    // The upper limit itself is accepted.
    block.set("InputSize", "32767");
    // This block's command is spelled with a capital, unlike the "reset" of the feedback and delay
    // blocks.
    block.command("Reset");
    block.feed("input", matrix(1, 2, {1, 2}), 1.0);
    // The value fed above arrives in the first of the two passes; the check below looks at the
    // last one.
    harness.passes(2);
    EXPECT_TRUE(BlockTest::isNoOutput(block.output("output")));
}

// A flow holding BlockDelay of both plug-ins, written and read back: each
// block is made again by the factory of its own plug-in.
TEST(TestEmbeddableTest, FlowFileKeepsEachBlocksPlugin)
{
    // Made directly rather than through a BlockHarness, which loads one plug-in and brings its own
    // flow manager. Declared before the two libraries, it is destroyed after them.
    Weft::Core::FlowManager flowManager;
    BlockTest::PluginLibrary test(Plugin);
    // The version in this file name must agree with the one given for "fromFlow" below.
    BlockTest::PluginLibrary flow("WeftPluginFlowEmbeddable-1.1.4");
    test.start();
    flow.start();
    struct Block
    {
        const char* name;
        const char* plugin;
        const char* version;
    };
    // Both blocks have the type BlockDelay, so only the plug-in name and version tell their
    // factories apart.
    const Block blocks[] = {{"fromTest", "TestEmbeddable", QB_BENCH_VERSION},
                            {"fromFlow", "FlowEmbeddable", "1.1.4"}};
    Weft::Core::FilterManager& written = flowManager.createFilterManager("both");
    for (const Block& b : blocks)
        written.createFilter(b.name, "BlockDelay", b.plugin, b.version,
                             Weft::Core::FactoryResolver::Exact);

    // Removes the file when it goes out of scope.
    Poco::TemporaryFile file;
    Weft::Core::FlowManagerWriter(flowManager).write(file.path());
    // The first flow goes before the file is read, so the blocks found under "both" afterwards can
    // only come from the file. The reference "written" must not be used from here on.
    flowManager.destroyFilterManager("both");
    Weft::Core::FlowManagerReader reader(flowManager);
    reader.read(file.path());
    EXPECT_TRUE(reader.getErrors().empty());

    Weft::Core::FilterManager& read = flowManager.getFilterManager("both");
    for (const Block& b : blocks)
    {
        SCOPED_TRACE(b.name);
        // Asks which factory stands behind the block that was read, since a block's name and type
        // would look the same had the wrong plug-in made it.
        const Weft::Core::AbstractFilterFactory& factory =
            flowManager.getFilterFactory().getFactory(&read.getFilter(b.name));
        EXPECT_EQ(factory.getComponentName(), b.plugin);
        EXPECT_EQ(factory.getVersion(), Weft::Core::ComponentVersion(b.version));
        EXPECT_EQ(std::string(factory.getType()), "BlockDelay");
    }
    // The flow's blocks come from the plug-ins' factories, so they are destroyed before the
    // plug-ins stop, in the reverse order of their start. The checks above are EXPECTs, so a
    // mismatch still reaches this cleanup.
    flowManager.destroyFilterManager("both");
    flow.stop();
    test.stop();
}

} // namespace
