// The convergence time and flip detection blocks.
#include "BlockTest/BlockHarness.h"
#include "BlockTest/OracleTable.h"
#include "BlockTest/PassTable.h"
#include "BlockTest/TestSource.h"
#include "BlockTest/WaitFor.h"
#include "OrientationTestConstants.h"

#include "Weft/Core/FilterManager.h"
#include "Weft/Core/InputPin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <mutex>
#include <stdexcept>

namespace
{

using namespace OrientationTest;

using BlockTest::m;
using BlockTest::none;
using BlockTest::Now;
using BlockTest::Pass;

// The same number goes in twice, as the value on "timeStamp" and as the stamp of both inputs, so
// the times a case expects can be worked out from the second argument alone.
Pass error(double angle, double time, std::vector<BlockTest::Expect> expects)
{
    return Pass{{{"errorAngle", m({angle}), time}, {"timeStamp", m({time}), time}},
                std::move(expects)};
}

// Both values are expected with the stamp Now, not with the stamp of the error that was fed.
std::vector<BlockTest::Expect> sent(double final, double convergence)
{
    return {{"finalAngle", m({final}), Now}, {"convergenceTime", m({convergence}), Now}};
}

// Names both pins so that a pass which sends just one of them fails too.
const std::vector<BlockTest::Expect> Nothing = {none("finalAngle"), none("convergenceTime")};

// Each record gives no output until its fourth error. From then on the expected time runs from the
// record's first error to the one before the error that stopped the scan. In "settling" at time 3
// the final is 2, the scan stops at the 4 of time 2, and the result is 1 - 0 = 1.
TEST(ConvergenceTimeTest, FinalErrorAndSettlingTime)
{
    const char* const type = "FilterConvergenceTime";
    Pass start = error(10, 0, Nothing);
    // The zero in front shows that one nonzero element anywhere is enough. It arrives with the
    // first error, so the record of the cases built on this pass begins at time 0.
    start.feeds.push_back({"motionStoped", m({0, 1}), 0});
    // An error exactly on the edge of the band counts as outside. With final 1.1 the earlier 2 is
    // 0.9 away and inside, so the time stays 1; with final 1.0 it is 1.0 away, stops the scan and
    // gives 2. "tooInaccurate" shows that a final of magnitude 5 or 6 is still sent, without its
    // sign, but has no convergence time, whereas 3.2 has one. In "idleUntilMotionStops" NaN counts
    // as nonzero, and the held error of time 10 opens the record: 15 - 10 = 5.
    const std::vector<BlockTest::Case> cases = {
        // The band is final +- threshold (1); the scan from the newest stops at
        // the first error outside it after one inside.
        {"settling",
         type,
         {},
         {start, error(8, 1, Nothing), error(4, 2, Nothing), error(2, 3, sent(2, 1)),
          error(1.2, 4, sent(1.2, 1)), error(1.1, 5, sent(1.1, 1)), error(1.0, 6, sent(1.0, 2)),
          error(1.0, 7, sent(1.0, 2))}},
        {"tooInaccurate",
         type,
         {},
         {start, error(8, 1, Nothing), error(6, 2, Nothing),
          error(6, 3, {{"finalAngle", m({6}), Now}, none("convergenceTime")}),
          error(-5, 4, {{"finalAngle", m({5}), Now}, none("convergenceTime")})}},
        // Errors wait, held, until "motionStoped" has a nonzero element.
        {"idleUntilMotionStops",
         type,
         {},
         {Pass{{{"errorAngle", m({5}), 10},
                {"timeStamp", m({10}), 10},
                {"motionStoped", m({0, 0}), 10}},
               Nothing},
          Pass{{{"motionStoped", m({0, NaN}), 11}}, Nothing}, error(5, 15, Nothing),
          error(5, 16, Nothing), error(3.2, 17, sent(3.2, 5))}},
        // The reset sends 0 at once and stops the recording; the error that
        // came meanwhile is the first one of the next record.
        {"reset",
         type,
         {},
         {start, error(8, 1, Nothing), error(4, 2, Nothing), error(2, 3, sent(2, 1)),
          Pass{{{"errorAngle", m({5}), 10}, {"timeStamp", m({10}), 10}},
               {none("finalAngle"), {"convergenceTime", m({0}), Now}},
               {"reset"}},
          Pass{{}, Nothing}, Pass{{{"motionStoped", m({1}), 11}}, Nothing}, error(5, 15, Nothing),
          error(5, 16, Nothing), error(3.2, 17, sent(3.2, 5))}},
        {"thresholdProperty",
         type,
         {{"threshold", "0.05"}},
         {start, error(8, 1, Nothing), error(4, 2, Nothing), error(2, 3, sent(2, 1)),
          error(2.5, 4, sent(2.5, 2))}},
    };
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::runCases(harness, cases, BlockTest::within(1e-12));
}

// Errors and time stamps are recorded separately, so their counts can differ. Here four errors
// meet a single time stamp.
TEST(ConvergenceTimeTest, AMissingTimeStampEndsThePassWithOutOfRange)
{
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterConvergenceTime");
    block.feed("motionStoped", m({1}), 0);
    // Fed once, before the loop; the later passes bring an error but no time to go with it.
    block.feed("timeStamp", m({0}), 0);
    const double errors[] = {10, 8, 4, 2};
    for (double e : errors)
    {
        block.feed("errorAngle", m({e}), 0);
        // The first three passes succeed because no time is looked up before the fourth error. The
        // exception has to come out of pass() itself, so the harness must not swallow it.
        if (e == 2)
            EXPECT_THROW(harness.pass(), std::out_of_range);
        else
            harness.pass();
    }
}

// Moves each of the three elements away from zero by fraction, which must stay below 1 so that
// cutting off restores a whole number. 64 becomes 64.9, -64 becomes -64.9, and 0 becomes 0.9,
// which is cut back to 0.
CvxMatrixXd triadRow(const CvxMatrixXd& triads, Eigen::Index i, double fraction)
{
    // A copy, so the table's own row keeps its whole numbers.
    CvxMatrixXd row = triads.row(i);
    for (Eigen::Index k = 0; k < 3; ++k)
        row(k) += row(k) < 0 ? -fraction : fraction;
    return row;
}

// Fractions are cut off towards zero: 64.9 reads as 64, -64.9 as -64.
TEST(FlipDetectionLibTest, FollowsTheDetectorsModel)
{
    const auto cases =
        BlockTest::readOracleTable(ORACLE_DIR "/GeometricComputers.table", "flipDetectionUpdate");
    // With no cases the loop below would check nothing and the test would still pass.
    ASSERT_FALSE(cases.empty());
    BlockTest::BlockHarness harness(Plugin);
    for (const BlockTest::OracleCase& c : cases)
    {
        // The detector carries state from sample to sample, so every case starts with a new block.
        BlockTest::TestedBlock& block = harness.create("FilterFlipDetectionLib");
        const CvxMatrixXd& triads = *c.inputs[0];
        for (Eigen::Index i = 0; i < triads.rows(); ++i)
        {
            block.feed("3a", triadRow(triads, i, 0.9), i);
            harness.pass();
            // "Side" carries the stamp of the sample it answers, here the row index, while the
            // message counts samples from 1.
            ASSERT_TRUE(BlockTest::isOutput(block.output("Side"), m({(*c.outputs[0])(i, 0)}), i))
                << c.where << " sample " << i + 1;
        }
        harness.destroy(block);
    }
}

TEST(FlipDetectionLibTest, InitAndInputs)
{
    const char* const type = "FilterFlipDetectionLib";
    const CvxMatrixXd up = m({0, 0, 64}), down = m({0, 0, -64});
    const CvxMatrixXd one = m({1}), zero = m({0});
    // A block that gets no "Init" at all initialises on its first sample, as upThenDown below
    // shows with side 0 for up. The zero fed here calls that off, so the detector keeps side 1
    // although six samples in a row point up.
    std::vector<Pass> constructed = {Pass{{{"Init", zero, 0}, {"3a", up, 0}}, {{"Side", one, 0}}}};
    for (int i = 1; i < 6; ++i)
        constructed.push_back(Pass{{{"3a", up, double(i)}}, {{"Side", one, double(i)}}});
    constructed.push_back(Pass{{{"3a", down, 6}}, {{"Side", one, 6}}, {"Init"}});
    std::vector<Pass> upThenDown;
    // The common start of three cases: twenty passes that settle the detector on side 0, so that a
    // 1 in the next pass can come only from a new initialisation.
    for (int i = 0; i < 20; ++i)
        upThenDown.push_back(Pass{{{"3a", up, double(i)}}, {{"Side", zero, double(i)}}});
    std::vector<Pass> commanded = upThenDown;
    commanded.push_back(Pass{{{"3a", down, 20}}, {{"Side", one, 20}}, {"Init"}});
    // NaN is not equal to zero, so as an input value it commands the initialisation just as the
    // "Init" command does.
    std::vector<Pass> byInput = upThenDown;
    byInput.push_back(Pass{{{"Init", m({NaN}), 20}, {"3a", down, 20}}, {{"Side", one, 20}}});
    // A zero cancels the command still pending: the turn takes four samples.
    std::vector<Pass> cancelled = upThenDown;
    cancelled.push_back(
        Pass{{{"Init", zero, 20}, {"3a", down, 20}}, {{"Side", zero, 20}}, {"Init"}});
    // The rejected samples of "inputs" are a column instead of a row, a NaN, a value that does not
    // fit a 32-bit integer and a row of two elements. Each gives no output but leaves the block
    // working. The last sample is cut to 65472, and 65472 - 65536 = -64, so it reads as down.
    const std::vector<BlockTest::Case> cases = {
        {"initZeroLeavesTheDetectorAsConstructed", type, {}, constructed},
        {"initCommand", type, {}, commanded},
        {"initInput", type, {}, byInput},
        {"initCancelled", type, {}, cancelled},
        {"inputs",
         type,
         {},
         {Pass{{{"3a", BlockTest::matrix(3, 1, {0, 0, -64}), 0}}, {none("Side")}},
          Pass{{{"3a", m({0, 0, NaN}), 1}}, {none("Side")}},
          Pass{{{"3a", m({0, 0, -3e9}), 2}}, {none("Side")}},
          Pass{{{"3a", m({0, 64}), 3}}, {none("Side")}},
          // The low 16 bits of 65472: -64.
          Pass{{{"3a", m({0, 0, 65472.5}), 4}}, {{"Side", one, 4}}}}},
    };
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::runCases(harness, cases);
}

// Keeps what a block sent, for a running flow.
class SideSink : public Weft::Core::Filter
{
public:
    explicit SideSink(const std::string& name) : Filter(name, true), in("in", this) {}
    const char* getType() const override { return "TestSideSink"; }
    void processData() override
    {
        // A call without a new value must not add an entry, because FlipFlow::step counts entries
        // to learn that its sample was answered.
        if (!in.updateData())
            return;
        std::lock_guard<std::mutex> lock(_mutex);
        _sides.push_back(in.data(true)(0));
    }
    // Returns a copy made under the lock, since the test polls it while the flow is still
    // appending.
    std::vector<double> sides() const
    {
        std::lock_guard<std::mutex> lock(_mutex);
        return _sides;
    }

