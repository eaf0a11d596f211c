// The Butterworth blocks pass by pass: what restarts them and what they
// ignore, the second generation's cut-off input, the band-pass against the
// reference cascade, and the public Butterworth block against the reference
// designs with its cut-off callbacks.
#include "BlockTest/BlockHarness.h"
#include "BlockTest/OracleTable.h"
#include "BlockTest/PassTable.h"
#include "SignalProcessingTestConstants.h"

#include "Weft/Blocks/SignalProcessing/ButterworthComputer.h"
#include "Weft/Blocks/SignalProcessing/ButterworthComputer_v2.h"
#include "Weft/Blocks/SignalProcessing/PrototypeIirDesigner.h"
#include "Weft/Core/AbstractProperty.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{

using namespace SignalProcessingTest;
// The constant, not the C library's nan().
using SignalProcessingTest::nan;

using BlockTest::Case;
using BlockTest::m;
using BlockTest::matrix;
using BlockTest::none;
using BlockTest::Pass;
using BlockTest::within;

// What a computer gives for xs, one 1 x 1 step each; prepare runs before
// step i with the computer.
template <class Computer>
std::vector<double> through(Computer computer, const std::vector<double>& xs,
                            const std::function<void(Computer&, std::size_t)>& prepare = {})
{
    // The computer arrives by value, so the caller's one is never advanced. The tests rely on this
    // when they run the same configured computer several times and expect a new start each time.
    std::vector<double> ys;
    for (std::size_t i = 0; i < xs.size(); ++i)
    {
        // Runs before process, so a change made for step i already shows in output i.
        if (prepare)
            prepare(computer, i);
        computer.process(m({xs[i]}));
        ys.push_back(computer.getOutput()(0, 0));
    }
    return ys;
}

TEST(ButterworthBlocksTest, firstGenerationRestartsOnEveryRequest)
{
    // Every case feeds 1 and 3 and then varies the third pass, whose output tells whether the
    // filter restarted. With 5 as the third input, a filter that carries on gives about 1.56,
    // while a restarted one gives 5.
    Weft::Blocks::ButterworthComputer defaults;
    defaults.setParameters(0.05, 1);
    // 1 then 3 through the default low-pass; a restart makes 5 the output
    // (to rounding: the reference computer's start).
    const std::vector<double> run = through(defaults, {1, 3, 5});
    const double five = through(defaults, {5})[0];
    // Builds a case on the default settings: the two common passes at times 1 and 2, then the
    // given third pass at time 3.
    auto restartBy = [&](const std::string& name, Pass third) {
        return Case{name, "FilterButterworth", {}, {step(1, run[0], 1), step(3, run[1], 2), third}};
    };
    // Adds the input 5 to the given feeds and expects the output of a new start; continued does
    // the same but expects the third value of the undisturbed run.
    auto restarted = [&](std::vector<BlockTest::Feed> feeds)
    {
        feeds.push_back({"in", m({5}), 3});
        return Pass{feeds, {{"out", m({five}), 3}}};
    };
    auto continued = [&](std::vector<BlockTest::Feed> feeds)
    {
        feeds.push_back({"in", m({5}), 3});
        return Pass{feeds, {{"out", m({run[2]}), 3}}};
    };
    Pass init = restarted({});
    init.commands = {"Init"};
    Weft::Blocks::ButterworthComputer fourth;
    fourth.setParameters(0.05, 4);
    // The expected value comes from a computer of order 4 that has seen only the 5, so both the
    // new design and the restart are covered.
    Pass newOrder = step(5, through(fourth, {5})[0], 3);
    newOrder.settings = {{"Order", "4"}};
    Weft::Blocks::ButterworthComputer faster;
    faster.setParameters(0.3, 1);
    Pass newCutOff = step(5, through(faster, {5})[0], 3);
    newCutOff.settings = {{"RelativeCutOffFreq", "0.3"}};
    // After a restart the high-pass gives 5 - 5, about 0; without one it would give about 3.44.
    // The computer's own setHighPass does not restart, so the restart on a mode change belongs to
    // the block.
    Pass hiPass = {{{"in", m({5}), 3}}, {{"out", m({5 - five}), 3}}, {}, {{"Mode", "1"}}};
    // The reset cases show that the first element decides: 2 and NaN restart, while a leading 0
    // followed by 1 does not, and an empty matrix is ignored. A new input shape restarts too.
    // Order 0 hands the input through even in high-pass mode, and a pass without input gives no
    // output.
    const std::vector<Case> cases = {
        restartBy("init", init),
        restartBy("resetTwo", restarted({{"reset", m({2}), 3}})),
        restartBy("resetNaN", restarted({{"reset", m({nan, 0}), 3}})),
        restartBy("resetZero", continued({{"reset", matrix(2, 1, {0, 1}), 3}})),
        restartBy("resetEmpty", continued({{"reset", BlockTest::Empty, 3}})),
        restartBy("order", newOrder),
        restartBy("cutOff", newCutOff),
        restartBy("hiPass", hiPass),
        {"shape",
         "FilterButterworth",
         {},
         {step(1, run[0], 1),
          step(3, run[1], 2),
          {{{"in", m({5, 6}), 3}}, {{"out", m({five, through(defaults, {6})[0]}), 3}}}}},
        {"orderZero",
         "FilterButterworth",
         {{"Order", "0"}, {"Mode", "1"}},
         {step(1, 1, 1), step(-7, -7, 2)}},
        {"noInput", "FilterButterworth", {}, {{{}, {none("out")}}}},
    };
    BlockTest::BlockHarness harness(Internal);
    BlockTest::runCases(harness, cases);
}

