#include "Weft/Core/Synchronizer.h"
#include "Weft/Core/FifoBuffer.h"
#include "Weft/Core/SynchronizedBufferStrategy.h"

#include "Watchdog.h"

#include <Poco/ScopedLock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace Weft::Core;
using namespace std::chrono_literals;
using DisablerLocker = Synchronizer::DisablerLocker;

namespace
{

struct TimedText
{
    std::string data;
    double time = 0;
};

using BlockingBuffer = SynchronizedBufferStrategy<TimedText, FifoBuffer>;

// Bounds for things that must happen: generous, since a correct run takes
// microseconds. Short waits only ever show that something did NOT happen, so a
// slow machine can hide a fault there but never fail a correct run.
constexpr auto kMustHappen = 10s;
constexpr auto kMustNotHappen = 100ms;

// Tries to take a synchronizer's run lock, as a worker starting a pass does.
class LockProbe
{
public:
    explicit LockProbe(Synchronizer& sync)
        : _thread(
              [this, &sync]
              {
                  sync.lock();
                  _got = true;
                  sync.unlock();
              })
    {
    }
    ~LockProbe() { _thread.join(); }

    bool gotWithin(std::chrono::milliseconds limit) const
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!_got && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(1ms);
        return _got;
    }

private:
    std::atomic<bool> _got{false};
    std::thread _thread;
};

// A pop on its own thread, as the worker of the buffer's flow reads.
std::future<std::pair<bool, std::string>> startPop(BlockingBuffer& buffer)
{
    return std::async(std::launch::async,
                      [&buffer]
                      {
                          const TimedText* out = nullptr;
                          const bool ok = buffer.pop(out);
                          return std::make_pair(ok, ok ? out->data : std::string());
                      });
}

