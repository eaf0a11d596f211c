// The generic minimiser block with the test closing the loop: each output
// point comes back on "Xinitial" with its criterion in the next pass.
#include "CalibrationTestSupport.h"

#include "BlockTest/PassTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace
{

using namespace CalibrationTest;
using BlockTest::matrix;
using Criterion = std::function<double(const CvxMatrixXd&)>;

struct Step
{
    CvxMatrixXd point;
    double diagnostic;
};

class ClosedLoop
{
public:
    ClosedLoop(BlockTest::BlockHarness& harness, BlockTest::TestedBlock& block, CvxMatrixXd range,
               CvxMatrixXd resolution, Criterion criterion)
        : _harness(harness), _block(block), _range(std::move(range)),
          _resolution(std::move(resolution)), _criterion(std::move(criterion)),
          _point(CvxMatrixXd::Zero(_range.rows(), 1))
    {
    }

    // One pass: the last point and its criterion go in, the next comes out.
    Step pass()
    {
        ++_time;
        _block.feed("Xinitial", _point, _time);
        _block.feed("Xrange", _range, _time);
        _block.feed("Xresolution", _resolution, _time);
        if (_started)
            _block.feed("CriterionValue", matrix(1, 1, {_criterion(_point)}), _time);
        _harness.pass();
        _started = true;
        const BlockTest::PassOutput& out = _block.output("actualXestimation");
        const BlockTest::PassOutput& diagnostic = _block.output("diagnostic");
        EXPECT_TRUE(out.has_value());
        EXPECT_TRUE(diagnostic.has_value());
        if (!out || !diagnostic)
            return {CvxMatrixXd(), -1};
        _point = out->value;
        return {out->value, diagnostic->value(0, 0)};
    }

private:
    BlockTest::BlockHarness& _harness;
    BlockTest::TestedBlock& _block;
    CvxMatrixXd _range;
    CvxMatrixXd _resolution;
    Criterion _criterion;
    CvxMatrixXd _point;
    bool _started = false;
    double _time = 0.0;
};

double parabola(const CvxMatrixXd& x)
{
    return (x(0, 0) - 0.7) * (x(0, 0) - 0.7);
}

TEST(MinimizerBlockTest, OneDimensionTrace)
{
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterMinimizer");
    ClosedLoop loop(harness, block, matrix(1, 2, {0, 2}), matrix(1, 1, {0.01}), parabola);
    const std::vector<std::pair<double, double>> expected = {
        {2, 0}, {0, 0},    {-2, 2}, {1, 2},     {2, 2},     {0.5, 2},
        {0, 2}, {0.75, 2}, {1, 2},  {0.625, 2}, {0.875, 2}, {0.6875, 2}};
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        const Step s = loop.pass();
        EXPECT_EQ(expected[i].first, s.point(0, 0)) << i;
        EXPECT_EQ(expected[i].second, s.diagnostic) << i;
    }
    // The simplex is below the resolution: the best point ends the search,
    // and the next pass starts over.
    Step s = loop.pass();
    EXPECT_EQ(0.6875, s.point(0, 0));
    EXPECT_EQ(4, s.diagnostic);
    s = loop.pass();
    EXPECT_EQ(2, s.point(0, 0));
    EXPECT_EQ(0, s.diagnostic);
}

TEST(MinimizerBlockTest, TwoDimensionBowl)
{
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterMinimizer");
    block.set("minCrit", "1e-8");
    block.set("maxNbIteration", "1000");
    const auto bowl = [](const CvxMatrixXd& x)
    { return (x(0, 0) - 1) * (x(0, 0) - 1) + 4 * (x(1, 0) + 0.5) * (x(1, 0) + 0.5); };
    ClosedLoop loop(harness, block, matrix(2, 2, {-2, 3, -3, 2}), matrix(2, 1, {1e-4, 1e-4}), bowl);
    Step s = loop.pass();
    for (int i = 0; i < 2000 && s.diagnostic != 4; ++i)
        s = loop.pass();
    ASSERT_EQ(4, s.diagnostic);
    // Within the resolution.
    EXPECT_NEAR(1.0, s.point(0, 0), 1e-4);
    EXPECT_NEAR(-0.5, s.point(1, 0), 1e-4);
}

