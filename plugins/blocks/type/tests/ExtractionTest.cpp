// Extraction and insertion under both sets of names, and the parameter
// inputs of the internal blocks.
#include "TypeArrayTestSupport.h"

#include "Weft/Core/FlowManager.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/Synchronizer.h"

#include <chrono>
#include <future>
#include <limits>

namespace
{

using namespace TypeArrayTest;
using BlockTest::matrix;
using BlockTest::TestedBlock;
using std::nullopt;

// The pin and property names of one block; "in" is the main input.
struct ExtractNames
{
    std::string file;
    std::string type;
    std::string in;
    std::string out;
    std::string startRow;
    std::string startCol;
    std::string rows;
    std::string cols;
    std::string zeroFill;
};

// Filled by position: file, type, the two pins, then the five properties in the order used by
// ExtractCase. All are strings, so the compiler does not notice a wrong order.
const ExtractNames blockExtract{InternalFile, "FilterBlockExtract", "In",
                                "Out",        "StartRow",           "StartCol",
                                "BlockRows",  "BlockCols",          "ZeroFill"};
const ExtractNames extract{PublicFile, "FilterExtract", "array", "extracted", "rowIdx",
                           "colIdx",   "rows",          "cols",  "zeroFill"};

// Start row, start column, rows, columns, zero fill.
struct ExtractCase
{
    const char* name;
    // Indexed in step with the list of property names built in the test, so it needs five entries
    // in exactly that order.
    std::vector<std::string> settings;
    std::optional<CvxMatrixXd> out;
};

TEST(ExtractionTest, Table)
{
    // The input counts 0 to 15 row by row in a 4 x 4 matrix. Start row 1 and column 2 with size 2
    // x 2 gives 6 7 / 10 11. At start 3, 3 just the 15 lies inside: it comes out alone, or padded
    // to 2 x 2 with zero fill. A start outside the input gives nothing, even with zero fill.
    const std::vector<ExtractCase> cases{
        {"inside", {"1", "2", "2", "2", "0"}, matrix(2, 2, {6, 7, 10, 11})},
        {"clipped", {"3", "3", "2", "2", "0"}, row({15})},
        {"zero filled", {"3", "3", "2", "2", "1"}, matrix(2, 2, {15, 0, 0, 0})},
        {"zero filled inside", {"0", "0", "1", "2", "1"}, row({0, 1})},
        {"start row outside", {"4", "0", "1", "1", "0"}, nullopt},
        {"start column outside", {"0", "4", "1", "1", "1"}, nullopt},
        {"whole", {"0", "0", "4", "4", "0"}, counting(4, 4)},
    };
    for (const ExtractNames& names : {blockExtract, extract})
    {
        BlockTest::BlockHarness harness(names.file);
        for (const ExtractCase& c : cases)
        {
            SCOPED_TRACE(names.type + ": " + c.name);
            TestedBlock& block = harness.create(names.type);
            // The order must follow the settings of the cases, since the loop below pairs the two
            // lists by index.
            const std::vector<std::string> properties{names.startRow, names.startCol, names.rows,
                                                      names.cols, names.zeroFill};
            for (std::size_t i = 0; i < properties.size(); ++i)
                block.set(properties[i], c.settings[i]);
            runSteps(harness, block, names.in, names.out, {{"", counting(4, 4), 3.0, c.out}});
            harness.destroy(block);
        }
    }
}

// An input without rows gives no output. The properties refuse negative starts and zero sizes,
// whereas the parameter inputs tested below can carry such values.
TEST(ExtractionTest, EmptyInputAndRanges)
{
    for (const ExtractNames& names : {blockExtract, extract})
    {
        SCOPED_TRACE(names.type);
        BlockTest::BlockHarness harness(names.file);
        TestedBlock& block = harness.create(names.type);
        runSteps(harness, block, names.in, names.out, {{"", empty(0, 4), 1.0, nullopt}});
        BlockTest::expectFailure([&] { block.set(names.rows, "0"); }, "Out of range",
                                 "0 does not fit in [1;200000], (step : 1)");
        BlockTest::expectFailure([&] { block.set(names.startCol, "-1"); }, "Out of range",
                                 "-1 does not fit in [0;200000], (step : 1)");
    }
}

// Parameter values fed before one pass of a 4 x 4 input, then the output.
struct ParameterCase
{
    const char* name;
    // Pin name and value, fed in this order. Only the first element of a value is used.
    std::vector<std::pair<std::string, CvxMatrixXd>> parameters;
    // Set before the parameters are fed, so a valid parameter replaces the property and an ignored
    // one leaves it in force.
    Properties properties;
    std::optional<CvxMatrixXd> out;
};

TEST(ExtractionTest, ParameterInputs)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A negative start covers rows above the input: start -1 with 2 rows leaves row 0, preceded by
    // a row of zeros when filling. Fractions are cut towards zero, so 2.7 is 2 and -0.5 is 0. NaN
    // and 1e10 have no int value and leave the property in force. Start 3 plus 2147483647 exceeds
    // a 32-bit int, and the block must still be clipped to the last row.
    const std::vector<ParameterCase> cases{
        {"a negative start cuts the block, zero filled",
         {{"StartRow", row({-1})}, {"BlockRows", row({2})}},
         {{"BlockCols", "4"}, {"ZeroFill", "1"}},
         matrix(2, 4, {0, 0, 0, 0, 0, 1, 2, 3})},
        {"a negative start cuts the block",
         {{"StartRow", row({-1})}, {"BlockRows", row({2})}},
         {{"BlockCols", "4"}},
         row({0, 1, 2, 3})},
        {"truncated", {{"BlockRows", row({2.7})}, {"StartCol", row({-0.5})}}, {}, column({0, 4})},
        {"the first element counts", {{"StartRow", matrix(1, 2, {1, 3})}}, {}, row({4})},
        {"an empty value changes nothing",
         {{"StartRow", empty(0, 1)}},
         {{"StartRow", "2"}},
         row({8})},
        {"a negative size gives nothing", {{"BlockRows", row({-1})}}, {}, nullopt},
        {"a start that sums with the size to nothing",
         {{"StartRow", row({-2})}, {"BlockRows", row({2})}},
         {},
         nullopt},
        {"NaN is ignored", {{"StartRow", row({nan})}}, {{"StartRow", "1"}}, row({4})},
        {"beyond int is ignored",
         {{"BlockRows", row({1e10})}},
         {{"BlockRows", "2"}},
         column({0, 4})},
        {"largest sizes do not wrap",
         {{"StartRow", row({3})},
          {"BlockRows", row({2147483647})},
          {"BlockCols", row({2147483647})}},
         {},
         row({12, 13, 14, 15})},
    };
    BlockTest::BlockHarness harness(InternalFile);
    for (const ParameterCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestedBlock& block = harness.create("FilterBlockExtract");
        setAll(block, c.properties);
        for (const auto& parameter : c.parameters)
            block.feed(parameter.first, parameter.second, 9.0);
        runSteps(harness, block, "In", "Out", {{"", counting(4, 4), 3.0, c.out}});
        harness.destroy(block);
    }
}

