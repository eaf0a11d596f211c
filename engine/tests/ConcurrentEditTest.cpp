// Edits made from several threads while the flows run, as a GUI thread and
// scripts make them: each case once raced or deadlocked (run under
// ThreadSanitizer in CI, where a race fails the test).
#include "FlowTestSupport.h"
#include "Watchdog.h"

#include "Weft/Core/Synchronizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace FlowTest
{
namespace
{

using namespace std::chrono_literals;

// Runs the given edits, each on its own thread, in rounds until the time is
// up; a watchdog fails the test when no round ends for 10 s.
void runConcurrently(const std::vector<std::function<void(int round)>>& edits,
                     std::chrono::milliseconds duration = 1500ms)
{
    std::atomic<long long> rounds{0};
    std::atomic<bool> stop{false};
    Watchdog dog(
        10s, "concurrent edits", [&] { stop = true; }, [&] { return (long long)rounds; });
    const Clock::time_point end = Clock::now() + duration;
    std::vector<std::thread> threads;
    for (const auto& edit : edits)
    {
        threads.emplace_back(
            [&, edit]
            {
                for (int round = 0; !stop && Clock::now() < end; ++round)
                {
                    edit(round);
                    ++rounds;
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_FALSE(dog.hasFired());
}

class ConcurrentEditTest : public FlowFixture
{
protected:
    template <class X> X& make(const std::string& flow, const std::string& name)
    {
        FilterManager& manager = flowManager->hasFilterManager(flow)
                                     ? flowManager->getFilterManager(flow)
                                     : flowManager->createFilterManager(flow);
        return create<X>(manager, name);
    }

    FilterManager& flow(const std::string& name) { return flowManager->getFilterManager(name); }
};

// The buffer is rebuilt under the locks of the flows the input is linked
// with when the locks are held, not when it was asked.
TEST_F(ConcurrentEditTest, BufferSettingsWhileTheInputIsRelinked)
{
    Counter& s1 = make<Counter>("F1", "s1");
    Counter& s2 = make<Counter>("F2", "s2");
    Reader& r = make<Reader>("G", "r");
    flowManager->startFilterManagers();
    runConcurrently({
        [&](int round)
        {
            r.in.setBufferProperties(1 + round % 4, round % 3 == 0);
            r.in.setIsBlocking(round % 2 == 1);
        },
        [&](int)
        {
            s1.out.addTarget(r.in);
            std::this_thread::yield();
            r.in.detach();
            s2.out.addTarget(r.in);
            std::this_thread::yield();
            s2.out.removeTarget(r.in);
        },
    });
    flowManager->stopFilterManagers();
    EXPECT_GT(r.received, 0);
}

// Editors that hold both flows of a link in one locker while they retune its
// input, as the element model does: the two flows of each link are named to
// the locker in opposite orders, and the engine's own locks nest inside.
TEST_F(ConcurrentEditTest, BufferSettingsUnderBothFlowsOfTheLink)
{
    Counter& s1 = make<Counter>("F1", "s1");
    Counter& s2 = make<Counter>("F2", "s2");
    Reader& r1 = make<Reader>("F1", "r1");
    Reader& r2 = make<Reader>("F2", "r2");
    s1.out.addTarget(r2.in);
    s2.out.addTarget(r1.in);
    flowManager->startFilterManagers();
    auto retune = [](Counter& source, Reader& target, int round)
    {
        Synchronizer::DisablerLocker both(source.getSynchronizer(), target.getSynchronizer());
        target.in.setIsBlocking(round % 2 == 0);
        target.in.setBufferProperties(1 + round % 4, round % 3 == 0);
    };
    runConcurrently({
        [&](int round) { retune(s1, r2, round); },
        [&](int round) { retune(s2, r1, round); },
        [&](int round)
        {
            Synchronizer::DisablerLocker both(r2.getSynchronizer(), r1.getSynchronizer());
            r1.in.setIsBlocking(round % 3 == 0);
        },
    });
    flowManager->stopFilterManagers();
    EXPECT_GT(r1.received + r2.received, 0);
}

// The source of an input goes away while the input detaches itself, and a
// block moves between flows while its pins are linked.
TEST_F(ConcurrentEditTest, DetachWhileTheSourceBlockIsDestroyedOrMoved)
{
    Reader& r = make<Reader>("G", "r");
    Reader& r2 = make<Reader>("G", "r2");
    make<Counter>("F", "anchor");
    Counter mover("mover");
    flowManager->createFilterManager("H");
    flowManager->startFilterManagers();
    runConcurrently({
        [&](int)
        {
            Counter& d = make<Counter>("F", "d");
            d.out.addTarget(r.in);
            std::this_thread::yield();
            flow("F").destroyFilter("d");
        },
        [&](int) { r.in.detach(); },
        // Pins of a block in no flow are not guarded, so the mover is linked
        // only while it is in a flow; its target detaches from another thread.
        [&](int)
        {
            flow("H").injectFilter(mover);
            mover.out.addTarget(r2.in);
            std::this_thread::yield();
            flow("H").extractFilter(mover);
        },
        [&](int) { r2.in.detach(); },
    });
    flowManager->stopFilterManagers();
    if (flow("H").hasFilter("mover"))
        flow("H").extractFilter(mover);
}

// Names of target blocks are read while those blocks are renamed.
TEST_F(ConcurrentEditTest, TargetNamesWhileTargetsAreRenamed)
{
    Counter& s = make<Counter>("F", "s");
    Reader& r = make<Reader>("G", "r0");
    s.out.addTarget(r.in);
    flowManager->startFilterManagers();
    runConcurrently({
        [&](int round)
        { flow("G").renameFilter("r" + std::to_string(round), "r" + std::to_string(round + 1)); },
        [&](int)
        {
            const std::vector<Pin::CompletePinName> names = s.out.targetsName();
            ASSERT_EQ(names.size(), 1u);
            EXPECT_EQ(names[0].pinManagerName.compare(0, 1, "r"), 0);
        },
    });
    flowManager->stopFilterManagers();
}

// A block looks up blocks of its own flow from processData while another
// thread creates, renames and destroys blocks there.
TEST_F(ConcurrentEditTest, BlockLooksUpItsOwnFlowWhileBlocksChange)
{
    FilterManager& f = flowManager->createFilterManager("F");
    Block& b = create<Block>(f, "b");
    std::atomic<long long> found{0};
    b.onProcess = [&](Block&)
    {
        if (f.hasFilter("x") || f.hasFilter("y"))
            ++found;
        f.getFilter("b");
    };
    f.start();
    runConcurrently({
        [&](int)
        {
            create<Block>(f, "x");
            f.renameFilter("x", "y");
            f.destroyFilter("y");
        },
    });
    f.stop();
    EXPECT_GT(b.passes, 0);
}

// The order is sorted when asked for after a change: by a block of the
// running flow, by another thread holding the flow's disabler lock, or by the
// worker at the start of a pass, while a third thread puts a block between
// two others and destroys it again. Each sees every edge's source before its
// target.
TEST_F(ConcurrentEditTest, OrderAskedWhileTheRunningFlowChanges)
{
    FilterManager& f = flowManager->createFilterManager("F");
    Source& s = create<Source>(f, "s");
    Increment& i = create<Increment>(f, "i");
    Increment& j = create<Increment>(f, "j");
    s.out.addTarget(i.in);
    Block& asker = create<Block>(f, "asker");
    std::atomic<long long> wrong{0};
    // Under the run lock, held by the caller.
    auto check = [&](const LayoutManager::SortedNodes& order)
    {
        auto position = [&](const PinManager* pm)
        { return std::find(order.begin(), order.end(), pm) - order.begin(); };
        if (order.size() != f.getLayout().size())
            ++wrong;
        for (const auto& vertex : f.getLayout().getVertices())
            for (const auto& edge : vertex.second.out)
                if (position(vertex.first) >= position(edge.first))
                    ++wrong;
    };
    asker.onProcess = [&](Block&) { check(f.getSortedNodes()); };
    f.start();
    runConcurrently({
        [&](int)
        {
            Increment& x = create<Increment>(f, "x");
            i.out.addTarget(x.in);
            x.out.addTarget(j.in);
            f.destroyFilter("x");
        },
        [&](int)
        {
            Synchronizer::DisablerLocker lock(*f.getSynchronizer());
            check(f.getSortedNodes());
        },
    });
    f.stop();
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(asker.passes, 0);
    EXPECT_GT(s.passes, 0);
}

// A block of flow C stops and starts flow B while a third thread takes both
// flows' disabler locks (as a link between them does). The stop must not wait
// for B's worker while C's run lock is held: B's worker may be waiting behind
// that thread, which waits for C.
TEST_F(ConcurrentEditTest, StopAnotherFlowFromABlockWhileBothFlowsAreLocked)
{
    FilterManager* lower = &flowManager->createFilterManager("B");
    FilterManager* higher = &flowManager->createFilterManager("C");
    if (std::less<Synchronizer*>()(higher->getSynchronizer(), lower->getSynchronizer()))
        std::swap(lower, higher);
    // The locker takes the lower flow first, then waits for the higher one.
    FilterManager& b = *lower;
    FilterManager& c = *higher;
    Block& inB = create<Block>(b, "inB");
    Block& stopper = create<Block>(c, "stopper");
    stopper.onProcess = [&](Block& self)
    {
        if (self.passes % 2)
            b.stop();
        else
            b.start();
    };
    b.start();
    c.start();
    runConcurrently({
        [&](int) { Synchronizer::DisablerLocker both(b.getSynchronizer(), c.getSynchronizer()); },
    });
    c.stop();
    b.stop();
    EXPECT_GT(stopper.passes, 2);
    EXPECT_GT(inB.passes, 0);
}

TEST_F(ConcurrentEditTest, StopAndStartFromAnotherFlowsBlock)
{
    FilterManager& b = flowManager->createFilterManager("B");
    FilterManager& c = flowManager->createFilterManager("C");
    Block& inB = create<Block>(b, "inB");
    Block& driver = create<Block>(c, "driver");
    std::atomic<int> step{0};
    driver.onProcess = [&](Block&)
    {
        if (step == 1)
        {
            b.stop();
            step = 2;
        }
        else if (step == 3)
        {
            // A stop then a start in one pass leaves the flow running.
            b.stop();
            b.start();
            step = 4;
        }
    };
    b.start();
    c.start();
    ASSERT_TRUE(eventually([&] { return inB.passes > 0; }));
    step = 1;
    // The stop asked from C's worker ends B after its pass.
    ASSERT_TRUE(eventually([&] { return step == 2 && !b.isStarted(); }));
    const int stoppedAt = inB.passes;
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(inB.passes, stoppedAt);

    b.start();
    ASSERT_TRUE(eventually([&] { return inB.passes > stoppedAt; }));
    step = 3;
    ASSERT_TRUE(eventually([&] { return step == 4; }));
    const int later = inB.passes;
    EXPECT_TRUE(eventually([&] { return inB.passes > later + 5; }));
    EXPECT_TRUE(b.isStarted());
    c.stop();
    b.stop();
}

// A factory whose destroyInstance fails after deleting the block.
template <class Failure> class FailingFactory : public FilterFactory<Block>
{
public:
    FailingFactory(Failure failure) : FilterFactory<Block>("Failing", Version), _failure(failure) {}
    void destroyInstance(Filter* object) override
    {
        delete object;
        throw _failure;
    }

private:
    Failure _failure;
};

TEST_F(ConcurrentEditTest, DestroyingAFlowLogsEveryKindOfFailure)
{
    FailingFactory<std::runtime_error> standard(std::runtime_error("plug-in gone"));
    FailingFactory<int> other(42);
    const struct
    {
        AbstractFilterFactory* factory;
        const char* logged;
    } cases[] = {
        {&standard, "Could not destroy block 'b' of flow 'F': plug-in gone"},
        {&other, "Could not destroy block 'b' of flow 'F': unknown exception"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.logged);
        flowManager->getFilterFactory().registerFactory(*c.factory);
        FilterManager& f = flowManager->createFilterManager("F");
        f.createFilter("b", "Block", "Failing", Version, FactoryResolver::Exact);
        f.start();
        flowManager->destroyFilterManager("F");
        const std::vector<std::string> texts = logTexts();
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.back(), c.logged);
        flowManager->getFilterFactory().unregisterFactory(*c.factory);
    }
}

} // namespace
} // namespace FlowTest
