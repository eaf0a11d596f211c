// The WFLC block and its combiner: steps against the update equations, the
// order of the frequency and weight updates, convergence on a sinusoid, the
// reset and initial-frequency inputs, weight shapes and property bounds.
#include "BlockTest/BlockHarness.h"
#include "BlockTest/OracleTable.h"
#include "BlockTest/PassTable.h"

#include "Weft/Blocks/SignalProcessing/WFLC.h"

#include <Poco/Exception.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

using BlockTest::m;
using BlockTest::none;
using Weft::Blocks::WFLC;

// Serves both as the start frequency of the combiners built directly and as the expected
// "FreqWeight" of blocks whose "Wf0" is not set, so it has to agree with the default of that
// property.
const double W0 = 0.125663706144;

// Seventeen significant digits are enough to read back the same double, so a block gets exactly
// the parameter in the table. std::to_string keeps six decimals and would turn W0 into 0.125664.
std::string text(double value)
{
    // The longest finite result, with sign, point and a three-digit exponent, takes 24 characters
    // plus the terminator.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

// Google Test builds a new fixture for each test, so no block or time stamp carries over. The
// WflcCombinerTest cases need no harness: they call the class directly.
class WflcTest : public ::testing::Test
{
protected:
    BlockTest::BlockHarness harness{"WeftPluginSignalProcessingInternal-1.3.3"};
};

TEST_F(WflcTest, followsTheUpdateEquations)
{
    // In the column order of the table's parameter row; moving a name here would set a value on
    // the wrong property.
    const std::vector<std::string> names = {"Order", "Mu", "Mu0", "MuB",
                                            "Wf0",   "W1", "Wm1", "Offset"};
    // In the order of the table's first three outputs, which hold one column per sample. The
    // fourth output holds the weights after the last sample.
    const std::vector<std::string> steps = {"Out", "Error", "FreqWeight"};
    BlockTest::Match match;
    match.tolerance = 1e-13;
    for (const BlockTest::OracleCase& c : BlockTest::readOracleTable(ORACLE_DIR "/Wflc.table"))
    {
        SCOPED_TRACE(c.where);
        BlockTest::TestedBlock& block = harness.create("FilterWFLC", c.name);
        const CvxMatrixXd& parameters = *c.inputs[0];
        // All properties are set before the first sample, since a property change restarts the
        // filter and would discard what it had learned.
        for (std::size_t i = 0; i < names.size(); ++i)
            block.set(names[i], text(parameters(0, static_cast<Eigen::Index>(i))));
        const CvxMatrixXd& samples = *c.inputs[1];
        for (Eigen::Index n = 0; n < samples.cols(); ++n)
        {
            SCOPED_TRACE("sample " + std::to_string(n));
            // The second element, 99, must have no influence: the expected outputs are those for
            // the first element alone.
            block.feed("Input", m({samples(0, n), 99.0}), 10.0 + n);
            harness.pass();
            for (std::size_t k = 0; k < steps.size(); ++k)
                EXPECT_TRUE(BlockTest::isOutput(block.output(steps[k]), m({(*c.outputs[k])(0, n)}),
                                                10.0 + n, match))
                    << steps[k];
        }
        // The weights are compared once, after the last sample. The stamp 12 is 10 + 2, so each
        // case in the table needs exactly three samples.
        EXPECT_TRUE(BlockTest::isOutput(block.output("AmplWeights"), *c.outputs[3], 12.0, match));
        harness.destroy(block);
    }
}

TEST(WflcCombinerTest, firstStepKeepsTheFrequency)
{
    struct FirstStep
    {
        double w1, wm1, offset, sample;
    };
    // With zero weights the estimate is 0, and the frequency step uses the
    // weights before they adapt, so it does not move either.
    for (const FirstStep& s : std::vector<FirstStep>{{0, 0, 0, 0.7}, {0, 0, 1.5, -0.25}})
    {
        WFLC wflc(2, 0.15, 0.001, 0.001, W0, s.w1, s.wm1, s.offset);
        wflc.update(s.sample);
        EXPECT_EQ(0.0, wflc.getOutput());
        // The error equals the sample even in the row with an offset of 1.5, so the offset enters
        // neither the estimate nor the error. Exact comparison works because subtracting 0 does
        // not round.
        EXPECT_EQ(s.sample, wflc.getError());
        EXPECT_EQ(W0, wflc.getFrequency());
        // The same update did move the first weight, which shows that the unchanged frequency
        // comes from the order of the steps and not from an update without effect.
        EXPECT_NE(0.0, wflc.getWeights()(0, 0));
    }
}

// The filter starts at W0, about 0.1257 radians per sample, and has to find the 0.13 of the
// sinusoid by itself.
TEST(WflcCombinerTest, convergesOnASinusoid)
{
    WFLC wflc(1, 0.15, 0.001, 0.001, W0, 0, 0, 0);
    for (int n = 0; n < 5000; ++n)
        wflc.update(std::sin(0.13 * n));
    EXPECT_NEAR(0.13, wflc.getFrequency(), 1e-6);
    // Only the error of the last sample is checked; the early ones are large while the weights
    // adapt.
    EXPECT_LT(std::fabs(wflc.getError()), 1e-5);
}

TEST(WflcCombinerTest, refusesOrdersBeyondItsState)
{
    // The nearest orders outside the accepted 1 to 10. The constructor itself refuses them, apart
    // from the bounds of the "Order" property.
    for (int order : {0, 11})
        EXPECT_THROW(WFLC(order, 0.15, 0.001, 0.001, W0, 0, 0, 0), Poco::RangeException);
}

TEST_F(WflcTest, resetsAndInitialFrequencyApplyBeforeTheNextSample)
{
    // A sample right after a reset: estimate 0, error = the sample, the
    // frequency the initial one.
    auto fresh = [](double sample, double time, double frequency = W0)
    {
        return std::vector<BlockTest::Expect>{{"Out", m({0}), time},
                                              {"Error", m({sample}), time},
                                              {"FreqWeight", m({frequency}), time}};
    };
    // No expectations: such a pass only moves the state away from its initial values, so that a
    // later fresh result proves a restart.
    auto adapted = std::vector<BlockTest::Expect>{};
    // A reset without a sample sends nothing but holds for the next one, as at 4.0 and 5.0, and
    // NaN counts as a reset. On "Wf0", -1 and NaN are ignored and only the first element is used.
    // An accepted value waits for a reset: the 0 fed at 3.0 becomes the frequency at 4.0. Setting
    // the property "Wf0" restarts the filter at once.
    const std::vector<BlockTest::Case> cases = {
        {"reset input",
         "FilterWFLC",
         {},
         {{{{"Input", m({1}), 1.0}}, fresh(1, 1.0)},
          {{{"Input", m({1}), 2.0}, {"Reset", m({0}), 2.0}}, adapted},
          {{{"Reset", BlockTest::Empty, 3.0}, {"Input", m({0.5}), 3.0}}, adapted},
          {{{"Reset", m({1}), 4.0}}, {none("Out"), none("FreqWeight")}},
          {{{"Input", m({2}), 5.0}}, fresh(2, 5.0)},
          {{{"Reset", m({NAN}), 6.0}, {"Input", m({3}), 6.0}}, fresh(3, 6.0)}}},
        {"reset command",
         "FilterWFLC",
         {{"Offset", "0.5"}},
         {{{{"Input", m({1}), 1.0}}, fresh(1, 1.0)},
          {{{"Input", m({1}), 2.0}}, adapted},
          {{{"Input", m({-1}), 3.0}}, fresh(-1, 3.0), {"Reset"}}}},
        {"initial frequency input",
         "FilterWFLC",
         {},
         {{{{"Wf0", m({-1}), 1.0}, {"Input", m({1}), 1.0}}, fresh(1, 1.0)},
          {{{"Reset", m({1}), 2.0}, {"Input", m({1}), 2.0}}, fresh(1, 2.0)},
          {{{"Wf0", m({0}), 3.0}, {"Input", m({1}), 3.0}}, adapted},
          {{{"Wf0", m({NAN}), 4.0}, {"Reset", m({1}), 4.0}, {"Input", m({1}), 4.0}},
           fresh(1, 4.0, 0.0)},
          {{{"Wf0", m({0.3, 7}), 5.0}, {"Reset", m({1}), 5.0}, {"Input", m({1}), 5.0}},
           fresh(1, 5.0, 0.3)}}},
        {"property changes",
         "FilterWFLC",
         {},
         {{{{"Input", m({1}), 1.0}}, fresh(1, 1.0)},
          {{{"Input", m({1}), 2.0}}, fresh(1, 2.0, 0.2), {}, {{"Wf0", "0.2"}}},
          {{{"Input", m({1}), 3.0}}, adapted},
          {{{"Input", m({1}), 4.0}}, fresh(1, 4.0, 0.2), {}, {{"Mu", "0.15"}, {"Mu", "0.2"}}}}},
        {"empty input", "FilterWFLC", {}, {{{{"Input", BlockTest::Empty, 1.0}}, {none("Out")}}}},
    };
    BlockTest::runCases(harness, cases);
}

TEST_F(WflcTest, weightShapesFollowTheOrder)
{
    struct Shape
    {
        std::string order;
        // An order of n gives 2 n weights, of which the 2 (n - 1) beyond the first harmonic are
        // the harmonic ones: 20 and 18 for order 10, 2 and 0 for order 1.
        Eigen::Index weights, harmonics;
    };
    for (const Shape& s : std::vector<Shape>{{"1", 2, 0}, {"10", 20, 18}})
    {
        SCOPED_TRACE("order " + s.order);
        BlockTest::TestedBlock& block = harness.create("FilterWFLC");
        block.set("Order", s.order);
        block.feed("Input", m({1}), 1.0);
        harness.pass();
        // An assertion rather than an expectation, because the next lines dereference the
        // optional.
        ASSERT_TRUE(block.output("AmplWeights").has_value());
        EXPECT_EQ(1, block.output("AmplWeights")->value.rows());
        EXPECT_EQ(s.weights, block.output("AmplWeights")->value.cols());
        // Order 1 must still send this output, as a matrix without columns.
        ASSERT_TRUE(block.output("HarmonicWeights").has_value());
        EXPECT_EQ(s.harmonics, block.output("HarmonicWeights")->value.cols());
        harness.destroy(block);
    }
}

TEST_F(WflcTest, propertiesRefuseValuesOutOfBounds)
{
    BlockTest::TestedBlock& block = harness.create("FilterWFLC");
    // 0 and 11 lie just outside the accepted orders; the other two are negative values.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"Order", "11"}, {"Order", "0"}, {"Mu", "-0.1"}, {"W1", "-1"}};
    for (const auto& [name, value] : refused)
    {
        EXPECT_THROW(block.set(name, value), Poco::RangeException) << name << " " << value;
    }
    // The refused values left the defaults in place.
    EXPECT_EQ("1", block.get("Order"));
    EXPECT_EQ("0.15", block.get("Mu"));
}

} // namespace
