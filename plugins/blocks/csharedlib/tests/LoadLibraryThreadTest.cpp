// The C library block in a started flow: loading, unloading and new pins
// from the test's thread while the worker runs passes. Waits are bounded by
// the watchdog, whose limit only catches hangs.
#include "UserLibraryCopy.h"

#include "BlockTest/BlockHarness.h"
#include "BlockTest/TestSource.h"
#include "BlockTest/WaitFor.h"
#include "Weft/Core/AbstractInputPin.h"
#include "Weft/Core/AbstractOutputPin.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace CSharedLibTest;
using BlockTest::BlockHarness;
using BlockTest::TestedBlock;
using BlockTest::Ticker;
using BlockTest::waitFor;

namespace
{

// Counts what the block's output sent, and what it sent wrongly.
class Watcher : public Weft::Core::Filter
{
public:
    Watcher() : Filter("watcher", true), in("in", this) {}
    const char* getType() const override { return "TestWatcher"; }
    void processData() override
    {
        if (!in.updateData())
            return;
        if (in.data(true)(0, 0) != 100.0)
            ++wrong;
        ++received;
    }

    Weft::Core::InputPin<CvxMatrixXd> in;
    std::atomic<long> received{0};
    std::atomic<long> wrong{0};
};

} // namespace

TEST(LoadLibraryThreadTest, LoadsAndNewPinsWhileTheFlowRuns)
{
    UserLibraryCopy library("symbol-step=step_1_1\nsymbol-initialize=initialize\n"
                            "symbol-terminate=terminate\ninput-0=a 1 1\noutput-0=b 1 1\n");
    BlockHarness harness(Plugin);
    TestedBlock& block = harness.create("FilterLoadLibrary", "user");
    Ticker ticker;
    Watcher watcher;
    Weft::Core::FilterManager& flow = harness.getFlow();
    flow.injectFilter(ticker);
    flow.injectFilter(watcher);
    const auto link = [&]
    {
        block.set("library", library.path());
        ticker.out.addTarget(block.filter().getInputPin("a"));
        block.filter().getOutputPin("b").addTarget(watcher.in);
        block.set("loaded", "1");
    };
    link();

    flow.start();
    ASSERT_TRUE(waitFor([&] { return watcher.received > 0; }));
    for (int i = 0; i < 50; ++i)
    {
        block.set("loaded", "0");
        block.set("loaded", "1");
        if (i % 10 == 0)
            link();
    }
    const long before = watcher.received;
    EXPECT_TRUE(waitFor([&] { return watcher.received > before + 10; }));
    flow.stop();

    EXPECT_EQ(0, watcher.wrong);
    EXPECT_EQ(library.calls("initialize").size(), library.calls("terminate").size() + 1);
    flow.extractFilter(ticker);
    flow.extractFilter(watcher);
}
