#include "FlowTestSupport.h"
#include "Watchdog.h"

#include "Weft/Core/Synchronizer.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <stdexcept>

namespace FlowTest
{
namespace
{

using namespace std::chrono_literals;

class FilterManagerTest : public FlowFixture
{
protected:
    void SetUp() override
    {
        FlowFixture::SetUp();
        flow = &flowManager->createFilterManager("F");
    }

    // Where the given blocks stand in the flow's order, the others left out.
    std::vector<PinManager*> orderOf(std::initializer_list<PinManager*> blocks) const
    {
        std::vector<PinManager*> order;
        for (PinManager* node : flow->getSortedNodes())
            if (std::find(blocks.begin(), blocks.end(), node) != blocks.end())
                order.push_back(node);
        return order;
    }

    FilterManager* flow = nullptr;
};

struct Failure
{
    const char* what;
    std::function<void(FilterManager&, Block& injected)> call;
    const char* kind; // Poco::Exception::name()
    const char* text;
};

TEST_F(FilterManagerTest, RefusalsNameTheBlockAndTheFlow)
{
    create<Block>(*flow, "a");
    Block injected("i");
    flow->injectFilter(injected);
    Block twin("a");

    const Failure failures[] = {
        {"create a taken name", [this](FilterManager& f, Block&) { create<Block>(f, "a"); },
         "Exists", "A filter named 'a' is already managed by manager 'F'"},
        {"create an injected name", [this](FilterManager& f, Block&) { create<Block>(f, "i"); },
         "Exists", "A filter named 'i' is already managed by manager 'F'"},
        {"inject a created name", [&twin](FilterManager& f, Block&) { f.injectFilter(twin); },
         "Exists", "A filter named 'a' is already managed by manager 'F'"},
        {"inject twice", [](FilterManager& f, Block& i) { f.injectFilter(i); }, "Exists",
         "A filter named 'i' is already managed by manager 'F'"},
        {"create an unknown type",
         [](FilterManager& f, Block&)
         { f.createFilter("n", "Nope", Component, Version, FactoryResolver::Exact); },
         "Not found", "Factory for filter type 'FlowTest-1.0.0/Nope' not registered"},
        {"extract a created block",
         [](FilterManager& f, Block&) { f.extractFilter(f.getFilter("a")); }, "Not found",
         "The filter named 'a' was not injected in manager 'F'"},
        {"extract a block of nowhere", [&twin](FilterManager& f, Block&) { f.extractFilter(twin); },
         "Not found", "The filter named 'a' was not injected in manager 'F'"},
        {"destroy an injected block", [](FilterManager& f, Block&) { f.destroyFilter("i"); },
         "Not found", "No filter named 'i' was created by manager 'F'"},
        {"destroy a missing block", [](FilterManager& f, Block&) { f.destroyFilter("x"); },
         "Not found", "No filter named 'x' was created by manager 'F'"},
        {"get a missing block", [](FilterManager& f, Block&) { f.getFilter("x"); }, "Not found",
         "No filter named 'x' in manager 'F'"},
        {"rename to its own name", [](FilterManager& f, Block&) { f.renameFilter("a", "a"); },
         "Exists", "A filter named 'a' is already managed by manager 'F'"},
        {"rename onto an injected name", [](FilterManager& f, Block&) { f.renameFilter("a", "i"); },
         "Exists", "A filter named 'i' is already managed by manager 'F'"},
        {"rename a missing block", [](FilterManager& f, Block&) { f.renameFilter("x", "y"); },
         "Not found", "No filter named 'x' in manager 'F'"},
    };
    for (const Failure& failure : failures)
    {
        SCOPED_TRACE(failure.what);
        expectFailure([&] { failure.call(*flow, injected); }, failure.kind, failure.text);
    }

    // Nothing changed.
    std::vector<std::string> names;
    flow->enumerateFilters(names);
    EXPECT_EQ(names, std::vector<std::string>{"a"});
    EXPECT_EQ(flow->getSortedNodes().size(), 2u);
    EXPECT_EQ(twin.getManager(), nullptr);
    flow->extractFilter(injected);
}

TEST_F(FilterManagerTest, RenamingKeepsRegistriesInStepAndMovesToTheEnd)
{
    Source& s = create<Source>(*flow, "s");
    Increment& i = create<Increment>(*flow, "i");
    create<Block>(*flow, "b");
    s.out.addTarget(i.in);
    Sink outside("k");
    flow->injectFilter(outside);

    flow->renameFilter("s", "t");
    std::vector<std::string> names;
    flow->enumerateFilters(names);
    EXPECT_EQ(names, (std::vector<std::string>{"i", "b", "t"}));
    EXPECT_EQ(&flow->getFilter("t"), &s);
    EXPECT_EQ(s.getName(), "t");
    EXPECT_FALSE(flow->hasFilter("s"));
    EXPECT_THROW(flow->getFilter("s"), Poco::NotFoundException);
    EXPECT_TRUE(s.out.isAttached());
    EXPECT_TRUE(i.in.getIsSynchronous());

    // An injected block stays injected under its new name.
    flow->renameFilter("k", "sink");
    EXPECT_EQ(outside.getName(), "sink");
    flow->enumerateFilters(names);
    EXPECT_EQ(names, (std::vector<std::string>{"i", "b", "t"}));
    EXPECT_EQ(&flow->getFilter("sink"), &outside);
    flow->extractFilter(outside);
    EXPECT_FALSE(flow->hasInjectedFilters());
    EXPECT_FALSE(flow->hasFilter("sink"));

    flow->destroyFilter("t");
    EXPECT_FALSE(i.in.isAttached());
    flow->enumerateFilters(names);
    EXPECT_EQ(names, (std::vector<std::string>{"i", "b"}));
    EXPECT_THROW(flow->getFilter("t"), Poco::NotFoundException);
    // The names of blocks that left are free again.
    Source& again = create<Source>(*flow, "t");
    EXPECT_EQ(&flow->getFilter("t"), &again);
    flow->injectFilter(outside);
    EXPECT_EQ(&flow->getFilter("sink"), &outside);
    flow->extractFilter(outside);
}

TEST_F(FilterManagerTest, InjectedBlocksAreLaidOutButNotOwned)
{
    EXPECT_FALSE(flow->hasFilters());
    Source& s = create<Source>(*flow, "s");
    create<Block>(*flow, "b");
    Sink outside("k");
    flow->injectFilter(outside);
    s.out.addTarget(outside.in);

    EXPECT_TRUE(flow->hasCreatedFilters());
    EXPECT_TRUE(flow->hasInjectedFilters());
    EXPECT_EQ(outside.getManager(), flow);
    EXPECT_EQ(outside.properties().getSynchronizer(), flow->getSynchronizer());
    EXPECT_TRUE(outside.in.getIsSynchronous());
    std::vector<std::string> names;
    flow->enumerateFilters(names);
    EXPECT_EQ(names, (std::vector<std::string>{"s", "b"}));

    // The flow goes with its created blocks; the injected one lives on, unlinked.
    flowManager->destroyFilterManager("F");
    flow = nullptr;
    EXPECT_EQ(Block::destroyed, 1);
    EXPECT_EQ(outside.getManager(), nullptr);
    EXPECT_EQ(outside.properties().getSynchronizer(), nullptr);
    EXPECT_FALSE(outside.in.isAttached());
}

TEST_F(FilterManagerTest, ExtractedBlockCanJoinAnotherFlow)
{
    Source& s = create<Source>(*flow, "s");
    Sink outside("k");
    flow->injectFilter(outside);
    s.out.addTarget(outside.in);

    flow->extractFilter(outside);
    EXPECT_FALSE(flow->hasFilter("k"));
    EXPECT_EQ(outside.getManager(), nullptr);
    EXPECT_FALSE(outside.in.isAttached());
    EXPECT_EQ(flow->getSortedNodes().size(), 1u);

    FilterManager& other = flowManager->createFilterManager("G");
    other.injectFilter(outside);
    EXPECT_EQ(outside.getManager(), &other);
    other.extractFilter(outside);
}

TEST_F(FilterManagerTest, ProcessOneRunsEveryBlockOnceInTopologicalOrder)
{
    // Created against the order of the chain s -> i -> k.
    Sink& k = create<Sink>(*flow, "k");
    Increment& i = create<Increment>(*flow, "i");
    Source& s = create<Source>(*flow, "s");
    i.out.addTarget(k.in);
    s.out.addTarget(i.in);

    for (int pass = 1; pass <= 3; ++pass)
        EXPECT_TRUE(flow->processOne());

    // Each value reached the sink in the pass that made it.
    const std::vector<Sink::Sample> samples = k.samples();
    ASSERT_EQ(samples.size(), 3u);
    for (int n = 0; n < 3; ++n)
    {
        EXPECT_EQ(samples[n].time, n + 1);
        EXPECT_EQ(samples[n].value, CvxMatrixXd::Constant(1, 3, n + 2));
    }
    EXPECT_EQ(k.passes, 3);
}

// Two block types of one layout, each checking that its own processData runs
// on a block of its own type.
class Tagged : public Filter
{
public:
    Tagged(const std::string& name, int tag)
        : Filter(name, true), in("in", this), in2("in2", this), out("out", this), _tag(tag)
    {
    }
    const char* getType() const override { return "Tagged"; }