// Property and parameter input set the same row count, and the later one applies. The steps share
// one block because each depends on what the previous one left.
TEST(ExtractionTest, TheLastWriterWins)
{
    BlockTest::BlockHarness harness(InternalFile);
    TestedBlock& block = harness.create("FilterBlockExtract");
    block.feed("BlockRows", row({2.7}), 1.0);
    runSteps(harness, block, "In", "Out", {{"", counting(4, 4), 1.0, column({0, 4})}});
    // Assigning the property overrides the 2 taken from the parameter, so three rows come out.
    block.set("BlockRows", "3");
    runSteps(harness, block, "In", "Out", {{"", counting(4, 4), 2.0, column({0, 4, 8})}});
    // The property keeps its own value when a parameter replaces it.
    block.feed("BlockRows", row({1}), 1.0);
    runSteps(harness, block, "In", "Out", {{"", counting(4, 4), 3.0, column({0})}});
    EXPECT_EQ(block.get("BlockRows"), "3");
    // Without a main value the parameters wait.
    block.feed("BlockRows", row({2}), 1.0);
    // This pass has no main value, so the 2 fed above stays on its pin. The next pass takes it
    // together with the input and sends two rows.
    runSteps(harness, block, "In", "Out", {{"", nullopt, 0.0, nullopt}});
    runSteps(harness, block, "In", "Out", {{"", counting(4, 4), 4.0, column({0, 4})}});
}

