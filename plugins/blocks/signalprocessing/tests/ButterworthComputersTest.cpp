// The Butterworth computers against the reference cascade, their sections,
// their starts from the steady state, and the second generation's cut-off
// changes without a restart and its cache of coefficient sets.
#include "BlockTest/MatrixCompare.h"
#include "BlockTest/OracleTable.h"
#include "SignalProcessingTestConstants.h"

#include "Weft/Blocks/SignalProcessing/ButterworthComputer.h"
#include "Weft/Blocks/SignalProcessing/ButterworthComputer_v2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

using namespace SignalProcessingTest;

using BlockTest::matrix;
using BlockTest::within;
using Weft::Blocks::ButterworthComputer;
using Weft::Blocks::ButterworthComputer_v2;

// Step t of a table signal: the 2 x 3 matrix of its row t.
CvxMatrixXd sample(const CvxMatrixXd& rows, Eigen::Index t)
{
    // Needs six columns, stored next to each other within a row. The return by value copies them,
    // so the result does not depend on the table afterwards.
    return Eigen::Map<const CvxMatrixXd>(rows.row(t).data(), 2, 3);
}

std::vector<BlockTest::OracleCase> casesOf(const std::string& kind)
{
    return BlockTest::readOracleTable(ORACLE_DIR "/ButterworthComputers.table", kind);
}

TEST(ButterworthComputersTest, lowPassAndHighPassFollowTheReferenceCascade)
{
    const auto cases = casesOf("LowPass");
    // A fixed count makes a missing or shortened table fail here instead of passing with fewer
    // comparisons.
    ASSERT_EQ(50u, cases.size());
    for (const BlockTest::OracleCase& c : cases)
    {
        SCOPED_TRACE(c.name + " (" + c.where + ")");
        const CvxMatrixXd& p = *c.inputs[0];
        const CvxMatrixXd& x = *c.inputs[1];
        const CvxMatrixXd& expected = *c.outputs[0];
        // In these rows p holds the order first and then the cut-off.
        const int order = static_cast<int>(p(0));
        ButterworthComputer low;
        ButterworthComputer high;
        low.setParameters(p(1), order);
        high.setParameters(p(1), order);
        high.setHighPass(true);
        ButterworthComputer_v2 firstOrder;
        firstOrder.setParameters(p(1), order);
        for (Eigen::Index t = 0; t < x.rows(); ++t)
        {
            low.process(sample(x, t));
            high.process(sample(x, t));
            ASSERT_TRUE(
                BlockTest::matricesMatch(sample(expected, t), low.getOutput(), within(1e-11)))
                << "step " << t;
            // The table holds low-pass outputs only; the high-pass is expected to be the input
            // minus them.
            ASSERT_TRUE(BlockTest::matricesMatch(sample(x, t) - sample(expected, t),
                                                 high.getOutput(), within(1e-11)))
                << "step " << t;
            // The second generation realises order 1.
            if (order == 1)
            {
                firstOrder.process(sample(x, t));
                ASSERT_TRUE(BlockTest::matricesMatch(sample(expected, t), firstOrder.getOutput(),
                                                     within(1e-11)))
                    << "step " << t;
            }
        }
    }
}