    InputPin<int> in;
    InputPin<int> in2;
    OutputPin<int> out;
    std::atomic<int> passes{0};
    std::atomic<int> mismatches{0};

protected:
    void check(int expected)
    {
        ++passes;
        if (_tag != expected)
            ++mismatches;
    }

private:
    int _tag;
};

class TaggedA : public Tagged
{
public:
    explicit TaggedA(const std::string& name) : Tagged(name, 1) {}
    void processData() override { check(1); }
};

class TaggedB : public Tagged
{
public:
    explicit TaggedB(const std::string& name) : Tagged(name, 2) {}
    void processData() override { check(2); }
};

// Feeds both tagged blocks, so that it comes first, and relinks them in its
// first pass.
class Relinker : public Filter
{
public:
    explicit Relinker(const std::string& name) : Filter(name, true), out("out", this) {}
    const char* getType() const override { return "Relinker"; }
    void processData() override
    {
        if (passes++ == 0)
            relink();
    }
    OutputPin<int> out;
    std::function<void()> relink;
    int passes = 0;
};

// In a flow large enough for its worker to look each block's processing up
// once per order, as flows of many blocks are.
TEST_F(FilterManagerTest, ABlockReorderingItsOwnFlowInAPassLeavesEveryBlockItsOwnProcessing)
{
    Relinker relinker("r");
    TaggedA a("a");
    TaggedB b("b");
    for (Filter* block : std::initializer_list<Filter*>{&a, &b, &relinker})
        flow->injectFilter(*block);
    for (int i = 0; i < 40; ++i)
        create<Block>(*flow, "filler" + std::to_string(i));
    relinker.out.addTarget(a.in);
    relinker.out.addTarget(b.in);
    a.out.addTarget(b.in2);
    // b comes before a from the relinker's first pass on, within that pass.
    relinker.relink = [&]
    {
        a.out.removeTarget(b.in2);
        b.out.addTarget(a.in2);
    };
    ASSERT_EQ(orderOf({&relinker, &a, &b}), (std::vector<PinManager*>{&relinker, &a, &b}));

    for (int pass = 0; pass < 3; ++pass)
        EXPECT_TRUE(flow->processOne());

    EXPECT_EQ(orderOf({&relinker, &a, &b}), (std::vector<PinManager*>{&relinker, &b, &a}));
    EXPECT_EQ(a.mismatches, 0);
    EXPECT_EQ(b.mismatches, 0);
    EXPECT_EQ(a.passes, 3);
    EXPECT_EQ(b.passes, 3);
    for (Filter* block : std::initializer_list<Filter*>{&a, &b, &relinker})
        flow->extractFilter(*block);
}

// The blocks after one that takes a block out of its own flow within a pass
// follow the flow as it is then: the block taken out is not processed.
TEST_F(FilterManagerTest, ABlockTakenOutOfTheFlowWithinAPassIsNotProcessedInIt)
{
    Relinker relinker("r");
    TaggedA a("a");
    TaggedB b("b");
    for (Filter* block : std::initializer_list<Filter*>{&a, &b, &relinker})
        flow->injectFilter(*block);
    relinker.out.addTarget(a.in);
    a.out.addTarget(b.in);
    relinker.relink = [&] { flow->extractFilter(b); };

    EXPECT_TRUE(flow->processOne());
    EXPECT_TRUE(flow->processOne());

    EXPECT_EQ(a.passes, 2);
    EXPECT_EQ(b.passes, 0);
    EXPECT_EQ(flow->getSortedNodes(), (LayoutManager::SortedNodes{&relinker, &a}));
    for (Filter* block : std::initializer_list<Filter*>{&a, &relinker})
        flow->extractFilter(*block);
}

// Both edits again in a flow of many blocks, whose worker prefetches the
// blocks ahead and calls each block's processing as looked up for the order
// (from 300 blocks on): the blocks after the edit follow the flow as it is
// then, each with its own processing.
TEST_F(FilterManagerTest, EditsWithinAPassOfAFlowOfManyBlocksLeaveEveryBlockItsOwnProcessing)
{
    for (int i = 0; i < 400; ++i)
        create<Block>(*flow, "filler" + std::to_string(i));
    struct Case
    {
        const char* edit;
        bool takeOut;
    };
    for (const Case& c : {Case{"b moved before a", false}, Case{"b taken out", true}})
    {
        SCOPED_TRACE(c.edit);
        Relinker relinker("r");
        TaggedA a("a");
        TaggedB b("b");
        for (Filter* block : std::initializer_list<Filter*>{&a, &b, &relinker})
            flow->injectFilter(*block);
        relinker.out.addTarget(a.in);
        relinker.out.addTarget(b.in);
        a.out.addTarget(b.in2);
        relinker.relink = [&]
        {
            if (c.takeOut)
                return flow->extractFilter(b);
            a.out.removeTarget(b.in2);
            b.out.addTarget(a.in2);
        };

        for (int pass = 0; pass < 3; ++pass)
            EXPECT_TRUE(flow->processOne());

        const std::vector<PinManager*> expected = c.takeOut
                                                      ? std::vector<PinManager*>{&relinker, &a}
                                                      : std::vector<PinManager*>{&relinker, &b, &a};
        EXPECT_EQ(orderOf({&relinker, &a, &b}), expected);
        EXPECT_EQ(a.mismatches, 0);
        EXPECT_EQ(b.mismatches, 0);
        EXPECT_EQ(a.passes, 3);
        EXPECT_EQ(b.passes, c.takeOut ? 0 : 3);
        for (Filter* block : std::initializer_list<Filter*>{&a, &relinker})
            flow->extractFilter(*block);
        if (!c.takeOut)
            flow->extractFilter(b);
    }
}

TEST_F(FilterManagerTest, ProcessOneRefusesWhileStarted)
{
    Block& b = create<Block>(*flow, "b");
    flow->setMinPeriod(60000);
    flow->start();
    ASSERT_TRUE(eventually([&] { return b.passes == 1; }));

    EXPECT_TRUE(flow->isStarted());
    EXPECT_FALSE(flow->processOne());
    EXPECT_EQ(b.passes, 1);

    // stop() cuts the long sleep short.
    flow->stop();
    EXPECT_FALSE(flow->isStarted());
    EXPECT_EQ(b.passes, 1);
    EXPECT_TRUE(flow->processOne());
    EXPECT_EQ(b.passes, 2);
}

TEST_F(FilterManagerTest, ProcessOneHandsABlocksExceptionToTheCallerAndReleasesTheRunLock)
{
    Block& b = create<Block>(*flow, "b");
    b.onProcess = [](Block& self)
    {
        if (self.passes == 1)
            throw Poco::IOException("sensor lost");
    };
    EXPECT_THROW(flow->processOne(), Poco::IOException);

    // Another thread gets the flow at once.
    std::async(std::launch::async,
               [this] { Synchronizer::DisablerLocker locker(*flow->getSynchronizer()); })
        .get();
    EXPECT_TRUE(flow->processOne());
    EXPECT_EQ(b.passes, 2);
}

TEST_F(FilterManagerTest, ScopedStopperRestoresTheStateItFound)
{
    create<Block>(*flow, "b");
    {
        FilterManager::ScopedStopper stopper(*flow);
        EXPECT_FALSE(flow->isStarted());
    }
    EXPECT_FALSE(flow->isStarted());

    flow->start();
    {
        FilterManager::ScopedStopper stopper(*flow);
        EXPECT_FALSE(flow->isStarted());
    }
    EXPECT_TRUE(flow->isStarted());
    flow->stop();
}

TEST_F(FilterManagerTest, MinPeriodSetsTheDistanceBetweenPassStarts)
{
    EXPECT_EQ(flow->getMinPeriod(), 0u);
    Block& b = create<Block>(*flow, "b");
    std::vector<Clock::time_point> starts;
    b.onProcess = [&starts](Block&)
    {
        starts.push_back(Clock::now());
        std::this_thread::sleep_for(30ms);
    };
    flow->setMinPeriod(100);
    EXPECT_EQ(flow->getMinPeriod(), 100u);
    flow->start();
    ASSERT_TRUE(eventually([&] { return b.passes >= 6; }));
    flow->stop();

    std::vector<double> gaps;
    for (std::size_t n = 1; n < starts.size(); ++n)
        gaps.push_back(
            std::chrono::duration<double, std::milli>(starts[n] - starts[n - 1]).count());
    // A start is stamped inside the pass, so a worker held up on a loaded machine
    // stamps late and one gap may look short: judge the mean over all passes.
    const double mean =
        std::chrono::duration<double, std::milli>(starts.back() - starts.front()).count() /
        double(gaps.size());
    EXPECT_GE(mean, 90.0);
    std::sort(gaps.begin(), gaps.end());
    EXPECT_LT(gaps[gaps.size() / 2], 160.0) << "the sleep does not count the pass";
}

TEST_F(FilterManagerTest, LatePassIsFollowedAtOnceAndNothingCatchesUp)
{
    Block& b = create<Block>(*flow, "b");
    std::vector<Clock::time_point> starts;
    b.onProcess = [&starts](Block& self)
    {
        starts.push_back(Clock::now());
        if (self.passes <= 4)
            std::this_thread::sleep_for(80ms);
    };
    flow->setMinPeriod(50);
    flow->start();
    ASSERT_TRUE(eventually([&] { return b.passes >= 9; }));
    flow->stop();

    auto gap = [&starts](std::size_t n)
    { return std::chrono::duration<double, std::milli>(starts[n] - starts[n - 1]).count(); };
    // After an 80 ms pass the next starts without a further 50 ms sleep.
    std::vector<double> late{gap(1), gap(2), gap(3)};
    std::sort(late.begin(), late.end());
    EXPECT_LT(late[1], 120.0);
    // Short passes after the late ones keep the period: nothing is hurried to
    // catch up (judged on the mean, as one stamp may come late under load).
    const double mean =
        std::chrono::duration<double, std::milli>(starts.back() - starts[4]).count() /
        double(starts.size() - 5);
    EXPECT_GE(mean, 45.0);
}

// At period 0 the worker does not yield between passes; a disabler still gets
// the run lock at the end of the pass that is running when it asks. Each pass
// waits in a blocking input fed by a flow that never runs, until a disabler
// announces itself.
TEST_F(FilterManagerTest, DisablerWaitsAtMostForTheRunningPassAtPeriodZero)
{
    Sink& sink = create<Sink>(*flow, "sink");
    Source& idle = create<Source>(flowManager->createFilterManager("Idle"), "idle");
    idle.out.addTarget(sink.in);
    flow->start();
    ASSERT_TRUE(eventually([&] { return sink.passes > 0; }));
    Watchdog dog(10s, "disabler locks at period 0", [this] { flow->stop(); });
    int worst = 0;
    for (int n = 0; n < 200; ++n)
    {
        const int before = sink.passes;
        Synchronizer::DisablerLocker locker(*flow->getSynchronizer());
        worst = std::max(worst, sink.passes - before);
    }
    flow->stop();
    // The pass counts itself as it starts: the one waiting when the disabler
    // asked ends, and no other begins; one more only when the worker was
    // between passes as the count was read.
    EXPECT_LE(worst, 1);
}

TEST_F(FilterManagerTest, StopOfANeverStartedFlowDisablesItsBlockingInputs)
{
    FilterManager& producer = flowManager->createFilterManager("P");
    Source& s = create<Source>(producer, "s");
    Sink& k = create<Sink>(*flow, "k");
    s.out.addTarget(k.in);
    ASSERT_FALSE(k.in.getIsSynchronous());

    // Enabled, a pass would wait for the producer; stopped, it does not.
    flow->stop();
    EXPECT_FALSE(flow->isStarted());
    EXPECT_TRUE(flow->processOne());
    EXPECT_TRUE(k.samples().empty());

    // start() enables it again: the worker waits until the producer pushes.
    EXPECT_EQ(k.passes, 1);
    flow->start();
    ASSERT_TRUE(eventually([&] { return k.passes >= 2; }));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(k.passes, 2);
    EXPECT_TRUE(producer.processOne());
    ASSERT_TRUE(eventually([&] { return !k.samples().empty(); }));
    flow->stop();
    EXPECT_EQ(k.samples().front().value, CvxMatrixXd::Constant(1, 3, 1.0));
}

// A flow whose sink waits for a producer in another flow that never runs.
class BlockingInputTest : public FilterManagerTest
{
protected:
    void SetUp() override
    {
        FilterManagerTest::SetUp();
        producer = &flowManager->createFilterManager("P");
        source = &create<Source>(*producer, "s");
        sink = &create<Sink>(*flow, "k");
        source->out.addTarget(sink->in);
        flow->start();
        ASSERT_TRUE(eventually([&] { return sink->passes >= 1; }));
        std::this_thread::sleep_for(30ms);
        ASSERT_EQ(sink->passes, 1) << "the sink's read should wait";
    }