TEST(ButterworthBlocksTest, secondGenerationTakesItsCutOffFromItsInput)
{
    using V2 = Weft::Blocks::ButterworthComputer_v2;
    // Set to the values the block has by default, so the cases without settings can be compared
    // with it.
    V2 defaults;
    defaults.setParameters(0.05, 1);
    const std::vector<double> xs = {1, 3, 5, 2};
    const std::vector<double> run = through(defaults, xs);
    // The reference for the high-pass case, which expects the input minus these low-pass values:
    // about 0 at the first step.
    const std::vector<double> lowOfFourThree = through(defaults, {4, 3});
    // The cut-off moved to 0.3 before step 2 and back before step 3, without
    // a restart.
    const std::vector<double> moved = through<V2>(defaults, xs,
                                                  [](V2& c, std::size_t i)
                                                  {
                                                      // i counts from 0, so the cut-off is 0.3 only for
                                                      // the third sample, 5, and is 0.05 again for the
                                                      // fourth, 2.
                                                      if (i == 2)
                                                          c.setCutOff(0.3, false, false);
                                                      if (i == 3)
                                                          c.setCutOff(0.05, false, false);
                                                  });
    // Feeds the cut-off and the signal with the same time, so the new cut-off must already apply
    // to the signal of that pass.
    auto withCutOff = [](double cutOff, double in, double out, double time)
    {
        return Pass{{{"RelativeCutOffFreq", m({cutOff}), time}, {"in", m({in}), time}},
                    {{"out", m({out}), time}}};
    };
    // With this flag at 0, a new cut-off, Init and a reset input all keep the filter's state in
    // the cases below.
    const std::vector<std::pair<std::string, std::string>> keepState = {
        {"ReinitOnCutOffFreqUpdate", "0"}};
    // Init brings the cut-off back from the input's 0.3 to the property's 0.05. The state
    // survives, so the expected value is the fourth one of the moved run, not a new start at 2.
    Pass propertyBack = step(2, moved[3], 4);
    propertyBack.commands = {"Init"};
    Pass initKeeps = step(5, run[2], 3);
    initKeeps.commands = {"Init"};
    Pass resetKeeps = step(5, run[2], 3);
    resetKeeps.feeds.push_back({"reset", m({1}), 3});
    // Follows the order 0 pass. Going back to order 1 must start again, so 9 gives 9 even though
    // the state is otherwise kept.
    Pass orderBack = step(9, 9, 4);
    orderBack.settings = {{"Order", "1"}};
    Pass orderZero = step(5, 5, 3);
    orderZero.settings = {{"Order", "0"}};
    // The first three cases differ only in the cut-off and the flag. Feeding 0.05, the present
    // value, carries on; 0.3 restarts and gives 5; 0.3 with the flag at 0 carries on with the new
    // coefficients. A new input shape restarts even with the flag at 0, since the kept state has
    // the old shape.
    const std::vector<Case> cases = {
        {"sameCutOffDoesNothing",
         "FilterButterworth_v2",
         {},
         {step(1, 1, 1), step(3, run[1], 2), withCutOff(0.05, 5, run[2], 3)}},
        {"newCutOffRestarts",
         "FilterButterworth_v2",
         {},
         {step(1, 1, 1), step(3, run[1], 2), withCutOff(0.3, 5, 5, 3)}},
        {"newCutOffKeepsTheState",
         "FilterButterworth_v2",
         keepState,
         {step(1, 1, 1), step(3, run[1], 2), withCutOff(0.3, 5, moved[2], 3), propertyBack}},
        {"initKeepsTheStateWithoutReinit",
         "FilterButterworth_v2",
         keepState,
         {step(1, 1, 1), step(3, run[1], 2), initKeeps}},
        {"resetKeepsTheStateWithoutReinit",
         "FilterButterworth_v2",
         keepState,
         {step(1, 1, 1), step(3, run[1], 2), resetKeeps}},
        {"emptyCutOffIgnored",
         "FilterButterworth_v2",
         {},
         {step(1, 1, 1),
          step(3, run[1], 2),
          {{{"RelativeCutOffFreq", BlockTest::Empty, 3}, {"in", m({5}), 3}},
           {{"out", m({run[2]}), 3}}}}},
        // An order change designs and restarts, whatever the flag.
        {"orderChangeRestarts",
         "FilterButterworth_v2",
         keepState,
         {step(1, 1, 1), step(3, run[1], 2), orderZero, orderBack}},
        {"shape",
         "FilterButterworth_v2",
         keepState,
         {step(1, 1, 1), {{{"in", m({5, 6}), 2}}, {{"out", m({5, 6}), 2}}}}},
        {"hiPassStartsAtZero",
         "FilterButterworth_v2",
         {{"Mode", "1"}},
         {step(4, 4 - lowOfFourThree[0], 1), step(3, 3 - lowOfFourThree[1], 2)}},
    };
    BlockTest::BlockHarness harness(Internal);
    BlockTest::runCases(harness, cases);
}

