// The blocks that read matrices from number text: size modes, unreadable
// numbers, counts from the text, and the writability of the size settings.
#include "ConversionTestSupport.h"

#include "BlockTest/MatrixCompare.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{

using namespace ConversionTest;
using Matrix = CvxMatrixXd;

// A block of a plug-in fed texts on one input through the harness.
struct TextFed
{
    TextFed(const PluginId& plugin, const std::string& type, const std::string& input)
        : harness(plugin.file), block(harness.create(type)), input(input)
    {
    }

    void feed(const std::string& text, double time) { block.feedText(input, text, time); }

    BlockTest::BlockHarness harness;
    BlockTest::TestedBlock& block;
    std::string input;
};

Matrix rows(Eigen::Index r, Eigen::Index c, std::initializer_list<double> values)
{
    return BlockTest::matrix(r, c, values);
}

struct ReadCase
{
    const char* name;
    Settings settings;
    std::string text;
    std::optional<Matrix> expected;
};

void checkReads(const PluginId& plugin, const char* type, const char* input, const char* output,
                const std::vector<ReadCase>& cases)
{
    for (const ReadCase& c : cases)
    {
        SCOPED_TRACE(std::string(type) + " " + c.name);
        TextFed fed(plugin, type, input);
        for (const auto& [property, value] : c.settings)
            fed.block.set(property, value);
        fed.feed(c.text, 4.0);
        fed.harness.pass();
        const BlockTest::PassOutput& out = fed.block.output(output);
        ASSERT_EQ(out.has_value(), c.expected.has_value());
        if (c.expected)
        {
            EXPECT_TRUE(BlockTest::isOutput(out, *c.expected, 4.0));
        }
    }
}

const Matrix zeros33 = Matrix::Zero(3, 3);

TEST(MatrixTextReadTest, ASCIIStringToMatrix)
{
    const Settings autoSize{{"AutoSize", "1"}};
    const Settings readSize{{"Read Size", "1"}};
    checkReads(conversionInternal, "FilterASCIIStringToMatrix", "in", "out",
               {
                   {"autoSize", autoSize, "1 2.5 -3", rows(1, 3, {1, 2.5, -3})},
                   {"twoBlanks", autoSize, "1  2", std::nullopt},
                   {"trailingBlank", autoSize, "1 2 ", std::nullopt},
                   {"leadingTab", autoSize, "\t1", std::nullopt},
                   {"thousands", autoSize, "1,000 2", rows(1, 2, {1000, 2})},
                   {"lineFeedAfter", autoSize, "3\n", rows(1, 1, {3})},
                   {"lineFeedInside", autoSize, "1\n2", std::nullopt},
                   {"notANumber", autoSize, "1 abc", std::nullopt},
                   {"nan", autoSize, "1 nan", std::nullopt},
                   {"emptyText", autoSize, "", Matrix(1, 0)},
                   {"defaults", {}, "1 2 3 4 5 6 7 8 9", rows(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9})},
                   {"unreadable", {}, "1 2 x 4", rows(3, 3, {1, 2, 0, 0, 0, 0, 0, 0, 0})},
                   {"lines", {{"Rows", "2"}, {"Cols", "1"}}, "\n 5\r\n\t6 7", rows(2, 1, {5, 6})},
                   {"readSize", readSize, "2 3 1 2 3 4 5 6", rows(2, 3, {1, 2, 3, 4, 5, 6})},
                   {"readSizeExtra", readSize, "1 1 7 8", rows(1, 1, {7})},
                   {"readSizeNone", readSize, "0 0", Matrix(0, 0)},
                   {"readSizeUnreadable", readSize, "x", zeros33},
                   {"negativeRows", readSize, "-1 2 5", std::nullopt},
                   {"negativeCols", readSize, "1 -2 5", std::nullopt},
                   {"countAbove65535", readSize, "65536 1 5", std::nullopt},
                   {"tooManyElements", readSize, "65535 65535 1", std::nullopt},
                   {"elevenBytes", readSize, "46340 46340", std::nullopt},
               });
}