    Weft::Core::InputPin<CvxMatrixXd> in;

private:
    mutable std::mutex _mutex;
    std::vector<double> _sides;
};

// A flow of its own: a source, the block and a sink.
struct FlipFlow
{
    // The block is created by plug-in name and exact version, so both flows use the harness's
    // plug-in. The flow creates the block itself, while source and sink are members here and are
    // only injected.
    FlipFlow(BlockTest::BlockHarness& harness, Weft::Core::FilterManager& flow, double z)
        : flow(flow), z(z), source("source"), sink("sink"),
          block(flow.createFilter("flip", "FilterFlipDetectionLib", harness.getPlugin().name,
                                  harness.getPlugin().version.toString(),
                                  Weft::Core::FactoryResolver::Exact))
    {
        flow.injectFilter(source);
        flow.injectFilter(sink);
        source.out.addTarget(block.getInputPin("3a"));
        block.getOutputPin("Side").addTarget(sink.in);
    }
    // One sample, then wait until the block answered it.
    bool step(int i)
    {
        // Call with i = 0, 1, 2 and so on without gaps: the wait ends when the sink holds exactly
        // i + 1 values. A false result means that the answer did not come in time.
        source.queue(m({0, 0, z}), i);
        return BlockTest::waitFor([&] { return sink.sides().size() == std::size_t(i) + 1; });
    }
    // Source and sink must leave the flow before they are destroyed as members, or the flow would
    // keep filters that no longer exist. The flow must be stopped by then.
    ~FlipFlow()
    {
        flow.extractFilter(source);
        flow.extractFilter(sink);
        flow.destroyFilter("flip");
    }

