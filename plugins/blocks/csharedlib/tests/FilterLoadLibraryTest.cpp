// The C library block with the real plug-in and copies of the test's user
// library: pins from the manifest, the step called once per complete pass with
// the element arrays in order, loading and unloading.
#include "UserLibraryCopy.h"

#include "BlockTest/BlockHarness.h"
#include "BlockTest/PluginCheck.h"
#include "Weft/Core/AbstractInputPin.h"
#include "Weft/Core/AbstractOutputPin.h"
#include "Weft/Core/FileNameProperty.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/FlowManagerReader.h"
#include "Weft/Core/FlowManagerWriter.h"

#include <Poco/AutoPtr.h>
#include <Poco/TemporaryFile.h>
#include <Poco/Util/XMLConfiguration.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using namespace CSharedLibTest;
using BlockTest::BlockHarness;
using BlockTest::expectFailure;
using BlockTest::TestedBlock;

namespace
{

// Lists the pins in the order the block keeps them, so comparing the result checks order as well
// as names.
std::vector<std::string> inputNames(const TestedBlock& block)
{
    std::vector<std::string> names;
    for (const auto& entry : block.filter().getInputPins())
        names.push_back(entry.first);
    return names;
}

// The list includes the block's own "perf", which no manifest mentions.
std::vector<std::string> outputNames(const TestedBlock& block)
{
    std::vector<std::string> names;
    for (const auto& entry : block.filter().getOutputPins())
        names.push_back(entry.first);
    return names;
}

// The library chosen and its pins linked.
TestedBlock& blockOf(BlockHarness& harness, const UserLibraryCopy& library,
                     const std::string& name = "user")
{
    TestedBlock& block = harness.create("FilterLoadLibrary", name);
    // This alone reads the manifest and makes the pins, before anything is loaded. A manifest that
    // cannot be used does not throw here; its error appears when "loaded" is set.
    block.set("library", library.path());
    block.linkNewPins();
    return block;
}

// All elements are equal, so the first element, which the user library logs, is enough to tell
// which matrix arrived.
CvxMatrixXd filled(Eigen::Index rows, Eigen::Index cols, double value)
{
    return CvxMatrixXd::Constant(rows, cols, value);
}

} // namespace