TEST(DisablerLockerTest, LocksEachGivenSynchronizerOnceAndReleasesIt)
{
    struct Case
    {
        std::string name;
        int first, second; // 0 null, 1 s1, 2 s2
    };
    const std::vector<Case> cases = {
        {"(null, null)", 0, 0}, {"(s1, s1)", 1, 1}, {"(s1, null)", 1, 0},
        {"(null, s2)", 0, 2},   {"(s2, s1)", 2, 1}, {"(s1, s2)", 1, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Synchronizer s1, s2;
        Synchronizer* const bySlot[] = {nullptr, &s1, &s2};
        const bool held1 = c.first == 1 || c.second == 1;
        const bool held2 = c.first == 2 || c.second == 2;
        Watchdog dog(30s, c.name,
                     [&]
                     {
                         s1.disable();
                         s2.disable();
                     });
        std::unique_ptr<LockProbe> probe1, probe2;
        {
            DisablerLocker locker(bySlot[c.first], bySlot[c.second]);
            probe1.reset(new LockProbe(s1));
            probe2.reset(new LockProbe(s2));
            EXPECT_EQ(probe1->gotWithin(held1 ? kMustNotHappen : kMustHappen), !held1);
            EXPECT_EQ(probe2->gotWithin(held2 ? kMustNotHappen : kMustHappen), !held2);
        }
        // Released exactly as often as taken: the run locks are free again.
        EXPECT_TRUE(probe1->gotWithin(kMustHappen));
        EXPECT_TRUE(probe2->gotWithin(kMustHappen));
    }
}

TEST(DisablerLockerTest, NestedLocksOnOneThreadEachHoldUntilReleased)
{
    Synchronizer sync;
    Watchdog dog(30s, "nested disabler locks");
    std::unique_ptr<LockProbe> probe;
    {
        DisablerLocker outer(sync);
        {
            DisablerLocker inner(sync);
            DisablerLocker pair(&sync, &sync);
        }
        probe.reset(new LockProbe(sync));
        EXPECT_FALSE(probe->gotWithin(kMustNotHappen));
    }
    EXPECT_TRUE(probe->gotWithin(kMustHappen));
}

TEST(DisablerLockerTest, TakesTheLowerAddressFirst)
{
    Synchronizer pair[2]; // an array puts pair[0] at the lower address
    Synchronizer& lower = pair[0];
    Synchronizer& higher = pair[1];
    BlockingBuffer lowerInput(lower, 4);

    std::promise<void> workerInPass, workerReleased, workerMayEnd;
    std::atomic<bool> lockerGotBoth{false};
    Watchdog dog(30s, "address-ordered locking",
                 [&]
                 {
                     lower.disable();
                     higher.disable();
                 });

    // The worker of the lower flow waits in a pass until a disabler announces
    // itself on that flow, then keeps its pass open.
    std::thread worker(
        [&]
        {
            Poco::ScopedLock<Synchronizer> pass(lower);
            workerInPass.set_value();
            const TimedText* out = nullptr;
            lowerInput.pop(out);
            workerReleased.set_value();
            workerMayEnd.get_future().wait();
        });
    workerInPass.get_future().wait();
    std::thread locker(
        [&]
        {
            DisablerLocker both(&higher, &lower);
            lockerGotBoth = true;
        });

    EXPECT_EQ(workerReleased.get_future().wait_for(kMustHappen), std::future_status::ready);
    // The locker now waits for the lower flow; the higher one must still be free.
    {
        LockProbe probe(higher);
        EXPECT_TRUE(probe.gotWithin(kMustHappen)) << "the higher address was locked first";
        EXPECT_FALSE(lockerGotBoth);
        workerMayEnd.set_value();
    }
    worker.join();
    locker.join();
    EXPECT_TRUE(lockerGotBoth);
}

TEST(DisablerLockerTest, TwoThreadsLockingOnePairInOppositeOrderDoNotDeadlock)
{
    Synchronizer a, b;
    std::atomic<bool> stop{false};
    std::atomic<int> passes{0};
    const int rounds = 2000;

    Watchdog dog(60s, "opposite-order disabler locks", [&] { stop = true; });
    // Each flow's worker keeps making short passes meanwhile.
    const auto work = [&](Synchronizer& flow)
    {
        while (!stop)
        {
            Poco::ScopedLock<Synchronizer> pass(flow);
            ++passes;
        }
    };
    std::thread workerA(work, std::ref(a)), workerB(work, std::ref(b));
    const auto lockPair = [&](Synchronizer& x, Synchronizer& y)
    {
        for (int i = 0; i < rounds && !stop; ++i)
            DisablerLocker both(x, y);
    };
    std::thread ab(lockPair, std::ref(a), std::ref(b));
    std::thread ba(lockPair, std::ref(b), std::ref(a));
    ab.join();
    ba.join();
    stop = true;
    workerA.join();
    workerB.join();
    EXPECT_FALSE(dog.hasFired());
}

// Under the address sanitizer a pass that kept a reference to the temporary
// thread record would read a dead stack slot when it ends.
TEST(SynchronizerTest, APassGivenATemporaryThreadRecordReleasesTheRunLock)
{
    Synchronizer sync;
    {
        Synchronizer::ScopedPass pass(sync, Synchronizer::currentThread());
        EXPECT_TRUE(Synchronizer::isInPass());
        // Calls that reuse the stack where the temporary lay.
        const Synchronizer::PassThread other = Synchronizer::currentThread();
        EXPECT_EQ(other.id, std::this_thread::get_id());
    }
    EXPECT_FALSE(Synchronizer::isInPass());
    LockProbe probe(sync);
    EXPECT_TRUE(probe.gotWithin(kMustHappen)) << "the pass kept the run lock";
}

TEST(SynchronizerTest, ADisablerIsNotStarvedByAWorkerThatNeverSleeps)
{
    Synchronizer sync;
    std::atomic<bool> stop{false};
    std::atomic<long> passes{0};
    Watchdog dog(60s, "disabler against a busy worker", [&] { stop = true; });

    std::thread worker(
        [&]
        {
            while (!stop)
            {
                Poco::ScopedLock<Synchronizer> pass(sync);
                ++passes;
                const auto end = std::chrono::steady_clock::now() + 100us;
                while (std::chrono::steady_clock::now() < end)
                {
                }
            }
        });

    // Passes the worker starts between a disabler's request and its grant:
    // at most the one in progress and one that slipped past the gate, unless
    // the disabler thread is preempted, which the median ignores.
    std::vector<long> waited;
    for (int i = 0; i < 31 && !stop; ++i)
    {
        // Let the worker loop freely before each request.
        const long start = passes;
        while (passes < start + 10 && !stop)
            std::this_thread::yield();
        const long before = passes;
        DisablerLocker locker(sync);
        waited.push_back(passes - before);
    }
    stop = true;
    worker.join();
    ASSERT_FALSE(waited.empty());
    std::nth_element(waited.begin(), waited.begin() + waited.size() / 2, waited.end());
    EXPECT_LE(waited[waited.size() / 2], 2);
}

TEST(SynchronizerTest, AWorkerWaitingInAPassIsReleasedByADisablerThatGetsTheLockAfterThePass)
{
    Synchronizer sync;
    BlockingBuffer input(sync, 4);
    std::atomic<bool> reading{false}, passEnded{false};
    bool popped = true;
    Watchdog dog(30s, "release of a waiting worker", [&] { sync.disable(); });

    std::thread worker(
        [&]
        {
            Poco::ScopedLock<Synchronizer> pass(sync);
            reading = true;
            const TimedText* out = nullptr;
            popped = input.pop(out);
            // Further reads in this pass must not wait either.
            popped = input.pop(out) || popped;
            std::this_thread::sleep_for(20ms);
            passEnded = true;
        });

    while (!reading)
        std::this_thread::yield();
    std::this_thread::sleep_for(20ms); // let the worker reach the wait
    {
        DisablerLocker locker(sync);
        EXPECT_TRUE(passEnded) << "the disabler got the run lock inside the worker's pass";
    }
    worker.join();
    EXPECT_FALSE(popped);
    EXPECT_FALSE(dog.hasFired());
}

// The worker takes its pass as a plain lock or, as the flow's worker does, with
// its thread looked up once.
class OwnWorkerTest : public ::testing::TestWithParam<bool>
{
};

TEST_P(OwnWorkerTest, TheFlowsOwnWorkerPassesThroughItsDisablerLocks)
{
    const bool threadLookedUpOnce = GetParam();
    Synchronizer sync;
    BlockingBuffer input(sync, 4);
    std::atomic<bool> disablerGotIt{false};
    std::promise<void> workerReleased;
    std::unique_ptr<std::thread> disabler;
    Watchdog dog(30s, "the worker's own disabler lock", [&] { sync.disable(); });

    std::thread worker(
        [&]
        {
            const Synchronizer::PassThread self = Synchronizer::currentThread();
            std::optional<Poco::ScopedLock<Synchronizer>> plainPass;
            std::optional<Synchronizer::ScopedPass> workerPass;
            EXPECT_FALSE(Synchronizer::isInPass());
            if (threadLookedUpOnce)
                workerPass.emplace(sync, self);
            else
                plainPass.emplace(sync);
            EXPECT_TRUE(Synchronizer::isInPass());
            disabler.reset(new std::thread(
                [&]
                {
                    DisablerLocker locker(sync);
                    disablerGotIt = true;
                }));
            // Returns once the other thread's disabler has announced itself.
            const TimedText* out = nullptr;
            input.pop(out);
            workerReleased.set_value();

            // With that disabler waiting, the worker re-enters its own flow (a
            // block changing a property, a nested pass) without waiting.
            {
                DisablerLocker own(sync);
                DisablerLocker both(&sync, &sync);
            }
            {
                Poco::ScopedLock<Synchronizer> nested(sync);
                Synchronizer::ScopedPass nestedWorker(sync, self);
            }
            std::this_thread::sleep_for(20ms);
            EXPECT_FALSE(disablerGotIt) << "the worker's own locks released its pass";
            workerPass.reset();
            plainPass.reset();
            EXPECT_FALSE(Synchronizer::isInPass());
        });

    EXPECT_EQ(workerReleased.get_future().wait_for(kMustHappen), std::future_status::ready);
    worker.join();
    disabler->join();
    EXPECT_TRUE(disablerGotIt);
    EXPECT_FALSE(dog.hasFired());
}

INSTANTIATE_TEST_SUITE_P(SynchronizerTest, OwnWorkerTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info)
                         { return info.param ? "ThreadLookedUpOnce" : "PlainLock"; });