TEST(MinimizerBlockTest, BudgetAndResolutions)
{
    BlockTest::BlockHarness harness(Plugin);
    // No iteration allowed: the best start vertex once they are evaluated.
    BlockTest::TestedBlock& none = harness.create("FilterMinimizer", "none");
    none.set("maxNbIteration", "0");
    ClosedLoop budget(harness, none, matrix(1, 2, {0, 2}), matrix(1, 1, {0.01}), parabola);
    budget.pass();
    budget.pass();
    const Step ended = budget.pass();
    EXPECT_EQ(4, ended.diagnostic);
    EXPECT_EQ(0, ended.point(0, 0));

    // Non-positive resolutions never end it: minCrit does.
    BlockTest::TestedBlock& crit = harness.create("FilterMinimizer", "crit");
    crit.set("minCrit", "1e-6");
    ClosedLoop byCrit(harness, crit, matrix(1, 2, {0, 2}), matrix(1, 1, {-1}), parabola);
    Step s = byCrit.pass();
    int passes = 1;
    for (; passes < 500 && s.diagnostic != 4; ++passes)
        s = byCrit.pass();
    EXPECT_EQ(4, s.diagnostic);
    EXPECT_LT(parabola(s.point), 1e-6);
}

TEST(MinimizerBlockTest, InputRules)
{
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterMinimizer");
    const CvxMatrixXd range = matrix(1, 2, {0, 2});
    const CvxMatrixXd resolution = matrix(1, 1, {0.01});
    auto feed = [&](const CvxMatrixXd& x, double time)
    {
        block.feed("Xinitial", x, time);
        block.feed("Xrange", range, time);
        block.feed("Xresolution", resolution, time);
    };
    // The first criterion is not used: vertex 0 comes out whatever it is.
    feed(matrix(1, 1, {5}), 1.0);
    block.feed("CriterionValue", matrix(1, 1, {-100}), 1.0);
    harness.pass();
    EXPECT_TRUE(BlockTest::isOutput(block.output("actualXestimation"), matrix(1, 1, {2}), 1.0));
    EXPECT_TRUE(BlockTest::isOutput(block.output("diagnostic"), matrix(1, 1, {0}), 1.0));

    // A criterion without "Xinitial" is lost; the pass after uses 1e99.
    block.feed("CriterionValue", matrix(1, 1, {0.0}), 2.0);
    block.feed("Xrange", range, 2.0);
    block.feed("Xresolution", resolution, 2.0);
    harness.pass();
    EXPECT_TRUE(BlockTest::isNoOutput(block.output("actualXestimation")));
    feed(matrix(1, 1, {2}), 3.0);
    harness.pass();
    EXPECT_TRUE(BlockTest::isOutput(block.output("actualXestimation"), matrix(1, 1, {0}), 2.0));

    // Wrong shapes, an empty point and an empty criterion: nothing, and the
    // state is kept; the empty criterion counts as none.
    const std::vector<std::pair<std::string, CvxMatrixXd>> refused = {
        {"rowPoint", matrix(1, 2, {0, 0})},
        {"emptyPoint", CvxMatrixXd(0, 1)},
        {"twoRows", matrix(2, 1, {0, 0})},
    };
    for (const auto& [name, point] : refused)
    {
        SCOPED_TRACE(name);
        feed(point, 4.0);
        harness.pass();
        EXPECT_TRUE(BlockTest::isNoOutput(block.output("actualXestimation")));
    }
    // The 0 evaluated now (1e99 for its empty criterion) is worse than 2:
    // the reflection of 0 through 2.
    feed(matrix(1, 1, {0}), 5.0);
    block.feed("CriterionValue", CvxMatrixXd(0, 0), 5.0);
    harness.pass();
    EXPECT_TRUE(BlockTest::isOutput(block.output("actualXestimation"), matrix(1, 1, {4}), 5.0));
    EXPECT_TRUE(BlockTest::isOutput(block.output("diagnostic"), matrix(1, 1, {2}), 5.0));

    // A point of more than 1000 values is refused with one error.
    const int big = 1001;
    block.feed("Xinitial", CvxMatrixXd::Zero(big, 1), 6.0);
    block.feed("Xrange", CvxMatrixXd::Zero(big, 2), 6.0);
    block.feed("Xresolution", CvxMatrixXd::Zero(big, 1), 6.0);
    harness.pass();
    EXPECT_TRUE(BlockTest::isNoOutput(block.output("actualXestimation")));
    const std::vector<std::string> log = harness.logTexts();
    EXPECT_EQ(1,
              std::count(log.begin(), log.end(),
                         "[block] a point of 1001 values is more than the 1000 the search takes"));

    // Another n restarts the search with it.
    block.feed("Xinitial", matrix(2, 1, {0, 0}), 7.0);
    block.feed("Xrange", matrix(2, 2, {0, 1, 0, 3}), 7.0);
    block.feed("Xresolution", matrix(2, 1, {0.1, 0.1}), 7.0);
    harness.pass();
    EXPECT_TRUE(BlockTest::isOutput(block.output("actualXestimation"), matrix(2, 1, {1, 3}), 5.0));
    EXPECT_TRUE(BlockTest::isOutput(block.output("diagnostic"), matrix(1, 1, {0}), 5.0));
}

} // namespace