    static constexpr int Samples = 40;
    Weft::Core::FilterManager& flow;
    double z;
    BlockTest::Source<CvxMatrixXd> source;
    SideSink sink;
    Weft::Core::Filter& block;
};

TEST(FlipDetectionLibTest, BlocksOfFlowsRunningTogetherKeepTheirOwnAnswers)
{
    BlockTest::BlockHarness harness(Plugin);
    // The FlipFlow objects live in the inner scope so that they take their filters out of this
    // manager before it is destroyed at the end.
    Weft::Core::FilterManager& second = harness.getFlowManager().createFilterManager("second");
    {
        FlipFlow faceUp(harness, harness.getFlow(), 64);
        FlipFlow faceDown(harness, second, -64);
        harness.getFlow().start();
        second.start();
        // Interleaved sample by sample: a shared detector would mix them.
        bool done = true;
        // A failed step ends the loop, so a flow that is stuck costs one timeout and not forty.
        for (int i = 0; i < FlipFlow::Samples && done; ++i)
            done = faceUp.step(i) && faceDown.step(i);
        // Both flows stop before the first assertion, because a failing ASSERT leaves the function
        // at once and destroys the filters.
        harness.getFlow().stop();
        second.stop();
        ASSERT_TRUE(done);
        // Exact values from the first sample on: z = 64 reads as side 0 and z = -64 as side 1,
        // because each block initialises on its own first sample.
        EXPECT_EQ(faceUp.sink.sides(), std::vector<double>(FlipFlow::Samples, 0.0));
        EXPECT_EQ(faceDown.sink.sides(), std::vector<double>(FlipFlow::Samples, 1.0));
    }
    harness.getFlowManager().destroyFilterManager("second");
}

} // namespace