    FilterManager* producer = nullptr;
    Source* source = nullptr;
    Sink* sink = nullptr;
};

TEST_F(BlockingInputTest, StopReleasesTheWaitingWorker)
{
    flow->stop();
    EXPECT_FALSE(flow->isStarted());
    EXPECT_EQ(sink->passes, 1);
}

TEST_F(BlockingInputTest, DisablingBlockingReleasesItAndLaterReadsDoNotWait)
{
    flow->enableBlocking(false);
    EXPECT_TRUE(eventually([&] { return sink->passes >= 5; }));
    EXPECT_TRUE(flow->isStarted());
    flow->stop();
    EXPECT_TRUE(sink->samples().empty());
}

TEST_F(BlockingInputTest, DestroyingARunningFlowStopsItFirst)
{
    flowManager->destroyFilterManager("F");
    flow = nullptr;
    EXPECT_FALSE(flowManager->hasFilterManager("F"));
    EXPECT_FALSE(source->out.isAttached());
}

TEST_F(FilterManagerTest, StopFromTheFlowsOwnWorkerEndsThePassAndReturns)
{
    Block& b = create<Block>(*flow, "b");
    Block& after = create<Block>(*flow, "after");
    std::atomic<bool> once{false};
    b.onProcess = [this, &once](Block& self)
    {
        if (self.passes == 3 && !once.exchange(true))
            flow->stop();
    };
    flow->start();
    ASSERT_TRUE(eventually([&] { return !flow->isStarted(); }));
    // The pass that asked to stop was finished, and no later one began.
    EXPECT_EQ(b.passes, 3);
    EXPECT_EQ(after.passes, 3);

    // Stopping again from here joins the finished worker; the flow starts afresh.
    flow->stop();
    flow->start();
    EXPECT_TRUE(eventually([&] { return b.passes > 10; }));
    flow->stop();
}

// A block waiting on a gap of 1e6 s: stop() ends the wait at once, on the
// worker and in a pass run by processOne.
TEST_F(FilterManagerTest, StopCutsABlocksSleepShort)
{
    Block& b = create<Block>(*flow, "b");
    std::atomic<int> waiting{0};
    std::atomic<int> cut{0};
    b.onProcess = [this, &waiting, &cut](Block&)
    {
        ++waiting;
        if (!flow->sleepUnlessStopped(1000000000))
            ++cut;
    };
    Watchdog watchdog(20s, "a stop during a block's sleep");

    flow->start();
    ASSERT_TRUE(eventually([&] { return waiting == 1; }));
    flow->stop();
    EXPECT_FALSE(flow->isStarted());
    EXPECT_EQ(cut, 1);

    std::thread pass([this] { flow->processOne(); });
    ASSERT_TRUE(eventually([&] { return waiting == 2; }));
    flow->stop();
    pass.join();
    EXPECT_EQ(cut, 2);
    EXPECT_FALSE(watchdog.hasFired());
}

TEST_F(FilterManagerTest, SleepWithoutAStopRunsToTheEnd)
{
    Block& b = create<Block>(*flow, "b");
    std::vector<bool> slept;
    b.onProcess = [this, &slept](Block&)
    {
        slept.push_back(flow->sleepUnlessStopped(0));
        slept.push_back(flow->sleepUnlessStopped(1));
    };
    // A stop before the pass is not one the pass has to act on.
    flow->stop();
    flow->processOne();
    EXPECT_EQ(slept, (std::vector<bool>{true, true}));
}

struct Thrower
{
    const char* what;
    std::function<void()> raise;
    const char* logged;
};

TEST_F(FilterManagerTest, BlockExceptionIsLoggedAndTheFlowEndsStopped)
{
    const Thrower throwers[] = {
        {"Poco exception", [] { throw Poco::IOException("sensor lost"); },
         "Block 'bad' of flow 'F' failed, the flow stops: I/O error: sensor lost"},
        {"standard exception", [] { throw std::runtime_error("out of range"); },
         "Block 'bad' of flow 'F' failed, the flow stops: out of range"},
        {"anything else", [] { throw 42; },
         "Block 'bad' of flow 'F' failed, the flow stops: unknown exception"},
    };
    Block& bad = create<Block>(*flow, "bad");
    std::atomic<int> failAt{0};
    const Thrower* current = nullptr;
    bad.onProcess = [&](Block& self)
    {
        if (self.passes == failAt)
            current->raise();
    };

    for (const Thrower& thrower : throwers)
    {
        SCOPED_TRACE(thrower.what);
        current = &thrower;
        failAt = bad.passes + 2;
        flow->start();
        ASSERT_TRUE(eventually([&] { return !flow->isStarted(); }));
        EXPECT_EQ(bad.passes, failAt);
        const std::vector<std::string> texts = logTexts();
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.back(), thrower.logged);
    }