TEST(ButterworthBlocksTest, bandPassIsAHighPassFollowedByALowPass)
{
    std::vector<BlockTest::OracleCase> cases;
    for (const BlockTest::OracleCase& c :
         BlockTest::readOracleTable(ORACLE_DIR "/ButterworthComputers.table"))
        if (c.type == "BandPass")
            cases.push_back(c);
    // Without this count, a table with no matching rows would let the loop below pass without
    // comparing anything.
    ASSERT_EQ(4u, cases.size());
    BlockTest::BlockHarness harness(Internal);
    for (const BlockTest::OracleCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Columns of p are the low cut-off, the high cut-off and the order. Each row of x is one
        // step, with the 2 x 3 input laid out as six values.
        const CvxMatrixXd& p = *c.inputs[0];
        const CvxMatrixXd& x = *c.inputs[1];
        BlockTest::TestedBlock& block = harness.create("FilterBandPass");
        // The first case is the block's defaults: 0.001, 0.05 and order 1.
        if (&c != &cases.front())
        {
            // std::to_string writes six decimals, so the table's cut-offs must be exact within
            // that.
            block.set("Low Cutoff Freq. (relative)", std::to_string(p(0)));
            block.set("High Cutoff Freq. (relative)", std::to_string(p(1)));
            block.set("Order", std::to_string(static_cast<int>(p(2))));
        }
        for (Eigen::Index t = 0; t < x.rows(); ++t)
        {
            // Mapping a row as 2 x 3 relies on CvxMatrixXd storing the elements of a row next to
            // each other.
            const CvxMatrixXd in = Eigen::Map<const CvxMatrixXd>(x.row(t).data(), 2, 3);
            const CvxMatrixXd out =
                Eigen::Map<const CvxMatrixXd>(c.outputs[0]->row(t).data(), 2, 3);
            block.feed("in", in, static_cast<double>(t));
            harness.pass();
            ASSERT_TRUE(BlockTest::isOutput(block.output("out"), out, static_cast<double>(t),
                                            within(1e-11)))
                << "step " << t;
        }
        // One more pass without a new input must not repeat the last output.
        harness.pass();
        EXPECT_TRUE(BlockTest::isNoOutput(block.output("out")));
        harness.destroy(block);
    }
}

