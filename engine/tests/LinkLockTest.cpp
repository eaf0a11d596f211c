// Link changes made while the flows' workers run: they must wait for the
// passes of both flows and never race with a worker (run under ThreadSanitizer
// in CI).
#include "PinTestSupport.h"

#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace Weft::Core;
using PinTest::Block;
using PinTest::Flow;
using namespace std::chrono_literals;

namespace
{

// Keeps its flow's worker inside a pass while held.
struct HoldingBlock : Block
{
    explicit HoldingBlock(const std::string& name) : Block(name)
    {
        onProcess = [this]
        {
            if (!hold)
                return;
            inside = true;
            while (hold)
                std::this_thread::sleep_for(1ms);
        };
    }
    std::atomic<bool> hold{false};
    std::atomic<bool> inside{false};
};

void waitFor(const std::atomic<bool>& flag)
{
    while (!flag)
        std::this_thread::sleep_for(1ms);
}

enum class Change
{
    Attach,
    Remove
};

struct HeldCase
{
    const char* what;
    bool holdSourceFlow;
    Change change;
};

TEST(LinkLockTest, LinkChangesWaitForThePassOfEitherFlow)
{
    const HeldCase cases[] = {
        {"attach, source's flow busy", true, Change::Attach},
        {"attach, target's flow busy", false, Change::Attach},
        {"remove, source's flow busy", true, Change::Remove},
        {"remove, target's flow busy", false, Change::Remove},
    };
    for (const HeldCase& c : cases)
    {
        Flow f("F"), g("G");
        Block a("A"), b("B");
        HoldingBlock holder("Holder");
        PinTest::StopGuard guard({&f, &g});
        f.addToLayout(&a);
        g.addToLayout(&b);
        (c.holdSourceFlow ? f : g).addToLayout(&holder);
        OutputPin<int> out("out", &a);
        InputPin<int> in("in", &b);
        in.setIsBlocking(false);
        if (c.change == Change::Remove)
            out.addTarget(in);

        f.start();
        g.start();
        holder.hold = true;
        waitFor(holder.inside);

        std::atomic<bool> done{false};
        std::thread changer(
            [&]
            {
                if (c.change == Change::Attach)
                    out.addTarget(in);
                else
                    out.removeTarget(in);
                done = true;
            });
        // While the worker is inside its pass the change cannot go through.
        std::this_thread::sleep_for(50ms);
        EXPECT_FALSE(done) << c.what;
        holder.hold = false;
        changer.join();
        EXPECT_EQ(in.isAttached(), c.change == Change::Attach) << c.what;
        g.stop();
        f.stop();
    }
}

// P (flow F) counts up and flushes every pass; C (flow G) and Q (flow F) read.
struct Producer : Block
{
    explicit Producer(const std::string& name) : Block(name)
    {
        onProcess = [this]
        {
            ++out.data();
            out.flush(static_cast<double>(out.data()));
        };
    }
    OutputPin<int> out{"out", this};
};

struct Consumer : Block
{
    explicit Consumer(const std::string& name) : Block(name)
    {
        onProcess = [this]
        {
            while (in.updateData())
            {
                const int value = in.data(true);
                if (value <= 0 || in.getWhen() != value)
                    ++bad;
                ++received;
            }
        };
    }
    InputPin<int> in{"in", this};
    std::atomic<long> received{0};
    std::atomic<long> bad{0};
};

// P and Q in flow F, C in flow G; the guard stops both workers first.
struct TwoRunningFlows : ::testing::Test
{
    TwoRunningFlows()
    {
        f.addToLayout(&p);
        f.addToLayout(&q);
        g.addToLayout(&c);
    }

    Flow f{"F"}, g{"G"};
    Producer p{"P"};
    Consumer c{"C"}, q{"Q"};
    PinTest::StopGuard guard{{&f, &g}};
};

TEST_F(TwoRunningFlows, RelinkingAndRetuningWhileBothFlowsRun)
{
    f.start();
    g.start();

    for (int round = 0; round < 60; ++round)
    {
        p.out.addTarget(c.in);
        p.out.addTarget(q.in, round % 2 == 0);
        std::this_thread::sleep_for(1ms);
        c.in.setBufferProperties(1 + round % 4, round % 3 == 0);
        c.in.setIsBlocking(round % 2 == 1);
        q.in.setBufferProperties(1 + round % 3, false);
        (void)p.out.targetsName();
        std::this_thread::sleep_for(1ms);
        if (round % 2)
            p.out.removeTarget(c.in);
        else
            c.in.detach();
        p.out.removeTarget(q.in);
    }
    // Keep one link until data has surely gone through it.
    p.out.addTarget(c.in);
    while (c.received == 0)
        std::this_thread::sleep_for(1ms);

    g.stop();
    f.stop();
    EXPECT_EQ(c.bad, 0);
    EXPECT_EQ(q.bad, 0);
    EXPECT_GT(c.received, 0);
}

// The producer's worker keeps flushing into the buffers that updateTargets
// replaces, in its own flow and in another one.
TEST_F(TwoRunningFlows, RefreshingTargetsWhileBothFlowsRun)
{
    c.in.setBufferProperties(3, false);
    q.in.setBufferProperties(2, true);
    p.out.addTarget(c.in);
    p.out.addTarget(q.in, true);
    f.start();
    g.start();

    for (int round = 0; round < 200; ++round)
    {
        p.out.updateTargets();
        if (round % 20 == 0)
            std::this_thread::sleep_for(1ms);
    }
    while (c.received == 0 || q.received == 0)
        std::this_thread::sleep_for(1ms);

    g.stop();
    f.stop();
    EXPECT_EQ(c.bad, 0);
    EXPECT_EQ(q.bad, 0);
}

TEST(LinkLockTest, LayoutChangesWhileTheFlowRuns)
{
    Flow f("F");
    Producer p("P");
    Consumer c("C");
    PinTest::StopGuard guard({&f});
    f.addToLayout(&p);
    f.start();
    for (int round = 0; round < 50; ++round)
    {
        f.addToLayout(&c);
        p.out.addTarget(c.in);
        std::this_thread::sleep_for(1ms);
        f.removeFromLayout(&c);
        EXPECT_FALSE(c.in.isAttached());
    }
    f.stop();
    EXPECT_EQ(c.bad, 0);
}

} // namespace
