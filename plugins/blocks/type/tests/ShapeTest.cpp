// Reshape, resize and the size blocks.
#include "TypeArrayTestSupport.h"

namespace
{

using namespace TypeArrayTest;
using BlockTest::matrix;
using BlockTest::TestedBlock;
using std::nullopt;

// One block configuration, the single matrix fed to it and what must come out; an absent out means
// that the pass must send nothing at all, which differs from sending an empty matrix.
struct ShapeCase
{
    const char* name;
    Properties properties;
    CvxMatrixXd in;
    std::optional<CvxMatrixXd> out;
};

// Gives each case a block of its own and destroys it afterwards, so neither settings nor an
// earlier output can leak into the next case. The harness itself is shared across the table.
void runShapeCases(const std::string& file, const std::string& type, const std::string& input,
                   const std::string& output, const std::vector<ShapeCase>& cases)
{
    BlockTest::BlockHarness harness(file);
    for (const ShapeCase& c : cases)
    {
        SCOPED_TRACE(type + ": " + c.name);
        TestedBlock& block = harness.create(type);
        setAll(block, c.properties);
        // The step has no command, and the output must carry the input's time of 2.0, since
        // runSteps is called without stampedNow.
        runSteps(harness, block, input, output, {{"", c.in, 2.0, c.out}});
        harness.destroy(block);
    }
}

TEST(ReshapeTest, Table)
{
    const CvxMatrixXd m = matrix(2, 3, {1, 2, 3, 4, 5, 6});
    // Elements are taken in row-major order and refilled: 2 x 3 into 2 x 2 keeps 1, 2, 3, 4, and
    // into 3 x 3 leaves three trailing zeros. An empty input still sends a matrix of zeros, and
    // without settings the result is 1 x 1.
    runShapeCases(
        InternalFile, "FilterReshape", "array", "arrayReshaped",
        {{"3 x 2", {{"rowsNb", "3"}, {"colsNb", "2"}}, m, matrix(3, 2, {1, 2, 3, 4, 5, 6})},
         {"truncated", {{"rowsNb", "2"}, {"colsNb", "2"}}, m, matrix(2, 2, {1, 2, 3, 4})},
         {"padded",
          {{"rowsNb", "3"}, {"colsNb", "3"}},
          m,
          matrix(3, 3, {1, 2, 3, 4, 5, 6, 0, 0, 0})},
         {"defaults", {}, m, row({1})},
         {"empty input", {{"rowsNb", "2"}, {"colsNb", "2"}}, empty(0, 3), CvxMatrixXd::Zero(2, 2)},
         {"no rows", {{"rowsNb", "0"}, {"colsNb", "4"}}, m, empty(0, 4)}});
}

TEST(MatrixResizeTest, Table)
{
    const CvxMatrixXd m = matrix(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    const Properties to2x4{{"RowsNb", "2"}, {"ColsNb", "4"}};
    // Copies the 2 x 4 setting and appends the extra properties, so the size is set before them.
    auto with = [&](Properties more)
    {
        Properties all = to2x4;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    // Unlike a reshape, cells keep their row and column. Going from 3 x 3 to 2 x 4 drops one row
    // and adds one zero column; FromTop 0 drops the first row instead of the last, and FromLeft 0
    // puts the zero column on the left. An empty input sends nothing, while zero requested rows
    // send a 0 x 2 matrix.
    runShapeCases(
        InternalFile, "FilterMatrixResize", "Input", "Resized",
        {{"top left", to2x4, m, matrix(2, 4, {1, 2, 3, 0, 4, 5, 6, 0})},
         {"bottom right", with({{"FromTop", "0"}, {"FromLeft", "0"}}), m,
          matrix(2, 4, {0, 4, 5, 6, 0, 7, 8, 9})},
         {"top right", with({{"FromLeft", "0"}}), m, matrix(2, 4, {0, 1, 2, 3, 0, 4, 5, 6})},
         {"bottom left", with({{"FromTop", "0"}}), m, matrix(2, 4, {4, 5, 6, 0, 7, 8, 9, 0})},
         {"a new shape without zero fill starts from zeros", with({{"ZeroFill", "0"}}), m,
          matrix(2, 4, {1, 2, 3, 0, 4, 5, 6, 0})},
         {"empty input", to2x4, empty(0, 3), nullopt},
         {"no rows", {{"RowsNb", "0"}, {"ColsNb", "2"}}, m, empty(0, 2)}});
}

TEST(MatrixResizeTest, WithoutZeroFillUncoveredCellsKeepThePreviousOutput)
{
    BlockTest::BlockHarness harness(InternalFile);
    TestedBlock& block = harness.create("FilterMatrixResize");
    setAll(block, {{"RowsNb", "2"}, {"ColsNb", "4"}, {"ZeroFill", "0"}});
    // The 2 x 2 input covers only the left half of the output, so 3 and 6 survive from the first
    // pass.
    runSteps(harness, block, "Input", "Resized",
             {{"", matrix(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}), 1.0,
               matrix(2, 4, {1, 2, 3, 0, 4, 5, 6, 0})},
              {"", matrix(2, 2, {10, 11, 12, 13}), 2.0, matrix(2, 4, {10, 11, 3, 0, 12, 13, 6, 0})},
              {"", empty(0, 2), 3.0, nullopt}});
    // A changed output shape cannot keep old cells: the second row is 0, not a leftover 12.
    block.set("ColsNb", "1");
    runSteps(harness, block, "Input", "Resized", {{"", row({7}), 4.0, column({7, 0})}});
    // With zero fill back on, the second step must clear the 2 sent just before it.
    block.set("ZeroFill", "1");
    block.set("ColsNb", "2");
    runSteps(harness, block, "Input", "Resized",
             {{"", row({1, 2}), 5.0, matrix(2, 2, {1, 2, 0, 0})},
              {"", row({3}), 6.0, matrix(2, 2, {3, 0, 0, 0})}});
}

TEST(SizeTest, BothNameSets)
{
    struct Names
    {
        std::string type;
        std::string showRows;
        std::string showCols;
        std::string input;
        std::string output;
    };
    for (const Names& names :
         {Names{"FilterMatrixSize", "Show rows", "Show columns", "Input", "Size"},
          Names{"FilterSize", "showRows", "showCols", "array", "size"}})
    {
        const CvxMatrixXd m = CvxMatrixXd::Zero(4, 7);
        // With both switches off the block answers as if only the columns were shown, hence 7.
        // Empty inputs still send their size.
        runShapeCases(InternalFile, names.type, names.input, names.output,
                      {{"both", {}, m, row({4, 7})},
                       {"rows", {{names.showCols, "0"}}, m, row({4})},
                       {"columns", {{names.showRows, "0"}}, m, row({7})},
                       {"neither", {{names.showRows, "0"}, {names.showCols, "0"}}, m, row({7})},
                       {"empty", {}, empty(), row({0, 0})},
                       {"empty rows", {}, empty(0, 3), row({0, 3})}});
    }
}

// Both values lie just outside the inclusive range, one at each end.
TEST(ShapeTest, CountRanges)
{
    BlockTest::BlockHarness harness(InternalFile);
    TestedBlock& block = harness.create("FilterReshape");
    BlockTest::expectFailure([&] { block.set("rowsNb", "-1"); }, "Out of range",
                             "-1 does not fit in [0;200000], (step : 1)");
    BlockTest::expectFailure([&] { block.set("colsNb", "200001"); }, "Out of range",
                             "200001 does not fit in [0;200000], (step : 1)");
}

} // namespace