// The reference's recurrence with the table's coefficients, per element.
std::vector<CvxMatrixXd> referenceFilter(const CvxMatrixXd& b, const CvxMatrixXd& a, double gain,
                                         const std::vector<CvxMatrixXd>& xs)
{
    // Coefficients are stored oldest first: with three columns in b, column 0 applies to the input
    // two steps back and column 2 to the current one. Inputs are divided by the gain before use.
    const Eigen::Index nb = b.cols();
    const Eigen::Index na = a.cols();
    std::vector<CvxMatrixXd> scaled;
    std::vector<CvxMatrixXd> ys;
    for (std::size_t t = 0; t < xs.size(); ++t)
    {
        scaled.push_back(xs[t] / gain);
        CvxMatrixXd y = CvxMatrixXd::Zero(xs[t].rows(), xs[t].cols());
        for (Eigen::Index k = 0; k < nb; ++k)
        {
            const auto age = static_cast<std::size_t>(nb - 1 - k);
            // Terms from before the first sample are skipped, which amounts to a filter that
            // starts from zero.
            if (age <= t)
                y += b(0, k) * scaled[t - age];
        }
        // Stops before the last column of a, which would belong to the output being computed. The
        // products are added, so the table's feedback coefficients already carry their sign.
        for (Eigen::Index k = 0; k + 1 < na; ++k)
        {
            const auto age = static_cast<std::size_t>(na - 1 - k);
            if (age <= t)
                y += a(0, k) * ys[t - age];
        }
        ys.push_back(y);
    }
    return ys;
}

TEST(ButterworthBlocksTest, publicBlockFollowsTheMatchedZReferenceDesigns)
{
    // Indexed by the table's type code: 1, 2, 4 and 8 become the block's filter types 0, 1, 2 and
    // 3. The empty strings only fill the codes in between.
    const char* const types[] = {"", "0", "1", "", "2", "", "", "", "3"};
    // Two signals side by side: a sine with 1 added at every fifth step, and a pulse of three ones
    // followed by zeros. The first sample is 1 in both columns.
    std::vector<CvxMatrixXd> xs;
    for (int t = 0; t < 25; ++t)
        xs.push_back(
            matrix(1, 2, {std::sin(0.7 * t) + (t % 5 == 0 ? 1.0 : 0.0), t < 3 ? 1.0 : 0.0}));
    BlockTest::BlockHarness harness(Public);
    int compared = 0;
    for (const BlockTest::OracleCase& c :
         BlockTest::readOracleTable(ORACLE_DIR "/IirDesigns.table"))
    {
        // Columns of p are the type code, the order, the matched-z flag, the cut-off and the upper
        // cut-off.
        const CvxMatrixXd& p = *c.inputs[0];
        // Matched-z Butterworth designs up to order 4 whose gain the
        // reference could check.
        if (c.type != "Butterworth" || p(2) != 1.0 || p(1) > 4 || (*c.outputs[3])(0, 0) != 1.0)
            continue;
        SCOPED_TRACE(c.name);
        ++compared;
        BlockTest::TestedBlock& block = harness.create("FilterButterworthFilter");
        block.set("filterType", types[static_cast<int>(p(0))]);
        block.set("order", std::to_string(static_cast<int>(p(1))));
        block.set("cutoffFrequency", std::to_string(p(3)));
        // Of the codes in use, only 4 and 8 take an upper cut-off.
        if (p(0) >= 4)
            block.set("highCutoffFrequency", std::to_string(p(4)));
        const std::vector<CvxMatrixXd> ys =
            referenceFilter(*c.outputs[0], *c.outputs[1], (*c.outputs[2])(0, 0), xs);
        for (std::size_t t = 0; t < xs.size(); ++t)
        {
            block.feed("signal", xs[t], static_cast<double>(t));
            harness.pass();
            ASSERT_TRUE(BlockTest::isOutput(block.output("signalFiltered"), ys[t],
                                            static_cast<double>(t), within(1e-9)))
                << "step " << t;
        }
        harness.destroy(block);
    }
    // Guards against the selection above skipping nearly every row, which would leave the test
    // passing with little compared.
    EXPECT_GE(compared, 30);
}

// One sequence of property changes and the state expected after it. The settings are applied in
// the order listed, which matters because setting one cut-off can move the other. Expected
// cut-offs are compared as the property's text.
struct CallbackCase
{
    const char* name;
    std::vector<std::pair<const char*, const char*>> settings;
    const char* cutoff;
    const char* high;
    bool highWritable;
};

