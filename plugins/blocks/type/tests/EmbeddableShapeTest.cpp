// The embeddable shaping blocks: one pass per case, refusals with their log
// line, and how the concatenations pair their inputs.
#include "TypeArrayTestSupport.h"

#include <algorithm>
#include <sstream>

namespace
{

using namespace TypeArrayTest;
using BlockTest::matrix;
using std::nullopt;

// The block's address in the stream's pointer form, then text.
std::string atAddress(const BlockTest::TestedBlock& block, const std::string& text)
{
    // How a pointer is printed depends on the standard library, so the expected text is built with
    // the same stream operator instead of a format of its own. The address is that of the Filter
    // object.
    std::ostringstream line;
    line << static_cast<const void*>(&block.filter()) << text;
    return line.str();
}

// Compares whole lines, so a message with extra text around it does not count as found.
bool logged(const BlockTest::BlockHarness& harness, const std::string& line)
{
    // Kept in a local so that begin and end below refer to the same vector.
    const std::vector<std::string> texts = harness.logTexts();
    return std::find(texts.begin(), texts.end(), line) != texts.end();
}

// One value through one block. Either out holds the result and log is null, or out is empty and
// log names the refusal that must be written.
struct EmbeddedShapeCase
{
    const char* name;
    const char* type;
    Properties properties;
    CvxMatrixXd in;
    std::optional<CvxMatrixXd> out;
    // On a refusal: the line after the block's address, or with a "[" the
    // whole line.
    const char* log;
};

TEST(EmbeddableShapeTest, OnePassTable)
{
    const CvxMatrixXd m34 = counting(3, 4);
    // m34 holds 0 to 11 row by row, so its last two columns are 2 3 / 6 7 / 10 11. The "do not
    // wrap" cases need arithmetic wider than 32 bits: index plus count is 4294967294, which would
    // wrap to -2 and look in range, and 65536 x 65536 is 4294967296, which would wrap to 0 and
    // match the empty input. Each refusal adds a log line, so adding or removing one changes the
    // total checked at the end.
    const std::vector<EmbeddedShapeCase> cases{
        {"size", "BlockSize", {}, m34, matrix(1, 1, {12}), nullptr},
        {"size of no rows", "BlockSize", {}, empty(0, 5), matrix(1, 1, {0}), nullptr},
        {"rows", "BlockRows", {}, m34, matrix(1, 1, {3}), nullptr},
        {"cols", "BlockCols", {}, m34, matrix(1, 1, {4}), nullptr},
        {"identity", "BlockIdentity", {}, m34, m34, nullptr},
        {"identity of nothing", "BlockIdentity", {}, empty(), empty(), nullptr},
        {"last two columns",
         "BlockColSlice",
         {{"index", "2"}, {"count", "2"}},
         m34,
         matrix(3, 2, {2, 3, 6, 7, 10, 11}),
         nullptr},
        {"columns past the end",
         "BlockColSlice",
         {{"index", "3"}, {"count", "2"}},
         m34,
         nullopt,
         "out-of-range indexes"},
        {"largest column bounds do not wrap",
         "BlockColSlice",
         {{"index", "2147483647"}, {"count", "2147483647"}},
         m34,
         nullopt,
         "out-of-range indexes"},
        {"first row by default", "BlockRowSlice", {}, m34, row({0, 1, 2, 3}), nullptr},
        {"middle rows",
         "BlockRowSlice",
         {{"index", "1"}, {"count", "2"}},
         m34,
         counting(3, 4).bottomRows(2),
         nullptr},
        {"no rows to slice", "BlockRowSlice", {}, empty(0, 4), nullopt, "out-of-range indexes"},
        {"largest row bounds do not wrap",
         "BlockRowSlice",
         {{"index", "2147483647"}, {"count", "2147483647"}},
         m34,
         nullopt,
         "out-of-range indexes"},
        {"reshape row by row",
         "BlockReshape",
         {{"rows", "3"}, {"cols", "2"}},
         matrix(2, 3, {1, 2, 3, 4, 5, 6}),
         matrix(3, 2, {1, 2, 3, 4, 5, 6}),
         nullptr},
        {"reshape to a wrong count",
         "BlockReshape",
         {{"rows", "4"}, {"cols", "2"}},
         matrix(2, 3, {1, 2, 3, 4, 5, 6}),
         nullopt,
         "[reshape1] wrong dimensions on input 'data' (expected size 8)"},
        {"reshape count does not wrap",
         "BlockReshape",
         {{"rows", "65536"}, {"cols", "65536"}},
         empty(),
         nullopt,
         "[reshape1] wrong dimensions on input 'data' (expected size 4294967296)"},
    };
    BlockTest::BlockHarness harness(EmbeddableFile);
    for (const EmbeddedShapeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The fixed name matters: the reshape messages begin with the block's name in brackets,
        // and the table spells it out as [reshape1].
        BlockTest::TestedBlock& block = harness.create(c.type, "reshape1");
        setAll(block, c.properties);
        // The block types name their pins in two ways, "in" and "out" or "data" for both, so the
        // pair is chosen by asking which input exists.
        const std::string input = block.filter().hasInputPin("in") ? "in" : "data";
        const std::string output = input == "in" ? "out" : "data";
        // The second step feeds nothing and expects nothing, which shows that a value, accepted or
        // refused, is used in one pass and not sent again.
        runSteps(harness, block, input, output,
                 {{"", c.in, 3.0, c.out}, {"", nullopt, 0.0, nullopt}});
        if (c.log)
        {
            // A bracket marks a complete line. Any other text is preceded by the block's address,
            // known only once the block exists.
            const std::string line = c.log[0] == '[' ? c.log : atAddress(block, c.log);
            EXPECT_TRUE(logged(harness, line)) << line;
        }
        harness.destroy(block);
    }
    // Only the refusals wrote to the log.
    EXPECT_EQ(harness.logTexts().size(), 6u);
}

// One pass each: what reaches "data1" and "data2", what is sent (with the
// time of "data1").
struct PairStep
{
    std::optional<CvxMatrixXd> data1;
    std::optional<CvxMatrixXd> data2;
    std::optional<CvxMatrixXd> out;
};

// A series of passes on one block, so that a value kept from one pass can meet its partner in a
// later one.
struct EmbeddedPairCase
{
    const char* name;
    const char* type;
    std::vector<PairStep> steps;
    // Null when no message is checked; otherwise the text that follows the block's address.
    const char* log;
};

TEST(EmbeddableShapeTest, ConcatenationsPairWithinOnePass)
{
    // In the last case the 1 is dropped, or pass two would send 1 2. The 2 then waits through an
    // empty pass and joins the 3 in pass four as 3 2. The 4 that follows finds no data1 and stays
    // unsent. In the vertical case, counting from 0 plus ones gives the expected 1 to 9.
    const std::vector<EmbeddedPairCase> cases{
        {"side by side",
         "BlockHConcat",
         {{column({1, 2}), matrix(2, 3, {3, 4, 5, 6, 7, 8}),
           matrix(2, 4, {1, 3, 4, 5, 2, 6, 7, 8})}},
         nullptr},
        {"row counts differ",
         "BlockHConcat",
         {{column({1, 2}), column({1, 2, 3}), nullopt}},
         "wrong dimensions about data#1 and data#2"},
        {"one above the other",
         "BlockVConcat",
         {{row({1, 2, 3}), matrix(2, 3, {4, 5, 6, 7, 8, 9}),
           counting(3, 3) + CvxMatrixXd::Ones(3, 3)}},
         nullptr},
        {"column counts differ",
         "BlockVConcat",
         {{row({1, 2, 3}), row({1, 2}), nullopt}},
         "wrong dimensions about data#1 and data#2"},
        {"a lone data1 is dropped, a lone data2 waits for the next data1",
         "BlockHConcat",
         {{row({1}), nullopt, nullopt},
          {nullopt, row({2}), nullopt},
          {nullopt, nullopt, nullopt},
          {row({3}), nullopt, row({3, 2})},
          {nullopt, row({4}), nullopt}},
         nullptr},
    };
    BlockTest::BlockHarness harness(EmbeddableFile);
    for (const EmbeddedPairCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        BlockTest::TestedBlock& block = harness.create(c.type);
        double time = 1.0;
        for (const PairStep& step : c.steps)
        {
            // Time grows with each pass, so a result with the time of an earlier pass is noticed.
            // The first pass runs at 2.0.
            time += 1.0;
            if (step.data1)
                block.feed("data1", *step.data1, time);
            // Half a unit later than data1, so the expected time can only have come from data1.
            // For the waiting data2 the gap is wider: it was fed at 3.5 and goes out at 5.0.
            if (step.data2)
                block.feed("data2", *step.data2, time + 0.5);
            harness.pass();
            expectSent(block.output("data"), step.out, time);
        }
        if (c.log)
        {
            EXPECT_TRUE(logged(harness, atAddress(block, c.log)));
        }
        harness.destroy(block);
    }
}

// Checks the defaults and the lower bounds: an index may be 0, but a count or a dimension must be
// at least 1. The step shown in the refusal differs between the slice (1) and the reshape (0).
TEST(EmbeddableShapeTest, PropertyRanges)
{
    BlockTest::BlockHarness harness(EmbeddableFile);
    BlockTest::TestedBlock& slice = harness.create("BlockColSlice", "slice");
    EXPECT_EQ(slice.get("index"), "0");
    EXPECT_EQ(slice.get("count"), "1");
    BlockTest::expectFailure([&] { slice.set("count", "0"); }, "Out of range",
                             "0 does not fit in [1;2147483647], (step : 1)");
    BlockTest::expectFailure([&] { slice.set("index", "-1"); }, "Out of range",
                             "-1 does not fit in [0;2147483647], (step : 1)");
    BlockTest::TestedBlock& reshape = harness.create("BlockReshape", "reshape");
    EXPECT_EQ(reshape.get("rows"), "1");
    BlockTest::expectFailure([&] { reshape.set("cols", "0"); }, "Out of range",
                             "0 does not fit in [1;2147483647], (step : 0)");
}

} // namespace