TEST(MatrixTextReadTest, StringToArray)
{
    const Settings autoSize{{"autoSize", "1"}};
    const Settings readSize{{"readSize", "1"}};
    checkReads(
        conversion, "FilterStringToArray", "string", "array",
        {
            {"defaults", {}, "1 2 3 4", rows(3, 3, {1, 2, 3, 4, 0, 0, 0, 0, 0})},
            {"readSize", readSize, "2 3 1 2 3 4 5 6", rows(2, 3, {1, 2, 3, 4, 5, 6})},
            {"readSizeUnreadable", readSize, "x", zeros33},
            {"negativeRows", readSize, "-1 3 1", std::nullopt},
            {"tooManyElements", readSize, "50000 50000", std::nullopt},
            {"elevenBytes", readSize, "11585 11585", std::nullopt},
            {"lines", autoSize, "1 2 3\r\n4 5\n", rows(2, 3, {1, 2, 3, 4, 5, 0})},
            {"longRowCut", autoSize, "1 2\n7 8 9", rows(2, 2, {1, 2, 7, 8})},
            {"longRowNotNumbers", autoSize, "1 2\n7 8 x", rows(2, 2, {1, 2, 7, 8})},
            {"blankLinesAndTabs", autoSize, "\n  1\t 2  \n\n\t3 \n", rows(2, 2, {1, 2, 3, 0})},
            {"thousands", autoSize, "1,000.5", rows(1, 1, {1000.5})},
            {"notANumber", autoSize, "1 2\nabc", std::nullopt},
            {"blank", autoSize, " \r\n", Matrix(0, 0)},
        });
}

// A refused text leaves the held array as the last good one, which a blank
// text sends again.
TEST(MatrixTextReadTest, StringToArrayKeepsTheLastGoodArray)
{
    TextFed fed(conversion, "FilterStringToArray", "string");
    fed.block.set("autoSize", "1");
    const std::pair<const char*, double> texts[] = {{"1 2", 1.0}, {"3 4\n5 abc", 2.0}, {"", 3.0}};
    for (const auto& [text, time] : texts)
    {
        fed.feed(text, time);
        fed.harness.pass();
    }
    const auto& outputs = fed.block.outputs("array");
    ASSERT_EQ(outputs.size(), 3u);
    EXPECT_TRUE(BlockTest::isOutput(outputs[0], rows(1, 2, {1, 2}), 1.0));
    EXPECT_FALSE(outputs[1].has_value());
    EXPECT_TRUE(BlockTest::isOutput(outputs[2], rows(1, 2, {1, 2}), 3.0));
}

// The size modes exclude each other; the fixed counts are for neither.
TEST(MatrixTextReadTest, SizeSettingsAreWritableByMode)
{
    struct Names
    {
        const PluginId* plugin;
        const char* type;
        const char* readSize;
        const char* autoSize;
        const char* rows;
        const char* cols;
    };
    for (const Names& n :
         {Names{&conversionInternal, "FilterASCIIStringToMatrix", "Read Size", "AutoSize", "Rows",
                "Cols"},
          Names{&conversion, "FilterStringToArray", "readSize", "autoSize", "rowsNb", "colsNb"}})
    {
        SCOPED_TRACE(n.type);
        BlockTest::BlockHarness harness(n.plugin->file);
        BlockTest::TestedBlock& block = harness.create(n.type);
        const auto writable = [&](const char* name)
        { return block.filter().properties().get(name).isWritable(); };
        const auto expectWritable = [&](bool readSize, bool autoSize, bool counts)
        {
            EXPECT_EQ(writable(n.readSize), readSize);
            EXPECT_EQ(writable(n.autoSize), autoSize);
            EXPECT_EQ(writable(n.rows), counts);
            EXPECT_EQ(writable(n.cols), counts);
        };
        expectWritable(true, true, true);
        block.set(n.autoSize, "1");
        expectWritable(false, true, false);
        BlockTest::expectFailure([&] { block.set(n.readSize, "1"); }, "No permission",
                                 std::string("Property '") + n.readSize + "' is not writable");
        BlockTest::expectFailure([&] { block.set(n.rows, "2"); }, "No permission",
                                 std::string("Property '") + n.rows + "' is not writable");
        block.set(n.autoSize, "0");
        expectWritable(true, true, true);
        block.set(n.readSize, "1");
        expectWritable(true, false, false);
        block.set(n.readSize, "0");
        expectWritable(true, true, true);
        BlockTest::expectFailure([&] { block.set(n.rows, "65536"); }, "Out of range",
                                 "65536 does not fit in [0;65535], (step : 1)");
    }
}

} // namespace