    // It can be started again and runs on.
    const int before = bad.passes;
    flow->start();
    EXPECT_TRUE(eventually([&] { return bad.passes > before + 5; }));
    EXPECT_TRUE(flow->isStarted());
    flow->stop();
}

TEST_F(FilterManagerTest, MinPeriodSetByTheFlowsOwnWorkerWhileADisablerWaits)
{
    Block& b = create<Block>(*flow, "b");
    b.onProcess = [this](Block& self)
    {
        flow->setMinPeriod(self.passes % 2);
        std::this_thread::sleep_for(200us);
    };
    flow->start();
    ASSERT_TRUE(eventually([&] { return b.passes >= 1; }));
    for (int n = 0; n < 200; ++n)
    {
        Synchronizer::DisablerLocker locker(*flow->getSynchronizer());
    }
    EXPECT_TRUE(eventually([&] { return b.passes >= 20; }));
    flow->stop();
}

// Sets the pace of another flow on every pass, then feeds that flow.
class PacingSource : public Filter
{
public:
    PacingSource(const std::string& name, FilterManager& paced)
        : Filter(name, true), out("out", this), _paced(paced)
    {
        out.data() = CvxMatrixXd::Zero(1, 3);
    }
    static const char* getTypeName() { return "PacingSource"; }
    const char* getType() const override { return getTypeName(); }
    void processData() override
    {
        _paced.setMinPeriod(0);
        out.flush();
    }