// Parameter inputs linked from an idle flow never hold a pass up.
TEST(ExtractionTest, APassNeverWaitsForAParameter)
{
    BlockTest::BlockHarness harness(InternalFile);
    TestedBlock& extractBlock = harness.create("FilterBlockExtract", "extract");
    TestedBlock& insertBlock = harness.create("FilterBlockInsert", "insert");
    Weft::Core::FilterManager& idle = harness.getFlowManager().createFilterManager("idle");
    std::vector<std::unique_ptr<PinFeeder>> feeders;
    // Replaces the harness's own link with one from the idle flow, which does not run during the
    // test. Feeder names join the block's name and the pin, as both blocks have a StartRow and a
    // StartCol.
    auto link = [&](TestedBlock& block, const std::string& pin)
    {
        block.unlink(pin);
        feeders.push_back(std::make_unique<PinFeeder>(idle, block.getName() + pin));
        feeders.back()->out.addTarget(block.filter().getInputPin(pin), true);
    };
    for (const char* pin : {"StartRow", "StartCol", "BlockRows", "BlockCols"})
        link(extractBlock, pin);
    link(insertBlock, "StartRow");
    link(insertBlock, "StartCol");

    extractBlock.feed("In", counting(2, 2), 1.0);
    insertBlock.feed("A", row({7}), 2.0);
    insertBlock.feed("B", counting(2, 2), 2.0);
    // The pass runs on another thread so that a block waiting for the idle flow can be noticed
    // after ten seconds instead of hanging the test.
    std::future<void> pass = std::async(std::launch::async, [&] { harness.pass(); });
    if (pass.wait_for(std::chrono::seconds(10)) == std::future_status::timeout)
    {
        ADD_FAILURE() << "the pass waited for a parameter input";
        // Disabling the block's flow ends the wait.
        harness.getFlow().getSynchronizer()->disable();
    }
    // Waits for the pass to end and rethrows what it threw. The outputs may be read only after
    // this.
    pass.get();
    // With no parameter delivered, the defaults apply: one element from the corner here, and A
    // placed at row 0, column 0 below.
    EXPECT_TRUE(BlockTest::isOutput(extractBlock.output("Out"), row({0}), 1.0));
    EXPECT_TRUE(BlockTest::isOutput(insertBlock.output("AinB"), matrix(2, 2, {7, 1, 2, 3}), 2.0));
}

struct InsertNames
{
    std::string file;
    std::string type;
    std::string a;
    std::string b;
    std::string out;
    std::string startRow;
    std::string startCol;
};

const InsertNames blockInsert{InternalFile, "FilterBlockInsert", "A",       "B",
                              "AinB",       "StartRow",          "StartCol"};
const InsertNames insert{PublicFile,  "FilterInsert", "arrayA", "arrayB",
                         "arrayAinB", "rowIdx",       "colIdx"};

// A is written over B from the given start. When something is sent, it has the shape of B.
struct InsertCase
{
    const char* name;
    const char* startRow;
    const char* startCol;
    CvxMatrixXd a;
    CvxMatrixXd b;
    std::optional<CvxMatrixXd> out;
};