TEST(ButterworthBlocksTest, publicBlockKeepsItsCutOffsApart)
{
    // The two cut-offs stay at least 0.00001 apart where the range allows it, and the one set last
    // normally wins: a cut-off of 0.2 lifts the upper one from 0.1 to 0.20001, and an upper one of
    // 0.2 pulls 0.3 down to 0.19999. At the edges the range wins: 1 becomes 0.99999 below an upper
    // 1, and 0.000001 - 0.00001 becomes 0. Low-pass and high-pass leave the upper value alone and
    // make it read-only.
    const std::vector<CallbackCase> cases = {
        {"bandPassRaisesTheUpperCutOff",
         {{"cutoffFrequency", "0.2"}, {"filterType", "2"}},
         "0.2",
         "0.20001",
         true},
        {"lowerUpperCutOffPullsTheCutOff",
         {{"filterType", "3"}, {"cutoffFrequency", "0.3"}, {"highCutoffFrequency", "0.2"}},
         "0.19999",
         "0.2",
         true},
        {"bandPassAtTheTopOfTheRange",
         {{"cutoffFrequency", "1"}, {"filterType", "2"}},
         "0.99999",
         "1",
         true},
        {"cutOffClampedAtZero",
         {{"filterType", "3"}, {"highCutoffFrequency", "0.000001"}},
         "0",
         "1e-06",
         true},
        {"lowPassLeavesTheUpperCutOff", {{"cutoffFrequency", "0.5"}}, "0.5", "0.1", false},
        {"backToHighPass",
         {{"filterType", "2"}, {"highCutoffFrequency", "0.6"}, {"filterType", "1"}},
         "0.05",
         "0.6",
         false},
    };
    BlockTest::BlockHarness harness(Public);
    for (const CallbackCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        BlockTest::TestedBlock& block = harness.create("FilterButterworthFilter");
        for (const auto& setting : c.settings)
            block.set(setting.first, setting.second);
        EXPECT_EQ(c.cutoff, block.get("cutoffFrequency"));
        EXPECT_EQ(c.high, block.get("highCutoffFrequency"));
        EXPECT_EQ(c.highWritable, block.filter().getProperty("highCutoffFrequency").isWritable());
        harness.destroy(block);
    }
}

TEST(ButterworthBlocksTest, publicBlockSkipsEmptySignalsAndRedesignsForANewShape)
{
    using Weft::Blocks::PrototypeIirDesigner;
    // Built with the block's default cut-offs, 0.05 and 0.1, so the block can run without
    // settings.
    PrototypeIirDesigner core(Weft::Blocks::IirPrototype::Butterworth, 1, 1, true, 0.05, 0.1);
    // The core sees 1 and then 2 with nothing between them, while the block gets an empty signal
    // in between. Equal results show that the empty signal left the state untouched.
    const CvxMatrixXd first = core.filter(m({1}));
    const CvxMatrixXd second = core.filter(m({2}));
    // The shape goes from one element to two here, so the core has to set itself up anew within
    // this call.
    const CvxMatrixXd fresh = core.filter(m({3, 4}));
    // Mirrors the reset command that the block receives in its last pass.
    core.reset(0, 0);
    const CvxMatrixXd afterReset = core.filter(m({3, 4}));
    const std::vector<Case> cases = {
        {"emptyAndShape",
         "FilterButterworthFilter",
         {},
         {{{{"signal", m({1}), 1}}, {{"signalFiltered", first, 1}}},
          {{{"signal", BlockTest::Empty, 2}}, {none("signalFiltered")}},
          {{{"signal", m({2}), 3}}, {{"signalFiltered", second, 3}}},
          {{{"signal", m({3, 4}), 4}}, {{"signalFiltered", fresh, 4}}},
          {{{"signal", m({3, 4}), 5}}, {{"signalFiltered", afterReset, 5}}, {"reset"}}}},
    };
    BlockTest::BlockHarness harness(Public);
    BlockTest::runCases(harness, cases);
}

TEST(ButterworthBlocksTest, publicBlockReportsADegenerateDesignOnce)
{
    BlockTest::BlockHarness harness(Public);
    BlockTest::TestedBlock& block = harness.create("FilterButterworthFilter", "butter");
    block.set("cutoffFrequency", "0");
    // Three passes use the same design, so a report made per pass would appear three times in the
    // log.
    for (double t : {1.0, 2.0, 3.0})
    {
        block.feed("signal", m({1}), t);
        harness.pass();
    }
    const std::vector<std::string> log = harness.logTexts();
    // An exact count fails both when the message is missing and when it repeats.
    EXPECT_EQ(1, std::count_if(log.begin(), log.end(),
                               [](const std::string& text)
                               {
                                   return text.find("[butter] Degenerate filter design: check "
                                                    "the cut-off frequencies.") !=
                                          std::string::npos;
                               }));
}

} // namespace
