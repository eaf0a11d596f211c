// Selection of columns, rows, rectangles and masked elements, and the search
// for non-zero elements.
#include "TypeArrayTestSupport.h"

#include <limits>

namespace
{

using namespace TypeArrayTest;
using BlockTest::matrix;
using BlockTest::TestedBlock;
using std::nullopt;

struct SelectCase
{
    const char* name;
    const char* type;
    Properties properties;
    CvxMatrixXd in;
    std::optional<CvxMatrixXd> out;
};

void runSelectCases(const std::string& file, const std::vector<SelectCase>& cases,
                    const std::string& input, const std::string& output)
{
    BlockTest::BlockHarness harness(file);
    for (const SelectCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + ": " + c.name);
        TestedBlock& block = harness.create(c.type);
        setAll(block, c.properties);
        runSteps(harness, block, input, output, {{"", c.in, 2.0, c.out}});
        harness.destroy(block);
    }
}

TEST(SelectRunTest, ColumnsAndRows)
{
    // 2 x 5: (0 1 2 3 4; 5 6 7 8 9).
    const CvxMatrixXd m = counting(2, 5);
    const std::string largest = "2147483647";
    runSelectCases(
        InternalFile,
        {{"two columns",
          "FilterSelectCol",
          {{"col", "1"}, {"count", "2"}},
          m,
          matrix(2, 2, {1, 2, 6, 7})},
         {"from the right",
          "FilterSelectCol",
          {{"col", "1"}, {"count", "2"}, {"fromLeft", "0"}},
          m,
          matrix(2, 2, {2, 3, 7, 8})},
         {"clipped count", "FilterSelectCol", {{"col", "4"}, {"count", "3"}}, m, column({4, 9})},
         {"clipped from the right",
          "FilterSelectCol",
          {{"col", "3"}, {"count", "3"}, {"fromLeft", "0"}},
          m,
          matrix(2, 2, {0, 1, 5, 6})},
         {"start outside", "FilterSelectCol", {{"col", "5"}}, m, nullopt},
         {"largest count",
          "FilterSelectCol",
          {{"col", "1"}, {"count", largest}},
          m,
          matrix(2, 4, {1, 2, 3, 4, 6, 7, 8, 9})},
         {"largest start and count",
          "FilterSelectCol",
          {{"col", largest}, {"count", largest}},
          m,
          nullopt}},
        "array", "selectedCol");
    runSelectCases(
        InternalFile,
        {{"the last row",
          "FilterSelectRow",
          {{"row", "0"}, {"count", "1"}, {"fromTop", "0"}},
          m,
          row({5, 6, 7, 8, 9})},
         {"rows from the top", "FilterSelectRow", {{"row", "0"}, {"count", largest}}, m, m},
         {"row outside", "FilterSelectRow", {{"row", "2"}}, m, nullopt},
         {"empty input", "FilterSelectRow", {}, empty(0, 3), nullopt}},
        "array", "selectedRow");
}

TEST(SelectRunTest, Ranges)
{
    BlockTest::BlockHarness harness(InternalFile);
    TestedBlock& block = harness.create("FilterSelectCol");
    BlockTest::expectFailure([&] { block.set("count", "0"); }, "Out of range",
                             "0 does not fit in [1;2147483647], (step : 1)");
    BlockTest::expectFailure([&] { block.set("col", "-1"); }, "Out of range",
                             "-1 does not fit in [0;2147483647], (step : 1)");
}

