// The auto-stop block in running flows: which values stop the flow, a flow
// started again, a trigger while a stop is under way, and a flow destroyed
// right after a trigger.
#include "PassTable.h"
#include "TestBlocks.h"

#include "Weft/Core/AbstractOutputPin.h"
#include "Weft/Core/FactoryResolver.h"
#include "Weft/Core/FilterManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <thread>

namespace FlowBlocksTest
{
namespace
{

const std::string Paused = "[stopper] synchronizer paused...";

// Holds the worker inside a pass while asked to, and says when it is there.
class Latch : public Weft::Core::Filter
{
public:
    explicit Latch(const std::string& name) : Filter(name, true) {}
    static const char* getTypeName() { return "TestLatch"; }
    const char* getType() const override { return getTypeName(); }

    void processData() override
    {
        ++passes;
        std::unique_lock<std::mutex> lock(_mutex);
        if (!_hold)
            return;
        _parked = true;
        _changed.notify_all();
        _changed.wait(lock, [this] { return !_hold; });
        _parked = false;
    }
    void hold()
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _hold = true;
    }
    bool waitParked()
    {
        std::unique_lock<std::mutex> lock(_mutex);
        return _changed.wait_for(lock, std::chrono::seconds(20), [this] { return _parked; });
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _hold = false;
        _changed.notify_all();
    }

    std::atomic<long> passes{0};

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    bool _hold = false;
    bool _parked = false;
};

class AutoStopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        flow = &harness.getFlowManager().createFilterManager("auto");
        flow->setMinPeriod(1);
        flow->injectFilter(source);
        flow->injectFilter(sink);
        flow->injectFilter(latch);
        stopper = &flow->createFilter("stopper", "FilterAutoStop", "FlowInternal", "1.1.4",
                                      Weft::Core::FactoryResolver::Exact);
        source.out.addTarget(stopper->getInputPin("in"));
        source.out.addTarget(sink.in);
    }
    void TearDown() override
    {
        latch.release();
        if (!harness.getFlowManager().hasFilterManager("auto"))
            return;
        flow->stop();
        for (Weft::Core::Filter* injected :
             std::vector<Weft::Core::Filter*>{&source, &sink, &latch})
            flow->extractFilter(*injected);
    }

    // Starts the flow again and sends value until it stops. The stop thread of
    // the last stop may still be on its way out for a moment, and a trigger
    // meanwhile is ignored as one during a stop under way is: a value that
    // went through without a stop is sent again some passes later.
    bool restartAndTrigger(const CvxMatrixXd& value)
    {
        flow->start();
        std::size_t sent = sink.samples().size();
        long sentAt = latch.passes - 1000;
        return eventually(
            [&]
            {
                if (!flow->isStarted())
                    return true;
                if (sink.samples().size() == sent && latch.passes - sentAt > 50)
                {
                    source.queue(value, 10.0 + sent);
                    ++sent;
                    sentAt = latch.passes;
                }
                return false;
            });
    }

    long pausedLines() const
    {
        const auto texts = harness.logTexts();
        return std::count(texts.begin(), texts.end(), Paused);
    }

    // Declared before the harness, which leaves them alive when it goes.
    Source<CvxMatrixXd> source{"source"};
    Sink<CvxMatrixXd> sink{"sink"};
    Latch latch{"latch"};
    BlockTest::BlockHarness harness{InternalPlugin};
    Weft::Core::FilterManager* flow = nullptr;
    Weft::Core::Filter* stopper = nullptr;
};

TEST_F(AutoStopTest, NonZeroValuesStopTheFlowAfterThePass)
{
    flow->start();
    source.queue(m({0, 0, 0}), 1);
    source.queue(Empty, 2);
    source.queue(m({0, 0.5}), 3);
    ASSERT_TRUE(eventually([&] { return !flow->isStarted(); }));
    // The pass of the trigger was finished: the sink read its value too.
    EXPECT_EQ(sink.samples().size(), 3u);
    EXPECT_EQ(pausedLines(), 1);

    ASSERT_TRUE(restartAndTrigger(m({std::nan("")})));
    EXPECT_GE(pausedLines(), 2);
}

// The worker ran one more pass before it saw the stop: the second trigger
// finds the stop thread still waiting for the worker and leaves it alone.
// The worker is held in the latch, and the second pass of the block runs on
// the test's thread meanwhile.
TEST_F(AutoStopTest, TriggerWhileAStopIsUnderWayIsIgnored)
{
    latch.hold();
    flow->start();
    ASSERT_TRUE(latch.waitParked());
    source.out.data() = m({1});
    source.out.flush(1);
    stopper->processData();
    source.out.flush(2);
    EXPECT_NO_THROW(stopper->processData());
    EXPECT_EQ(pausedLines(), 2);
    EXPECT_TRUE(flow->isStarted());

    latch.release();
    ASSERT_TRUE(eventually([&] { return !flow->isStarted(); }));
    // A stopped flow starts again, and a trigger stops it again.
    ASSERT_TRUE(restartAndTrigger(m({1})));
    EXPECT_GE(pausedLines(), 3);
}

TEST_F(AutoStopTest, FlowDestroyedRightAfterATrigger)
{
    flow->start();
    source.queue(m({1}), 1);
    ASSERT_TRUE(eventually([&] { return pausedLines() == 1; }));
    // The flow leaves its injected blocks alive; the stop thread is joined
    // before the block and the flow go.
    harness.getFlowManager().destroyFilterManager("auto");
    EXPECT_FALSE(harness.getFlowManager().hasFilterManager("auto"));
}

// In a flow that is not started the stop ends at once: the next trigger
// starts the thread again.
TEST(AutoStopNotStartedTest, EveryTriggerLogs)
{
    BlockTest::BlockHarness harness(InternalPlugin);
    BlockTest::TestedBlock& block = harness.create("FilterAutoStop", "alone");
    block.feed("in", m({2}), 1);
    harness.pass();
    block.feed("in", m({2}), 2);
    harness.pass();
    const auto texts = harness.logTexts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "[alone] synchronizer paused..."), 2);
}

} // namespace
} // namespace FlowBlocksTest