    OutputPin<CvxMatrixXd> out;

private:
    FilterManager& _paced;
};

TEST_F(FilterManagerTest, MinPeriodSetWhileThatFlowWaitsForTheSetter)
{
    // The flow's worker waits in its pass for the producer, which sets the
    // flow's period before it pushes: setting must not wait for that pass.
    Sink& k = create<Sink>(*flow, "k");
    FilterManager& producer = flowManager->createFilterManager("P");
    PacingSource pacer("pacer", *flow);
    producer.injectFilter(pacer);
    pacer.out.addTarget(k.in);
    producer.setMinPeriod(1);
    flow->start();
    ASSERT_TRUE(eventually([&] { return k.passes >= 1; }));
    producer.start();
    EXPECT_TRUE(eventually([&] { return k.samples().size() >= 20; }));
    producer.stop();
    flow->stop();
    producer.extractFilter(pacer);
}

TEST_F(FilterManagerTest, ValuesMoveThroughARunningFlow)
{
    Source& s = create<Source>(*flow, "s");
    Increment& i = create<Increment>(*flow, "i");
    Sink& k = create<Sink>(*flow, "k");
    s.out.addTarget(i.in);
    i.out.addTarget(k.in);
    flow->start();
    ASSERT_TRUE(eventually([&] { return k.samples().size() >= 50; }));
    flow->stop();

    const std::vector<Sink::Sample> samples = k.samples();
    for (std::size_t n = 0; n < samples.size(); ++n)
    {
        ASSERT_EQ(samples[n].time, n + 1.0);
        ASSERT_EQ(samples[n].value, CvxMatrixXd::Constant(1, 3, n + 2.0));
    }
}

TEST_F(FilterManagerTest, ValuesMoveFromOneRunningFlowToAnother)
{
    FilterManager& producer = flowManager->createFilterManager("P");
    Source& s = create<Source>(producer, "s");
    Increment& i = create<Increment>(producer, "i");
    Sink& k = create<Sink>(*flow, "k");
    s.out.addTarget(i.in);
    i.out.addTarget(k.in);
    producer.setMinPeriod(1);
    flow->start();
    producer.start();
    ASSERT_TRUE(eventually([&] { return k.samples().size() >= 20; }));
    producer.stop();
    flow->stop();

    // The single-value buffer may drop values but never reorders or alters them.
    const std::vector<Sink::Sample> samples = k.samples();
    for (std::size_t n = 0; n < samples.size(); ++n)
    {
        ASSERT_EQ(samples[n].value, CvxMatrixXd::Constant(1, 3, samples[n].time + 1));
        if (n > 0)
        {
            ASSERT_GT(samples[n].time, samples[n - 1].time);
        }
    }
}

} // namespace
} // namespace FlowTest