TEST(InsertionTest, Table)
{
    const CvxMatrixXd a = matrix(2, 2, {10, 11, 12, 13});
    // Parts of A beyond B are cut off: at start 2, 2 in a 3 x 3 matrix just the 10 fits, and a
    // larger A fills B with its upper left part. A start outside B or an empty matrix on either
    // side gives no output.
    const std::vector<InsertCase> cases{
        {"inside", "1", "0", a, counting(3, 3), matrix(3, 3, {0, 1, 2, 10, 11, 5, 12, 13, 8})},
        {"at the corner", "2", "2", a, counting(3, 3), matrix(3, 3, {0, 1, 2, 3, 4, 5, 6, 7, 10})},
        {"start row outside", "3", "0", a, counting(3, 3), nullopt},
        {"start column outside", "0", "3", a, counting(3, 3), nullopt},
        {"A larger than B", "0", "0", counting(3, 3), a, matrix(2, 2, {0, 1, 3, 4})},
        {"empty A", "0", "0", empty(0, 2), a, nullopt},
        {"empty B", "0", "0", a, empty(2, 0), nullopt},
    };
    for (const InsertNames& names : {blockInsert, insert})
    {
        BlockTest::BlockHarness harness(names.file);
        for (const InsertCase& c : cases)
        {
            SCOPED_TRACE(names.type + ": " + c.name);
            TestedBlock& block = harness.create(names.type);
            block.set(names.startRow, c.startRow);
            block.set(names.startCol, c.startCol);
            // The two times differ so that the expected 5.0 can only be the time of A.
            block.feed(names.a, c.a, 5.0);
            block.feed(names.b, c.b, 6.0);
            harness.pass();
            expectSent(block.output(names.out), c.out, 5.0);
            harness.destroy(block);
        }
    }
}

// An A without a B stays on its pin through the pass and is used when B comes, still with its own
// time of 5.0. Each pair is used once, so a further B alone sends nothing.
TEST(InsertionTest, AWaitsForB)
{
    for (const InsertNames& names : {blockInsert, insert})
    {
        SCOPED_TRACE(names.type);
        BlockTest::BlockHarness harness(names.file);
        TestedBlock& block = harness.create(names.type);
        block.feed(names.a, row({7}), 5.0);
        harness.pass();
        EXPECT_TRUE(BlockTest::isNoOutput(block.output(names.out)));
        block.feed(names.b, row({1, 2}), 6.0);
        harness.pass();
        EXPECT_TRUE(BlockTest::isOutput(block.output(names.out), row({7, 2}), 5.0));
        // Both were taken.
        block.feed(names.b, row({3, 4}), 7.0);
        harness.pass();
        EXPECT_TRUE(BlockTest::isNoOutput(block.output(names.out)));
    }
}

TEST(InsertionTest, ParameterInputs)
{
    BlockTest::BlockHarness harness(InternalFile);
    TestedBlock& block = harness.create("FilterBlockInsert");
    const CvxMatrixXd a = matrix(2, 2, {10, 11, 12, 13});
    // A's row 0 falls above B and is dropped.
    block.feed("StartRow", row({-1}), 1.0);
    block.feed("A", a, 5.0);
    block.feed("B", counting(3, 3), 6.0);
    harness.pass();
    EXPECT_TRUE(BlockTest::isOutput(block.output("AinB"),
                                    matrix(3, 3, {12, 13, 2, 3, 4, 5, 6, 7, 8}), 5.0));
    // A is two columns wide, so a start column of -2 puts all of it left of B, and nothing is
    // sent.
    block.feed("StartCol", row({-2}), 1.0);
    block.feed("A", a, 5.0);
    block.feed("B", counting(3, 3), 6.0);
    harness.pass();
    EXPECT_TRUE(BlockTest::isNoOutput(block.output("AinB")));
    // The property replaces the -2 from the parameter, so A covers columns 1 and 2.
    block.set("StartCol", "1");
    // Infinity has no int value and is ignored. The start row therefore stays at the -1 fed in the
    // first part: A's second row, 12 13, lands in B's row 0 and gives 0 12 13.
    block.feed("StartRow", row({std::numeric_limits<double>::infinity()}), 1.0);
    block.feed("A", a, 5.0);
    block.feed("B", counting(3, 3), 6.0);
    harness.pass();
    EXPECT_TRUE(BlockTest::isOutput(block.output("AinB"),
                                    matrix(3, 3, {0, 12, 13, 3, 4, 5, 6, 7, 8}), 5.0));
}

} // namespace