TEST(SynchronizerTest, ABlockingReadWaitsOnlyWhileTheFlowIsEnabledAndNoDisablerIsHeld)
{
    using Holders = std::vector<std::unique_ptr<DisablerLocker>>;
    struct Case
    {
        std::string name;
        std::function<Holders(Synchronizer&)> setUp;
        bool waits;
    };
    const std::vector<Case> cases = {
        {"new flow", [](Synchronizer&) { return Holders(); }, true},
        {"disabled",
         [](Synchronizer& s)
         {
             s.disable();
             return Holders();
         },
         false},
        {"enabled again",
         [](Synchronizer& s)
         {
             s.disable();
             s.enable();
             return Holders();
         },
         true},
        {"disabler held",
         [](Synchronizer& s)
         {
             Holders held;
             held.emplace_back(new DisablerLocker(s));
             return held;
         },
         false},
        {"disabler held, then enabled",
         [](Synchronizer& s)
         {
             Holders held;
             held.emplace_back(new DisablerLocker(s));
             s.enable();
             return held;
         },
         false},
        {"nested disablers, inner one released",
         [](Synchronizer& s)
         {
             Holders held;
             held.emplace_back(new DisablerLocker(s));
             DisablerLocker inner(s);
             return held;
         },
         false},
        {"disabler released",
         [](Synchronizer& s)
         {
             DisablerLocker gone(s);
             return Holders();
         },
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Synchronizer sync;
        BlockingBuffer input(sync, 4);
        Watchdog dog(30s, c.name, [&] { sync.disable(); });
        Holders held = c.setUp(sync);

        auto read = startPop(input);
        if (!c.waits)
        {
            EXPECT_EQ(read.wait_for(kMustHappen), std::future_status::ready);
            EXPECT_FALSE(read.get().first);
            continue;
        }
        EXPECT_EQ(read.wait_for(kMustNotHappen), std::future_status::timeout)
            << "an empty blocking read returned without data";
        input.push(TimedText{"x", 1});
        const auto result = read.get();
        EXPECT_TRUE(result.first);
        EXPECT_EQ(result.second, "x");
    }
}

TEST(SynchronizerTest, ASignalWithNobodyWaitingDoesNotEndALaterWait)
{
    Synchronizer sync;
    Poco::FastMutex mutex;
    Poco::Event event(Poco::Event::EVENT_AUTORESET);
    Watchdog dog(30s, "early signal", [&] { sync.disable(); });

    sync.signal(event);
    auto waiting = std::async(std::launch::async,
                              [&]
                              {
                                  Poco::FastMutex::ScopedLock lock(mutex);
                                  sync.wait(mutex, event);
                              });
    EXPECT_EQ(waiting.wait_for(kMustNotHappen), std::future_status::timeout);
    sync.disable();
    EXPECT_EQ(waiting.wait_for(kMustHappen), std::future_status::ready);
    waiting.get();
}

TEST(SynchronizerTest, DestroyingTheSynchronizerReleasesAWaitingReader)
{
    auto sync = std::make_unique<Synchronizer>();
    Poco::FastMutex mutex;
    Poco::Event event(Poco::Event::EVENT_AUTORESET);
    std::promise<void> waiting;
    Watchdog dog(30s, "release by destruction");

    std::thread reader(
        [&]
        {
            Poco::FastMutex::ScopedLock lock(mutex);
            Synchronizer& s = *sync;
            waiting.set_value();
            s.wait(mutex, event);
        });
    waiting.get_future().wait();
    // The reader registers under the buffer mutex; once the mutex is free it
    // is asleep on the event.
    {
        Poco::FastMutex::ScopedLock lock(mutex);
    }
    sync.reset();
    reader.join();
    EXPECT_FALSE(dog.hasFired());
}

} // namespace