TEST(SelectDataTest, Rectangles)
{
    // 3 x 3: (0 1 2; 3 4 5; 6 7 8); rows 1 to 4, columns 0 to 1.
    const CvxMatrixXd m = counting(3, 3);
    const Properties rect{{"rowMin", "1"}, {"rowMax", "4"}, {"colMin", "0"}, {"colMax", "1"}};
    auto with = [&](Properties more)
    {
        Properties all = rect;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    runSelectCases(
        PublicFile,
        {{"clipped", "FilterSelectData", with({{"zeroFill", "0"}}), m, matrix(2, 2, {3, 4, 6, 7})},
         {"zero filled", "FilterSelectData", rect, m, matrix(4, 2, {3, 4, 6, 7, 0, 0, 0, 0})},
         {"zero filled from the bottom", "FilterSelectData", with({{"fromTop", "0"}}), m,
          matrix(4, 2, {0, 0, 0, 0, 0, 1, 3, 4})},
         {"clipped from the bottom right", "FilterSelectData",
          with({{"zeroFill", "0"}, {"fromTop", "0"}, {"fromLeft", "0"}}), m,
          matrix(2, 2, {1, 2, 4, 5})},
         {"zero filled from the right",
          "FilterSelectData",
          {{"rowMax", "0"}, {"colMin", "1"}, {"colMax", "3"}, {"fromLeft", "0"}},
          m,
          row({0, 0, 1})},
         {"rowMin at the row count",
          "FilterSelectData",
          {{"rowMin", "3"}, {"colMax", "1"}, {"zeroFill", "0"}},
          m,
          empty(0, 2)},
         {"rowMin beyond the rows",
          "FilterSelectData",
          {{"rowMin", "4"}, {"zeroFill", "0"}},
          m,
          nullopt},
         {"rowMin beyond the rows, zero filled",
          "FilterSelectData",
          {{"rowMin", "4"}},
          m,
          row({0})}},
        "array", "selectedData");
}

TEST(SelectDataTest, MinimaStayAtOrBelowMaxima)
{
    BlockTest::BlockHarness harness(PublicFile);
    TestedBlock& block = harness.create("FilterSelectData");
    block.set("rowMax", "2");
    block.set("rowMin", "5");
    EXPECT_EQ(block.get("rowMax"), "5");
    block.set("colMin", "3");
    EXPECT_EQ(block.get("colMax"), "3");
    block.set("colMax", "0");
    EXPECT_EQ(block.get("colMin"), "0");
    block.set("rowMax", "1");
    EXPECT_EQ(block.get("rowMin"), "1");
    BlockTest::expectFailure([&] { block.set("rowMax", "65036"); }, "Out of range",
                             "65036 does not fit in [0;65035], (step : 1)");
}

TEST(SelectMaskTest, Table)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct MaskCase
    {
        const char* name;
        CvxMatrixXd in;
        CvxMatrixXd mask;
        std::optional<CvxMatrixXd> out;
    };
    const std::vector<MaskCase> cases{
        {"one row gives a row", row({1, 2, 3}), row({0, 5, -1}), row({2, 3})},
        {"a column gives a column", column({1, 2, 3}), column({0, 5, -1}), column({2, 3})},
        {"a matrix in row-major order", matrix(2, 2, {1, 2, 3, 4}), matrix(2, 2, {0, 1, 1, 1}),
         column({2, 3, 4})},
        {"NaN counts as non-zero", row({1, 2}), row({nan, 0}), row({1})},
        {"nothing selected", matrix(2, 2, {1, 2, 3, 4}), CvxMatrixXd::Zero(2, 2), empty(0, 1)},
        {"mismatched mask", row({1, 2, 3}), row({1, 1}), nullopt},
        {"empty input", empty(0, 2), empty(0, 2), nullopt},
    };
    BlockTest::BlockHarness harness(PublicFile);
    for (const MaskCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestedBlock& block = harness.create("FilterSelectMask");
        block.feed("in", c.in, 3.0);
        block.feed("mask", c.mask, 4.0);
        harness.pass();
        expectSent(block.output("out"), c.out, 3.0);
        harness.destroy(block);
    }
}

TEST(SelectMaskTest, TheInputWaitsForAMask)
{
    BlockTest::BlockHarness harness(PublicFile);
    TestedBlock& block = harness.create("FilterSelectMask");
    block.feed("in", row({1, 2}), 3.0);
    harness.pass();
    EXPECT_TRUE(BlockTest::isNoOutput(block.output("out")));
    block.feed("mask", row({0, 1}), 4.0);
    harness.pass();
    EXPECT_TRUE(BlockTest::isOutput(block.output("out"), row({2}), 3.0));
}

TEST(FindTest, BothFormsStampedWithThePassTime)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const CvxMatrixXd m = matrix(2, 2, {0, 4, 7, 0});
    struct FindCase
    {
        const char* name;
        bool in2D;
        CvxMatrixXd in;
        CvxMatrixXd out;
    };
    const std::vector<FindCase> cases{
        {"linear", false, m, column({1, 2})},
        {"2D", true, m, matrix(2, 2, {0, 1, 1, 0})},
        {"nothing found", false, CvxMatrixXd::Zero(2, 2), empty(0, 1)},
        {"nothing found in 2D", true, CvxMatrixXd::Zero(2, 2), empty(0, 2)},
        {"empty input", true, empty(0, 3), empty(0, 2)},
        {"NaN is found", true, matrix(2, 3, {0, 0, 0, 0, 0, nan}), row({1, 2})},
    };
    BlockTest::BlockHarness harness(PublicFile);
    for (const FindCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestedBlock& block = harness.create("FilterFind");
        block.set("in2D", c.in2D ? "1" : "0");
        // The fed time is far from now: the output must not carry it.
        runSteps(harness, block, "in", "index",
                 {{"", c.in, 1.0, c.out}, {"", nullopt, 0.0, nullopt}}, true);
        harness.destroy(block);
    }
}

} // namespace
