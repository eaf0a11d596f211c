/*
 * Checks how setting a property interacts with the run lock that its bag shares with a worker
 * thread. A set from outside waits until the running pass gives the lock back, then keeps the lock
 * while the callback and the observers run. The thread that already holds the lock may set
 * properties again, also from within a callback. Events fix the order of the threads, and short
 * sleeps give a wrong order the time to show itself.
 */
#include "Weft/Core/PropertyBag.h"
#include "Weft/Core/PropertyObserver.h"
#include "Weft/Core/Synchronizer.h"
#include "Weft/Core/ValueProperty.h"

#include <Poco/Event.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace Weft::Core;

namespace
{

// A flow's run lock, a bag guarded by it, and a worker thread that runs passes.
class PropertyConcurrencyTest : public ::testing::Test
{
protected:
    void SetUp() override { _bag.setSynchronizer(&_synchronizer); }

    Synchronizer _synchronizer;
    PropertyBag _bag;
};

TEST_F(PropertyConcurrencyTest, SetWaitsForThePassAndNotifiesUnderTheLock)
{
    ValueProperty<int> gain("gain", &_bag);
    std::atomic<bool> passEnded{false};
    std::atomic<bool> secondPassRan{false};
    Poco::Event passStarted;
    Poco::Event callbackStarted;

    struct Probe : PropertyObserver
    {
        void onPropertyChanged(const AbstractProperty&) override
        {
            secondPassDuringObserver = secondPassRan->load();
            ++observed;
        }
        void onChange()
        {
            passEndedBeforeCallback = passEnded->load();
            callbackStarted->set();
            // The worker now asks for its next pass; it must not get it yet.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            secondPassDuringCallback = secondPassRan->load();
        }
        std::atomic<bool>* passEnded;
        std::atomic<bool>* secondPassRan;
        Poco::Event* callbackStarted;
        // These three flags start at the values that fail the test, so a callback or observer that
        // never runs cannot pass unnoticed.
        bool passEndedBeforeCallback = false;
        bool secondPassDuringCallback = true;
        bool secondPassDuringObserver = true;
        int observed = 0;
    } probe{};
    probe.passEnded = &passEnded;
    probe.secondPassRan = &secondPassRan;
    probe.callbackStarted = &callbackStarted;
    _bag.registerObserver(&probe);
    gain.setCallback(AbstractProperty::ChangeCallback(&probe, &Probe::onChange));

    std::thread worker(
        [&]
        {
            {
                Poco::ScopedLock<Synchronizer> pass(_synchronizer);
                passStarted.set();
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                // The flag is raised while the lock is still held, so a set that truly waited for
                // the pass must find it true.
                passEnded = true;
            }
            // The wait is outside any lock. Waiting inside the pass would block the set that has
            // to fire this event.
            callbackStarted.wait();
            Poco::ScopedLock<Synchronizer> pass(_synchronizer);
            secondPassRan = true;
        });

    // Without this wait the set could take the lock before the worker does, and there would be no
    // pass to wait for.
    passStarted.wait();
    gain.set(5);
    worker.join();

    EXPECT_TRUE(probe.passEndedBeforeCallback);
    EXPECT_FALSE(probe.secondPassDuringCallback);
    EXPECT_FALSE(probe.secondPassDuringObserver);
    EXPECT_EQ(1, probe.observed);
    EXPECT_TRUE(secondPassRan);
    EXPECT_EQ(5, gain.get());
}

TEST_F(PropertyConcurrencyTest, WorkerAndCallbacksReenterTheirOwnFlow)
{
    ValueProperty<int> gain("gain", &_bag);
    ValueProperty<int> doubled("doubled", &_bag);
    struct Follower
    {
        // This set runs inside gain's callback, so it enters the same bag's lock a second time on
        // the same thread.
        void onGain() { doubled->set(2 * gain->get()); }
        const ValueProperty<int>* gain;
        const ValueProperty<int>* doubled;
    } follower{&gain, &doubled};
    gain.setCallback(AbstractProperty::ChangeCallback(&follower, &Follower::onGain));

    // A block setting its own property inside a pass passes through the lock.
    std::thread worker(
        [&]
        {
            Poco::ScopedLock<Synchronizer> pass(_synchronizer);
            gain.set(3);
            // Reading text also runs the callback, so doubled ends at 2 * 4 = 8 and not at the 6
            // left by set(3).
            gain.deSerialize("4");
        });
    worker.join();
    EXPECT_EQ(8, doubled.get());

    // And so does a set made by a callback on another thread.
    gain.set(6);
    EXPECT_EQ(12, doubled.get());
}

} // namespace
