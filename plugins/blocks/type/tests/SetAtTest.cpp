// FilterSetAt: which (value, position) pairs apply, and where.
#include "TypeArrayTestSupport.h"

#include <limits>

namespace
{

using namespace TypeArrayTest;
using BlockTest::matrix;
using BlockTest::TestedBlock;
using std::nullopt;

CvxMatrixXd diagonal(double a, double b, double c)
{
    return matrix(3, 3, {a, 0, 0, 0, b, 0, 0, 0, c});
}

// Values (1; 2; 3) and positions on the diagonal, each cut to its count.
struct PairCase
{
    bool oneValueMode;
    bool sameDimOnly;
    int values;
    int indexes;
    std::optional<CvxMatrixXd> out;
};

TEST(SetAtTest, WhichPairsApply)
{
    const std::vector<PairCase> cases{
        {true, false, 1, 3, diagonal(1, 1, 1)},  {true, true, 1, 3, diagonal(1, 1, 1)},
        {false, false, 1, 3, diagonal(1, 0, 0)}, {false, true, 1, 3, nullopt},
        {true, false, 3, 3, diagonal(1, 2, 3)},  {true, true, 3, 3, diagonal(1, 2, 3)},
        {false, false, 3, 3, diagonal(1, 2, 3)}, {false, true, 3, 3, diagonal(1, 2, 3)},
        {true, false, 3, 2, diagonal(1, 2, 0)},  {true, true, 3, 2, nullopt},
        {false, false, 3, 2, diagonal(1, 2, 0)}, {false, true, 3, 2, nullopt},
        {true, false, 2, 3, diagonal(1, 2, 0)},  {true, true, 2, 3, nullopt},
        {false, false, 2, 3, diagonal(1, 2, 0)}, {false, true, 2, 3, nullopt},
    };
    const CvxMatrixXd values = column({1, 2, 3});
    const CvxMatrixXd indexes = matrix(3, 2, {0, 0, 1, 1, 2, 2});
    BlockTest::BlockHarness harness(InternalFile);
    for (const PairCase& c : cases)
    {
        SCOPED_TRACE(::testing::Message()
                     << "OneValueMode " << c.oneValueMode << ", SameDimOnly " << c.sameDimOnly
                     << ", " << c.values << " values, " << c.indexes << " positions");
        TestedBlock& block = harness.create("FilterSetAt");
        block.set("OneValueMode", c.oneValueMode ? "1" : "0");
        block.set("SameDimOnly", c.sameDimOnly ? "1" : "0");
        block.feed("In", CvxMatrixXd::Zero(3, 3), 4.0);
        block.feed("Values", values.topRows(c.values), 5.0);
        block.feed("Indexes", indexes.topRows(c.indexes), 6.0);
        harness.pass();
        expectSent(block.output("SetAt"), c.out, 4.0);
        harness.destroy(block);
    }
}

struct PositionCase
{
    const char* name;
    CvxMatrixXd values;
    CvxMatrixXd indexes;
    std::optional<CvxMatrixXd> out;
};

TEST(SetAtTest, Positions)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<PositionCase> cases{
        {"outside M skipped", row({7}), matrix(3, 2, {0, 0, 2, 1, 5, 5}),
         matrix(3, 3, {7, 0, 0, 0, 0, 0, 0, 7, 0})},
        {"truncated toward zero", row({7}), matrix(1, 2, {1.9, -0.5}),
         matrix(3, 3, {0, 0, 0, 7, 0, 0, 0, 0, 0})},
        {"-1 is outside", row({7}), matrix(2, 2, {-1, 0, 0, 3}), CvxMatrixXd::Zero(3, 3)},
        {"later pairs overwrite", column({1, 2}), matrix(2, 2, {1, 1, 1, 1}),
         matrix(3, 3, {0, 0, 0, 0, 2, 0, 0, 0, 0})},
        {"NaN and huge positions skipped", column({1, 2, 3}),
         matrix(3, 2, {nan, 0, 0, 1e300, 2, 2}), matrix(3, 3, {0, 0, 0, 0, 0, 0, 0, 0, 3})},
        {"two columns of values", matrix(1, 2, {1, 2}), matrix(1, 2, {0, 0}), nullopt},
        {"three columns of positions", row({1}), matrix(1, 3, {0, 0, 0}), nullopt},
        {"no positions", row({1}), empty(0, 2), nullopt},
    };
    BlockTest::BlockHarness harness(InternalFile);
    for (const PositionCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestedBlock& block = harness.create("FilterSetAt");
        block.feed("In", CvxMatrixXd::Zero(3, 3), 4.0);
        block.feed("Values", c.values, 5.0);
        block.feed("Indexes", c.indexes, 6.0);
        harness.pass();
        expectSent(block.output("SetAt"), c.out, 4.0);
        harness.destroy(block);
    }
}

TEST(SetAtTest, WaitsForAllThreeInputs)
{
    BlockTest::BlockHarness harness(InternalFile);
    TestedBlock& block = harness.create("FilterSetAt");
    block.feed("In", CvxMatrixXd::Zero(2, 2), 4.0);
    block.feed("Values", row({9}), 5.0);
    harness.pass();
    EXPECT_TRUE(BlockTest::isNoOutput(block.output("SetAt")));
    block.feed("Indexes", row({1, 0}), 6.0);
    harness.pass();
    EXPECT_TRUE(BlockTest::isOutput(block.output("SetAt"), matrix(2, 2, {0, 0, 9, 0}), 4.0));
}

} // namespace