// Takes each manifest from its pins to finished passes. The pins must exist while the library is
// still unloaded, and the log written by the user library then shows what the step was really
// given.
TEST(FilterLoadLibraryTest, ManifestsGivePinsAndTheStepGetsInputsThenOutputs)
{
    struct Row
    {
        const char* name;
        std::string manifest;
        std::vector<std::string> inputs;
        std::vector<std::string> outputs; // after "perf"
        // Each input's rows x cols, in order; the step is fed input i with 10 + i.
        std::vector<std::pair<int, int>> sizes;
    };
    // The step named in a row has to fit the row's pin counts, as in step_2_3 for two inputs and
    // three outputs. The sizes differ within a row so that swapped pins would show.
    const std::vector<Row> rows = {
        {"from zero",
         "symbol-step=step_1_1\ninput-0=a 3 1\noutput-0=b 3 1\n",
         {"a"},
         {"b"},
         {{3, 1}}},
        {"from one",
         "symbol-step=step_1_1\ninput-1=a 3 1\noutput-1=b 3 1\n",
         {"a"},
         {"b"},
         {{3, 1}}},
        {"a gap ends the inputs",
         "symbol-step=step_1_1\ninput-0=a 3 1\ninput-2=c 3 1\noutput-0=b 2 2\n",
         {"a"},
         {"b"},
         {{3, 1}}},
        {"no pins", "symbol-step=step_0_0\n", {}, {}, {}},
        {"two in, three out",
         "symbol-step=step_2_3\ninput-0=x 1 1\ninput-1=y 2 3\noutput-0=p 1 1\noutput-1=q 4 1\n"
         "output-2=r 2 2\n",
         {"x", "y"},
         {"p", "q", "r"},
         {{1, 1}, {2, 3}}},
        {"eight by eight",
         "symbol-step=step_8_8\n"
         "input-0=i0 1 1\ninput-1=i1 1 1\ninput-2=i2 1 1\ninput-3=i3 1 1\n"
         "input-4=i4 1 1\ninput-5=i5 1 1\ninput-6=i6 1 1\ninput-7=i7 2 1\n"
         "output-0=o0 1 1\noutput-1=o1 1 1\noutput-2=o2 1 1\noutput-3=o3 1 1\n"
         "output-4=o4 1 1\noutput-5=o5 1 1\noutput-6=o6 1 1\noutput-7=o7 1 2\n",
         {"i0", "i1", "i2", "i3", "i4", "i5", "i6", "i7"},
         {"o0", "o1", "o2", "o3", "o4", "o5", "o6", "o7"},
         {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {2, 1}}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        UserLibraryCopy library(row.manifest);
        BlockHarness harness(Plugin);
        TestedBlock& block = blockOf(harness, library);
        EXPECT_EQ(row.inputs, inputNames(block));
        // "perf" comes first, ahead of the outputs of the manifest.
        std::vector<std::string> outputs = {"perf"};
        outputs.insert(outputs.end(), row.outputs.begin(), row.outputs.end());
        EXPECT_EQ(outputs, outputNames(block));
        EXPECT_FALSE(library.isLoaded());

        block.set("loaded", "1");
        EXPECT_EQ("1", block.get("loaded"));
        EXPECT_TRUE(library.isLoaded());
        // Two passes show that the step runs once in each of them, also for the row without pins,
        // where nothing is fed.
        for (int pass = 0; pass < 2; ++pass)
        {
            for (std::size_t i = 0; i < row.inputs.size(); ++i)
                block.feed(row.inputs[i], filled(row.sizes[i].first, row.sizes[i].second, 10.0 + i),
                           1.0 + pass);
            harness.pass();
        }
        const std::vector<std::string> steps = library.calls("step");
        // Stops here on a wrong count, because back() on an empty list would be undefined.
        ASSERT_EQ(2u, steps.size());
        // "step", the input count, each input's first element, then the pointers.
        const std::vector<std::string> step = words(steps.back());
        const std::size_t n = row.inputs.size();
        const std::size_t m = row.outputs.size();
        // For two inputs and three outputs this is 2 + 2 + 2 + 3 = 9 words. A shorter line must
        // stop the test before the indexing below.
        ASSERT_EQ(2 + n + n + m, step.size());
        EXPECT_EQ(std::to_string(n), step[1]);
        for (std::size_t i = 0; i < n; ++i)
            EXPECT_EQ(std::to_string(10 + i), step[2 + i]) << "input " << i;
        for (std::size_t j = 0; j < m; ++j)
        {
            const std::string& pin = row.outputs[j];
            // The output pointers follow the two leading words, n values and n input pointers.
            // With two inputs, output q (j = 1) is word 2 + 4 + 1 = 7. Equality with the held
            // matrix's data shows that the step writes straight into it, with no buffer between.
            EXPECT_EQ(address(block.heldValue(pin).data()), step[2 + 2 * n + j]) << pin;
            ASSERT_TRUE(block.output(pin).has_value()) << pin;
            // The user library puts 100 + j into the first element of output j, so outputs passed
            // in the wrong order would be noticed.
            EXPECT_EQ(100.0 + j, block.output(pin)->value(0, 0)) << pin;
        }
        ASSERT_TRUE(block.output("perf").has_value());
        EXPECT_EQ(1, block.output("perf")->value.rows());
        EXPECT_EQ(1, block.output("perf")->value.cols());
        // Only a range is asked of "perf", not an exact value.
        EXPECT_GT(block.output("perf")->value(0, 0), 0.0);
        EXPECT_LT(block.output("perf")->value(0, 0), 1.0);
    }
}

// Every way a load can fail here has to end in the same state: "loaded" back at 0, the library out
// of the process, and a pass that does not call the step.
TEST(FilterLoadLibraryTest, LoadsThatFailUnloadTheLibrary)
{
    // step_8_8 is a function the library does have, so this row can fail only because of its nine
    // inputs. The output line comes first in the text, which makes no difference to the parse.
    std::string nine = "symbol-step=step_8_8\noutput-0=o 1 1\n";
    for (int i = 0; i < 9; ++i)
        nine += "input-" + std::to_string(i) + "=i" + std::to_string(i) + " 1 1\n";
    struct Row
    {
        const char* name;
        std::string manifest;
        const char* kind;
        std::string message;
        std::size_t pins; // manifest pins kept
    };
    // The pins kept depend on how far the load got. A manifest that parses keeps its pins even
    // when the shape is unsupported or the step is missing, so nine inputs and one output leave
    // 10. One that does not parse leaves none. An empty message means that only the kind is
    // compared.
    const std::vector<Row> rows = {
        {"nine inputs", nine, "Not implemented", "number of I/O not supported yet", 10},
        {"one input, no output", "symbol-step=step_1_1\ninput-0=a 1 1\n", "Not implemented",
         "number of I/O not supported yet", 1},
        {"a short pin line", "symbol-step=step_1_1\ninput-0=a 3\noutput-0=b 3 1\n",
         "Bad data format", "input-0 description format is not: \"name row col\"", 0},
        {"a step not exported", "symbol-step=missing\ninput-0=a 1 1\noutput-0=b 1 1\n", "Not found",
         "missing", 2},
        {"no manifest", "", "File not found", "", 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        UserLibraryCopy library(row.manifest);
        BlockHarness harness(Plugin);
        TestedBlock& block = blockOf(harness, library);
        try
        {
            block.set("loaded", "1");
            // ADD_FAILURE does not throw, so the checks after the try block still run for a load
            // that wrongly succeeds.
            ADD_FAILURE() << "loaded";
        }
        catch (const Poco::Exception& e)
        {
            EXPECT_STREQ(row.kind, e.name());
            if (!row.message.empty())
            {
                EXPECT_EQ(row.message, e.message());
            }
        }
        EXPECT_EQ("0", block.get("loaded"));
        EXPECT_FALSE(library.isLoaded());
        // The one subtracted is "perf", which stays whatever the manifest says.
        EXPECT_EQ(row.pins,
                  block.filter().getInputPins().size() + block.filter().getOutputPins().size() - 1);
        // A pass after the failed load must neither fail nor reach the step.
        harness.pass();
        EXPECT_TRUE(library.calls("step").empty());
    }
}

// Guards against deciding by "newer than the last read" whether to read the manifest again. After
// a failed read the pins are gone, so the good file has to be read even if its time is the one
// already seen.
TEST(FilterLoadLibraryTest, AManifestPutBackAfterAFailedReadIsReadAgain)
{
    const std::string good = "symbol-step=step_1_1\ninput-0=a 1 1\noutput-0=b 1 1\n";
    UserLibraryCopy library(good);
    BlockHarness harness(Plugin);
    TestedBlock& block = blockOf(harness, library);
    const Poco::Timestamp readAt = Poco::File(library.file("manifest.txt")).getLastModified();
    library.writeManifest("symbol-step=step_1_1\ninput-0=a 1\noutput-0=b 1 1\n");
    // Poco timestamps count microseconds, so this is one second later, a change that shows even
    // where file times are kept in whole seconds.
    Poco::File(library.file("manifest.txt")).setLastModified(readAt + 1000000);
    expectFailure([&] { block.set("loaded", "1"); }, "Bad data format",
                  "input-0 description format is not: \"name row col\"");
    // The failed read took away the pins of the first, good manifest.
    EXPECT_TRUE(inputNames(block).empty());

    // Put back from a copy that kept its time: no later than the first read.
    library.writeManifest(good);
    Poco::File(library.file("manifest.txt")).setLastModified(readAt);
    block.set("loaded", "1");
    // Without its pins the step would be called with no arguments at all.
    ASSERT_EQ(std::vector<std::string>{"a"}, inputNames(block));
    ASSERT_EQ(2u, outputNames(block).size()) << "b and perf";
    // The pins are new ones, so the links made in blockOf no longer serve.
    block.linkNewPins();
    block.feed("a", filled(1, 1, 2.0), 1.0);
    harness.pass();
    EXPECT_EQ(1u, library.calls("step").size());
}

// The user library's log is compared as a whole, so both the order of the calls and the absence of
// further ones are checked.
TEST(FilterLoadLibraryTest, InitializeAfterLoadingAndTerminateBeforeUnloading)
{
    UserLibraryCopy library("symbol-step=step_0_0\nsymbol-initialize=initialize\n"
                            "symbol-terminate=terminate\n");
    BlockHarness harness(Plugin);
    TestedBlock& block = blockOf(harness, library);
    EXPECT_EQ("initialize", block.get("symbol-initialize"));
    EXPECT_EQ("terminate", block.get("symbol-terminate"));
    EXPECT_EQ("step_0_0", block.get("symbol-step"));
    // The manifest has no line for this one; the name comes from the block itself.
    EXPECT_EQ("outputManifest", block.get("symbol-manifest"));
    block.set("loaded", "1");
    harness.pass();
    block.set("loaded", "0");
    EXPECT_FALSE(library.isLoaded());
    // The manifest function runs first, since what it writes decides the rest. The 0 after "step"
    // is the number of inputs.
    const std::vector<std::string> expected = {"manifest", "initialize 1", "step 0", "terminate"};
    EXPECT_EQ(expected, library.calls());
    // Unloaded, nothing runs.
    harness.pass();
    EXPECT_EQ(expected, library.calls());

    // Destroying a block that is still loaded must go through the same terminate and unload as
    // setting "loaded" to 0.
    block.set("loaded", "1");
    harness.destroy(block);
    EXPECT_EQ("terminate", library.calls().back());
    EXPECT_FALSE(library.isLoaded());
}

// The step runs only in a pass where every input has a new value with the right number of
// elements. Values do not wait for a later pass, and without a call no output is sent, not even
// "perf".
TEST(FilterLoadLibraryTest, APassWithoutEveryInputCallsNothingAndSendsNothing)
{
    UserLibraryCopy library("symbol-step=step_2_1\ninput-0=a 3 1\ninput-1=b 1 2\n"
                            "output-0=c 1 1\n");
    BlockHarness harness(Plugin);
    TestedBlock& block = blockOf(harness, library);
    block.set("loaded", "1");
    struct Pass
    {
        const char* name;
        // No value means that the pin is not fed in this pass.
        std::optional<CvxMatrixXd> a;
        std::optional<CvxMatrixXd> b;
        bool called;
    };
    // The passes share one block, so their order matters: "only b" means something only because a
    // was fed just before. The 2 x 1 matrix is refused where 3 elements are wanted, while 1 x 3 is
    // accepted for 3 x 1, as the count decides and not the shape.
    const std::vector<Pass> passes = {
        {"only a", filled(3, 1, 1), std::nullopt, false},
        // a's value went with the pass before.
        {"only b", std::nullopt, filled(1, 2, 2), false},
        {"both", filled(3, 1, 3), filled(1, 2, 4), true},
        {"a too small", filled(2, 1, 5), filled(1, 2, 6), false},
        {"same count, other shape", filled(1, 3, 7), filled(2, 1, 8), true},
        {"nothing", std::nullopt, std::nullopt, false},
    };
    // The log keeps growing over the passes, so the expected number is a running total: 0, 0, 1,
    // 1, 2, 2.
    std::size_t calls = 0;
    for (const Pass& pass : passes)
    {
        SCOPED_TRACE(pass.name);
        if (pass.a)
            block.feed("a", *pass.a, 1.0);
        if (pass.b)
            block.feed("b", *pass.b, 1.0);
        harness.pass();
        calls += pass.called ? 1 : 0;
        EXPECT_EQ(calls, library.calls("step").size());
        EXPECT_EQ(pass.called, block.output("perf").has_value());
        EXPECT_EQ(pass.called, block.output("c").has_value());
    }
    // The first ten characters hold the input count and both first elements; the pointers after
    // them vary. 7 and 8 show that the values refused in the earlier pass were not used.
    EXPECT_EQ("step 2 7 8", library.calls("step").back().substr(0, 10));
}

// Setting the same path again is not a no-op: it unloads, calling terminate on the way, and
// replaces the pins even though the manifest is unchanged.
TEST(FilterLoadLibraryTest, SettingTheLibraryAgainUnloadsAndMakesNewPins)
{
    UserLibraryCopy library("symbol-step=step_1_1\nsymbol-terminate=terminate\n"
                            "input-0=a 1 1\noutput-0=b 1 1\n");
    BlockHarness harness(Plugin);
    TestedBlock& block = blockOf(harness, library);
    block.set("loaded", "1");
    // Without this check the one for a missing link below could pass on a pin that was never
    // linked.
    EXPECT_TRUE(block.filter().getInputPin("a").isAttached());

    block.set("library", library.path());
    EXPECT_EQ("0", block.get("loaded"));
    EXPECT_FALSE(library.isLoaded());
    EXPECT_EQ("terminate", library.calls().back());
    // The link went with the old pin (the new one may reuse its address, so
    // only the links tell the two apart).
    const Weft::Core::AbstractInputPin& after = block.filter().getInputPin("a");
    EXPECT_FALSE(after.isAttached());
    // The output side is checked too, so that no link is left from the new b to its old target.
    EXPECT_EQ(0u, block.filter().getOutputPin("b").getTargets().size());
}

// "loaded" becomes writable only once a library is chosen, and the symbol names come from the
// manifest or the block, not from the user.
TEST(FilterLoadLibraryTest, PropertiesTheUserCannotSet)
{
    BlockHarness harness(Plugin);
    TestedBlock& block = harness.create("FilterLoadLibrary", "user");
    expectFailure([&] { block.set("loaded", "1"); }, "No permission",
                  "Property 'loaded' is not writable");
    for (const char* symbol :
         {"symbol-step", "symbol-initialize", "symbol-terminate", "symbol-manifest"})
        expectFailure([&] { block.set(symbol, "other"); }, "No permission",
                      std::string("Property '") + symbol + "' is not writable");

    UserLibraryCopy library("symbol-step=step_0_0\n");
    block.set("library", library.path());
    block.set("loaded", "1");
    // Clearing the library of a loaded block unloads it and takes the permission away again.
    block.set("library", "");
    EXPECT_FALSE(library.isLoaded());
    expectFailure([&] { block.set("loaded", "1"); }, "No permission",
                  "Property 'loaded' is not writable");
}

// A library can write its own manifest while it is being loaded. The pins and the step must then
// come from the new text, not from what was read when the library was chosen.
TEST(FilterLoadLibraryTest, TheManifestFunctionRunsBeforeTheManifestIsRead)
{
    UserLibraryCopy library("symbol-step=step_0_0\n");
    BlockHarness harness(Plugin);
    TestedBlock& block = blockOf(harness, library);
    EXPECT_TRUE(inputNames(block).empty());
    // Prepares the text that the library's manifest function will write during the load, so the
    // pins seen so far are still those of the old file.
    library.writeNextManifest("symbol-step=step_1_1\ninput-0=a 1 1\noutput-0=b 1 1\n");
    block.set("loaded", "1");
    EXPECT_EQ(std::vector<std::string>{"a"}, inputNames(block));
    EXPECT_EQ("step_1_1", block.get("symbol-step"));
    // The pins appeared during the load, after blockOf had done its linking.
    block.linkNewPins();
    block.feed("a", filled(1, 1, 4), 1.0);
    harness.pass();
    // The longer prefix checks the input count and the first value together: one input, holding 4.
    ASSERT_EQ(1u, library.calls("step 1 4").size());
}

// Writes a flow with a loaded block, destroys that block and reads the flow back. The block made
// by the reader has to load the library without anyone setting "loaded".
TEST(FilterLoadLibraryTest, AutoLoadInAFlowFileLoadsOnOpen)
{
    UserLibraryCopy library("symbol-step=step_0_0\nsymbol-initialize=initialize\n");
    BlockHarness harness(Plugin);
    Poco::TemporaryFile file;
    {
        TestedBlock& block = harness.create("FilterLoadLibrary", "user");
        // Set before the library, so that choosing the library loads it at once.
        block.set("autoLoad", "1");
        block.set("library", library.path());
        EXPECT_EQ("1", block.get("loaded"));
        Weft::Core::FlowManagerWriter(harness.getFlowManager()).write(file.path());
        // The original has to go first. Otherwise the library would still be loaded through it,
        // and the last checks would prove nothing about the reader.
        harness.destroy(block);
    }
    EXPECT_FALSE(library.isLoaded());
    // The first block has already called initialize, so only the increase by one counts.
    const std::size_t initialized = library.calls("initialize").size();

    Weft::Core::FlowManagerReader reader(harness.getFlowManager());
    // The harness's own filter manager still exists, so the imported one may get another name; it
    // is looked up below through the names the reader reports.
    reader.setManagerImportMode(Weft::Core::FlowManagerReader::RenameIfExists);
    reader.read(file.path());
    // The streamed part is evaluated only when the assertion fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(reader.getErrors().empty()) << reader.getErrors().front();
    const Weft::Core::Filter& loaded = harness.getFlowManager()
                                           .getFilterManager(reader.getCreatedFilterMgrNames()[0])
                                           .getFilter("user");
    EXPECT_EQ("1", loaded.getProperty("loaded").serialize());
    EXPECT_TRUE(library.isLoaded());
    EXPECT_EQ(initialized + 1, library.calls("initialize").size());
}

// Unlike setting "loaded", an automatic load does not throw out of setting the library. The error
// goes to the log, and the block stays usable but unloaded.
TEST(FilterLoadLibraryTest, AFailedAutoLoadIsLoggedAndLeavesTheBlockUnloaded)
{
    UserLibraryCopy library("symbol-step=missing\n");
    BlockHarness harness(Plugin);
    TestedBlock& block = harness.create("FilterLoadLibrary", "user");
    block.set("autoLoad", "1");
    block.set("library", library.path());
    EXPECT_EQ("0", block.get("loaded"));
    EXPECT_FALSE(library.isLoaded());
    const std::vector<std::string> log = harness.logTexts();
    // The text joins the block's name, the library's path and the exception's kind and message.
    const std::string expected = "[user] loading " + library.path() + ": Not found: missing";
    EXPECT_NE(log.end(), std::find(log.begin(), log.end(), expected));
}

// The load after an unload is logged like the first one, so two rounds give exactly two equal
// lines.
TEST(FilterLoadLibraryTest, EachLoadIsLoggedWithTheFile)
{
    UserLibraryCopy library("symbol-step=step_0_0\n");
    BlockHarness harness(Plugin);
    TestedBlock& block = blockOf(harness, library);
    for (int i = 0; i < 2; ++i)
    {
        block.set("loaded", "1");
        block.set("loaded", "0");
    }
    const std::vector<std::string> log = harness.logTexts();
    EXPECT_EQ(2,
              std::count(log.begin(), log.end(), "[user] loading the library " + library.path()));
}

// Both copies export functions of the same names. Each block has to call those of its own file,
// which a lookup across the whole process would not ensure.
TEST(FilterLoadLibraryTest, TwoLibrariesWithTheSameNamesKeepTheirOwn)
{
    const std::string manifest = "symbol-step=step_0_0\nsymbol-initialize=initialize\n";
    UserLibraryCopy first(manifest);
    UserLibraryCopy second(manifest);
    BlockHarness harness(Plugin);
    TestedBlock& one = blockOf(harness, first, "one");
    TestedBlock& two = blockOf(harness, second, "two");
    one.set("loaded", "1");
    two.set("loaded", "1");
    harness.passes(3);
    // Each copy has a log of its own. A block calling into the wrong library would give 6 and 0
    // here instead of 3 and 3.
    EXPECT_EQ(3u, first.calls("step").size());
    EXPECT_EQ(3u, second.calls("step").size());
    EXPECT_EQ(1u, first.calls("initialize").size());
    EXPECT_EQ(1u, second.calls("initialize").size());
}

TEST(FilterLoadLibraryTest, ThePlugin)
{
    BlockHarness harness(Plugin);
    BlockTest::expectPluginDescription(
        harness, {"CSharedLib", "0.2.0", "Fri 08/19/2016", {"FilterLoadLibrary"}});
    TestedBlock& block = harness.create("FilterLoadLibrary", "user");
    // A cast to a reference throws on a property of another type, which fails the test without a
    // null check.
    const auto& library =
        dynamic_cast<const Weft::Core::FileNameProperty&>(block.filter().getProperty("library"));
    EXPECT_EQ("*.so", library.getFilter());
    EXPECT_TRUE(library.isInput());
    EXPECT_TRUE(library.expandedVariables());
    // By default nothing is loaded on its own and no library is chosen.
    EXPECT_EQ("0", block.get("autoLoad"));
    EXPECT_EQ("", block.get("library"));
}

TEST(FilterLoadLibraryTest, TheHelpPageSaysALibraryIsCode)
{
    // The page is looked for under the executable's directory, and its name carries the plug-in
    // version. A new version has to be changed here and in ThePlugin.
    Poco::AutoPtr<Poco::Util::XMLConfiguration> help(new Poco::Util::XMLConfiguration(
        BlockTest::executableDir() + "help/WeftPluginCSharedLib-0.2.0.xml"));
    // Picks the filter element by its name attribute. A missing element throws instead of giving
    // an empty text.
    const std::string detailed = help->getString("filter[@name=FilterLoadLibrary].detailed");
    EXPECT_NE(std::string::npos, detailed.find("is code, not data")) << detailed;
}
