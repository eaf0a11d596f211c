// Lua blocks in started flows: pin rebuilds from another thread while the
// worker runs, and scripts that never end. Waits are bounded by watchdogs;
// their limits are generous and only catch hangs.
#include "LuaBlockTestSupport.h"

#include "BlockTest/TestSource.h"
#include "BlockTest/WaitFor.h"
#include "Weft/Core/OutputPin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

using namespace LuaBlockTest;
using BlockTest::BlockHarness;
using BlockTest::TestedBlock;
using BlockTest::Ticker;

namespace
{

// After the block in each pass: counts what it sent and checks the block's
// pin set is one the test made, never one in between.
class Watcher : public Weft::Core::Filter
{
public:
    explicit Watcher(const Weft::Core::Filter& block)
        : Filter("watcher", true), in("in", this), _block(block)
    {
    }
    const char* getType() const override { return "TestWatcher"; }
    void processData() override
    {
        const std::size_t inputs = _block.getInputPins().size();
        if (inputs != 1 && inputs != 5)
            ++halfBuilt;
        if (in.updateData())
        {
            in.data(true);
            ++received;
        }
    }

    Weft::Core::InputPin<CvxMatrixXd> in;
    std::atomic<int> halfBuilt{0};
    std::atomic<long> received{0};

private:
    const Weft::Core::Filter& _block;
};

using BlockTest::waitFor;

bool logged(const BlockHarness& harness, Poco::Message::Priority priority, const std::string& part)
{
    for (const std::string& line : linesAt(harness, priority))
        if (line.find(part) != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST(LuaBlockThreadTest, PinCountsChangeWhileTheFlowRuns)
{
    BlockHarness harness(pluginFile);
    TestedBlock& block = harness.create("FilterLuaNumber");
    block.unlink("inData[0]");
    Ticker ticker;
    Watcher watcher(block.filter());
    Weft::Core::FilterManager& flow = harness.getFlow();
    flow.injectFilter(ticker);
    flow.injectFilter(watcher);
    ticker.out.addTarget(block.filter().getInputPin("inData[0]"));
    block.filter().getOutputPin("outData[0]").addTarget(watcher.in);

    flow.start();
    ASSERT_TRUE(waitFor([&] { return watcher.received > 0; }));
    for (int i = 0; i < 200; ++i)
    {
        block.set("inputNumber", "5");
        block.set("inputNumber", "1");
    }
    const long before = watcher.received;
    EXPECT_TRUE(waitFor([&] { return watcher.received > before + 10; }));
    flow.stop();

    EXPECT_EQ(0, watcher.halfBuilt);
    EXPECT_TRUE(ticker.out.isAttached());
    // Stopping the flow may interrupt a step script that is running; nothing
    // else may go wrong.
    for (const std::string& line : linesAt(harness, Poco::Message::PRIO_ERROR))
        EXPECT_NE(line.find("script interrupted"), std::string::npos) << line;
    flow.extractFilter(ticker);
    flow.extractFilter(watcher);
}

TEST(LuaBlockThreadTest, StopEndsAScriptThatNeverReturns)
{
    BlockHarness harness(pluginFile);
    TestedBlock& block = harness.create("FilterLuaNumber");
    block.set("stepScript", "print('looping') while true do end");
    Weft::Core::FilterManager& flow = harness.getFlow();
    flow.start();
    ASSERT_TRUE(
        waitFor([&] { return logged(harness, Poco::Message::PRIO_INFORMATION, "looping"); }));

    std::future<void> stopped = std::async(std::launch::async, [&] { flow.stop(); });
    ASSERT_EQ(std::future_status::ready, stopped.wait_for(BlockTest::Watchdog));
    const std::vector<std::string> errors = linesAt(harness, Poco::Message::PRIO_ERROR);
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ(0u, errors[0].rfind("block: ", 0));
    EXPECT_NE(std::string::npos, errors[0].find("script interrupted"));

    // The flow can run again; scripts that end are not cut short.
    block.set("stepScript", "local n = 0 for i = 1, 200000 do n = n + 1 end outData[0] = n");
    harness.pass();
    EXPECT_TRUE(
        BlockTest::isOutput(block.output("outData[0]"), BlockTest::matrix(1, 1, {200000}), 0.0));
    EXPECT_EQ(1u, linesAt(harness, Poco::Message::PRIO_ERROR).size());
}