TEST(ButterworthComputersTest, designsOneSectionPerPairOfPolesAndOneForAnOddPole)
{
    const double fc = 0.3;
    // The tangent maps the relative cut-off onto the bilinear transform's analogue frequency; for
    // 0.3 it is about 0.51.
    const double t = std::tan(pi * fc / 2);
    // One column of coefficients for a pole pair whose damping is c: two feedback terms, already
    // signed for adding, the input weights 2 and 1 for one and two steps back, and the gain. A
    // constant input comes out unchanged, since 4 * t * t / d equals one minus the feedback terms.
    auto second = [&](double c)
    {
        const double d = t * t + 2 * c * t + 1;
        return std::vector<double>{2 * (1 - t * t) / d, -(t * t - 2 * c * t + 1) / d, 2, 1,
                                   t * t / d};
    };
    // The single real pole uses the same five rows with zeros for the second delay. For 0.3 the
    // feedback is about 0.325 and the gain about 0.338.
    const std::vector<double> first = {(1 - t) / (1 + t), 0, 1, 0, t / (1 + t)};
    // The order of the sections matters as well: order 3 has its pole pair in column 0 and the odd
    // pole in column 1.
    const std::vector<std::pair<int, std::vector<std::vector<double>>>> cases = {
        {1, {first}},
        {2, {second(std::cos(pi / 4))}},
        {3, {second(std::cos(pi / 3)), first}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("order " + std::to_string(c.first));
        ButterworthComputer computer;
        computer.setParameters(fc, c.first);
        computer.process(matrix(1, 1, {1.0}));
        const CvxMatrixXd& sections = computer.getCoefficients();
        ASSERT_EQ(5, sections.rows());
        ASSERT_EQ(static_cast<Eigen::Index>(c.second.size()), sections.cols());
        for (std::size_t k = 0; k < c.second.size(); ++k)
            for (Eigen::Index row = 0; row < 5; ++row)
                EXPECT_NEAR(c.second[k][static_cast<std::size_t>(row)],
                            sections(row, static_cast<Eigen::Index>(k)), 1e-15)
                    << "section " << k << " row " << row;
    }
}

TEST(ButterworthComputersTest, startFromTheSteadyStateOfTheirFirstSample)
{
    const CvxMatrixXd a = matrix(2, 2, {1.5, -2, 40, 0});
    const CvxMatrixXd b = matrix(2, 2, {3, 1, -1, 7});
    for (int order : {0, 1, 2, 5, 10})
        for (bool highPass : {false, true})
        {
            SCOPED_TRACE("order " + std::to_string(order) + (highPass ? " high" : " low"));
            // In the steady state a low-pass equals its input and a high-pass is 0. Order 0 is the
            // exception, as it does not filter in either mode.
            const CvxMatrixXd start = highPass && order > 0 ? CvxMatrixXd::Zero(2, 2) : a;
            ButterworthComputer computer;
            computer.setParameters(0.2, order);
            computer.setHighPass(highPass);
            computer.process(a);
            EXPECT_TRUE(BlockTest::matricesMatch(start, computer.getOutput(), within(1e-12)));
            computer.process(b);
            // b has moved the state away from a, so the output only returns to the start value if
            // the request really discards that state.
            computer.requestInit();
            computer.process(a);
            EXPECT_TRUE(BlockTest::matricesMatch(start, computer.getOutput(), within(1e-12)));
            // A constant stays, at any order and cut-off above 0.
            for (int i = 0; i < 20; ++i)
                computer.process(a);
            EXPECT_TRUE(BlockTest::matricesMatch(start, computer.getOutput(), within(1e-12)));
            // Order 0 passes every input through, even a high-pass.
            computer.process(b);
            if (order == 0)
                EXPECT_TRUE(BlockTest::matricesMatch(b, computer.getOutput()));
        }
}

TEST(ButterworthComputersTest, anEmptyInputGivesAnEmptyOutputAndTheNextInputStarts)
{
    ButterworthComputer computer;
    computer.setParameters(0.1, 3);
    computer.process(matrix(1, 2, {1, 2}));
    computer.process(matrix(1, 2, {5, 5}));
    // The output takes the empty input's 0 x 3 shape, although the samples before it were 1 x 2.
    computer.process(CvxMatrixXd(0, 3));
    EXPECT_EQ(0, computer.getOutput().rows());
    EXPECT_EQ(3, computer.getOutput().cols());
    // The same 5, 5 as before the empty input. A state carried over from 1, 2 would still lag
    // behind, so an output of 5, 5 shows a new start.
    computer.process(matrix(1, 2, {5, 5}));
    EXPECT_TRUE(
        BlockTest::matricesMatch(matrix(1, 2, {5, 5}), computer.getOutput(), within(1e-12)));
}

TEST(ButterworthComputersTest, switchingToHighPassAppliesAtTheNextStepWithoutARestart)
{
    const std::vector<double> xs = {1, 4, -2, 8, 3, 3, 0};
    ButterworthComputer switched;
    // Stays a low-pass throughout and gets the same samples, so it shows the state the switched
    // computer should still have.
    ButterworthComputer reference;
    for (ButterworthComputer* computer : {&switched, &reference})
        computer->setParameters(0.3, 4);
    for (std::size_t t = 0; t < xs.size(); ++t)
    {
        // The mode changes before sample 3 is processed, which makes that output the first
        // high-pass one. A restart there would give 0, not 8 minus the running low-pass value.
        if (t == 3)
            switched.setHighPass(true);
        const CvxMatrixXd x = matrix(1, 1, {xs[t]});
        switched.process(x);
        reference.process(x);
        const double expected =
            t < 3 ? reference.getOutput()(0, 0) : xs[t] - reference.getOutput()(0, 0);
        EXPECT_NEAR(expected, switched.getOutput()(0, 0), 1e-12) << "step " << t;
    }
}

// A cut-off of 0 is the limit of a vanishing one: the low-pass holds its
// starting value, the high-pass is the input minus it, never NaN.
TEST(ButterworthComputersTest, aZeroCutOffHoldsTheStartingValue)
{
    const CvxMatrixXd start = matrix(1, 3, {2, -1, 0});
    const CvxMatrixXd later = matrix(1, 3, {7, 4, -3});
    for (int order : {1, 2, 3, 10})
    {
        SCOPED_TRACE("order " + std::to_string(order));
        ButterworthComputer low;
        ButterworthComputer high;
        low.setParameters(0.0, order);
        high.setParameters(0.0, order);
        high.setHighPass(true);
        // later comes twice to show that the value holds over more than one step: the low-pass
        // stays at 2, -1, 0 and the high-pass gives 5, 5, -3 both times.
        for (const CvxMatrixXd& x : {start, later, later})
        {
            low.process(x);
            high.process(x);
            // Compared without a tolerance, as holding a value must not add any rounding.
            EXPECT_TRUE(BlockTest::matricesMatch(start, low.getOutput()));
            EXPECT_TRUE(BlockTest::matricesMatch(x - start, high.getOutput()));
        }
        // A start at another value holds that one.
        low.requestInit();
        // The roles are swapped: later is now the first sample after the request, and start must
        // no longer change the output.
        low.process(later);
        low.process(start);
        EXPECT_TRUE(BlockTest::matricesMatch(later, low.getOutput()));
    }
    ButterworthComputer_v2 firstOrder;
    firstOrder.setParameters(0.0, 1);
    firstOrder.process(start);
    firstOrder.process(later);
    EXPECT_TRUE(BlockTest::matricesMatch(start, firstOrder.getOutput()));
}

TEST(ButterworthComputersTest, secondGenerationMovesItsCutOffWithoutARestart)
{
    const auto cases = casesOf("CutOffSwitch");
    ASSERT_EQ(3u, cases.size());
    for (const BlockTest::OracleCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Columns of p are the first cut-off, the second one and the step at which it takes over.
        const CvxMatrixXd& p = *c.inputs[0];
        const CvxMatrixXd& x = *c.inputs[1];
        ButterworthComputer_v2 computer;
        computer.setParameters(p(0), 1);
        for (Eigen::Index t = 0; t < x.rows(); ++t)
        {
            if (t == static_cast<Eigen::Index>(p(2)))
                computer.setCutOff(p(1), false, false);
            // The current cut-off changes nothing, a restart included.
            computer.setCutOff(computer.getRelativeCutOff(), true, true);
            computer.process(sample(x, t));
            ASSERT_TRUE(BlockTest::matricesMatch(sample(*c.outputs[0], t), computer.getOutput(),
                                                 within(1e-11)))
                << "step " << t;
        }
        // The repeated calls with the present cut-off ask for a restart and for memorising, yet
        // neither happens: the outputs match and the cache is still empty.
        EXPECT_EQ(0u, computer.getCachedCount());
    }
}

TEST(ButterworthComputersTest, secondGenerationCachesCoefficientsPerCutOffAndOrder)
{
    const CvxMatrixXd x = matrix(1, 1, {1});
    ButterworthComputer_v2 computer;
    // The last two arguments ask for a start and for memorising the coefficients.
    computer.setParameters(0.1, 1, true, true);
    computer.process(x);
    // A copy, so that it keeps the values for 0.1 while the computer moves on to other
    // coefficients.
    const CvxMatrixXd atTenth = computer.getCoefficients();
    // The first design is entry one and 0.4 becomes entry two. Going back to 0.1 must find entry
    // one again, so the count stays at 2 and the coefficients equal the copy exactly.
    computer.setCutOff(0.4, false, true);
    EXPECT_EQ(2u, computer.getCachedCount());
    computer.setCutOff(0.1, false, true);
    EXPECT_EQ(2u, computer.getCachedCount());
    EXPECT_TRUE(BlockTest::matricesMatch(atTenth, computer.getCoefficients()));
    // Another order is another entry, with its own sections.
    computer.setParameters(0.1, 3, true, true);
    // Order 3 at the same cut-off is entry three, with two sections. The return to order 1 then
    // reuses the first entry and leaves the count at 3.
    computer.process(x);
    EXPECT_EQ(3u, computer.getCachedCount());
    EXPECT_EQ(2, computer.getCoefficients().cols());
    computer.setParameters(0.1, 1, true, true);
    computer.process(x);
    EXPECT_EQ(3u, computer.getCachedCount());
    EXPECT_TRUE(BlockTest::matricesMatch(atTenth, computer.getCoefficients()));
    // A start without memorising empties the cache.
    computer.setParameters(0.1, 1, true, false);
    // The count is read after a step, when the start asked for in setParameters has taken place.
    computer.process(x);
    EXPECT_EQ(0u, computer.getCachedCount());
}

TEST(ButterworthComputersTest, secondGenerationStartsWhenAnOrderArrivesWithoutAStart)
{
    // Order 0 never designed; order 1 stored without a start must not run
    // the recursion without coefficients or states.
    ButterworthComputer_v2 computer;
    // Order 0 hands its input through, so no recursion has run by the time order 1 arrives.
    computer.setParameters(0.2, 0, true, false);
    computer.process(matrix(1, 2, {3, 4}));
    EXPECT_TRUE(BlockTest::matricesMatch(matrix(1, 2, {3, 4}), computer.getOutput()));
    // The false in third place asks for no start. The expected 5, 6 is the steady state of the new
    // sample, so the computer has to start on its own here.
    computer.setParameters(0.2, 1, false, false);
    computer.process(matrix(1, 2, {5, 6}));
    EXPECT_TRUE(
        BlockTest::matricesMatch(matrix(1, 2, {5, 6}), computer.getOutput(), within(1e-12)));
}

} // namespace
