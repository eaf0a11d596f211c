// Engine property changes reaching the GUI thread: bursts from a worker thread
// collapse into one event per tick, GUI-thread changes arrive at once, and
// entries of destroyed or disabled elements are dropped before they dangle.
// Timing policy: ticks are called directly except in the one test of the real
// timer, which waits for it with a deadline far above its period.
#include "Bench/PropertyEventSynchronizer.h"

#include "Bench/ElementEvents.h"
#include "Bench/PropertyElement.h"
#include "Bench/Testing/TestElement.h"

#include "Weft/Core/PropertyBag.h"
#include "Weft/Core/ValueProperty.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>

namespace Bench
{
namespace
{

using Testing::EventLog;
using Testing::TestElement;

// Blocks and panels bring their own; the synchronizer needs only the type id.
class DisablingEvent : public ElementEvent
{
public:
    explicit DisablingEvent(ElementBase* element) : ElementEvent(element) {}
    unsigned type() const override { return DisablingEventType; }
};

class PropertyEventSynchronizerTest : public ::testing::Test
{
public:
    PropertyEventSynchronizerTest()
    {
        block = project.addChild("Gain");
        block->setPropertyBag(&bag);
        block->synchronizeProperties();
        bag.registerObserver(block);
    }

    ~PropertyEventSynchronizerTest() override { bag.unregisterObserver(block); }

    // Changes gain on a worker thread, count times.
    void changeOnWorker(Weft::Core::ValueProperty<int>& property, int count)
    {
        std::thread worker(
            [&property, count]
            {
                for (int i = 1; i <= count; ++i)
                    property.set(i);
            });
        worker.join();
    }

    TestElement project{"project", ElementType::Project};
    TestElement* block;
    Weft::Core::PropertyBag bag;
    Weft::Core::ValueProperty<int> gain{"gain", &bag};
    Weft::Core::ValueProperty<int> offset{"offset", &bag};
    PropertyEventSynchronizer synchronizer{nullptr, &project};
    Testing::PropertyEventLog events{&project};
};

TEST_F(PropertyEventSynchronizerTest, WorkerBurstGivesOneEventAtTheNextTick)
{
    changeOnWorker(gain, 1000);

    EXPECT_TRUE(events.log.empty());
    EXPECT_EQ(synchronizer.getPendingCount(), 1);
    synchronizer.onTimeOut();
    synchronizer.onTimeOut();

    EXPECT_EQ(events.log, EventLog{"gain"});
    EXPECT_EQ(synchronizer.getPendingCount(), 0);
}

TEST_F(PropertyEventSynchronizerTest, GuiThreadChangeIsDeliveredAtOnce)
{
    gain.set(5);
    EXPECT_EQ(events.log, EventLog{"gain"});
    EXPECT_EQ(synchronizer.getPendingCount(), 0);
}

TEST_F(PropertyEventSynchronizerTest, RealTimerDeliversWorkerChanges)
{
    changeOnWorker(offset, 3);
    QElapsedTimer clock;
    clock.start();
    while (events.log.empty() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(events.log, EventLog{"offset"});
}

TEST_F(PropertyEventSynchronizerTest, PendingEntriesOfGoneElementsAreDropped)
{
    const struct
    {
        const char* what;
        std::function<void(PropertyEventSynchronizerTest&)> act;
        int pendingLeft;
    } cases[] = {
        {"property element destroyed",
         [](PropertyEventSynchronizerTest& t)
         { t.block->removeProperty(&t.block->getProperty("gain")); },
         1},
        {"owner disabled",
         [](PropertyEventSynchronizerTest& t) { t.project.sendEvent(DisablingEvent(t.block)); }, 0},
        {"owner destroyed",
         [](PropertyEventSynchronizerTest& t)
         {
             t.bag.unregisterObserver(t.block);
             t.project.destroyChild(t.block);
             t.block = t.project.addChild("Other");
         },
         0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        block->synchronizeProperties();
        bag.registerObserver(block);
        changeOnWorker(gain, 2);
        changeOnWorker(offset, 2);
        ASSERT_EQ(synchronizer.getPendingCount(), 2);

        c.act(*this);
        EXPECT_EQ(synchronizer.getPendingCount(), c.pendingLeft);
        synchronizer.onTimeOut();

        const EventLog expected = c.pendingLeft ? EventLog{"offset"} : EventLog{};
        EXPECT_EQ(events.log, expected);
        events.log.clear();
        bag.unregisterObserver(block);
    }
    bag.registerObserver(block);
}

// One set() through the element is one event, with the previous value,
// whichever thread writes the engine side: the engine's own report of that
// write, delivered at once on the GUI thread or at a later tick from a
// worker, adds none.
TEST_F(PropertyEventSynchronizerTest, OneSetIsAnnouncedOnce)
{
    const struct
    {
        const char* what;
        const char* text;
        bool onWorker;
        EventLog expected;
        bool refused;
    } cases[] = {
        {"GUI thread", "7", false, {"gain was 2"}, false},
        {"worker thread", "7", true, {"gain was 2"}, false},
        {"unchanged value", "2", false, {}, false},
        {"unchanged value on a worker", "2", true, {}, false},
        {"refused value", "abc", false, {}, true},
        {"refused value on a worker", "abc", true, {}, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        gain.set(2);
        synchronizer.onTimeOut();
        events.log.clear();
        PropertyElement& element = block->getProperty("gain");
        const std::string text = c.text;

        bool refused = false;
        if (c.onWorker)
        {
            // As the asynchronous updater does: the engine half on a worker,
            // the announcement on the GUI thread.
            PropertyElement::Change change(element, text);
            std::unique_ptr<std::runtime_error> failure;
            std::thread worker(
                [&]
                {
                    try
                    {
                        change.apply();
                    }
                    catch (const std::exception& e)
                    {
                        failure = std::make_unique<std::runtime_error>(e.what());
                    }
                });
            worker.join();
            change.announce(failure.get());
            refused = failure != nullptr;
        }
        else
        {
            try
            {
                element.set(text);
            }
            catch (const std::exception&)
            {
                refused = true;
            }
        }
        synchronizer.onTimeOut();
        synchronizer.onTimeOut();

        EXPECT_EQ(refused, c.refused);
        EXPECT_EQ(events.log, c.expected);
        EXPECT_EQ(synchronizer.getPendingCount(), 0);
    }
}

// The marker of a change in progress covers only its own property on its
// own thread: a change the written value causes elsewhere is still reported.
TEST_F(PropertyEventSynchronizerTest, AChangeCausedBySetIsStillReported)
{
    struct Tenfold
    {
        void run() { to.set(from.get() * 10); }
        Weft::Core::ValueProperty<int>& from;
        Weft::Core::ValueProperty<int>& to;
    } tenfold{gain, offset};
    gain.setCallback(Weft::Core::AbstractProperty::ChangeCallback(&tenfold, &Tenfold::run));
    synchronizer.onTimeOut();
    events.log.clear();

    block->getProperty("gain").set("3");

    const EventLog expected = {"offset", "gain was 0"};
    EXPECT_EQ(events.log, expected);
}

TEST_F(PropertyEventSynchronizerTest, MovedElementKeepsItsEntries)
{
    TestElement* other = project.addChild("Other", ElementType::FilterGroup);
    changeOnWorker(gain, 2);
    project.moveChild(block, other);
    EXPECT_EQ(synchronizer.getPendingCount(), 1);
}

TEST_F(PropertyEventSynchronizerTest, FailingObserverDoesNotStopTheOtherEntries)
{
    changeOnWorker(gain, 2);
    changeOnWorker(offset, 2);
    events.failOn = "gain";

    synchronizer.onTimeOut();

    const EventLog expected = {"gain", "offset"};
    EXPECT_EQ(events.log, expected);
}

TEST(PropertyEventSynchronizerLifetimeTest, ReplacedWhileAWorkerKeepsChanging)
{
    TestElement project("project", ElementType::Project);
    TestElement* block = project.addChild("Gain");
    Weft::Core::PropertyBag bag;
    Weft::Core::ValueProperty<int> gain("gain", &bag);
    block->setPropertyBag(&bag);
    block->synchronizeProperties();
    bag.registerObserver(block);

    std::atomic<bool> stop(false);
    std::thread worker(
        [&]
        {
            for (int i = 0; !stop; ++i)
                gain.set(i);
        });
    for (int round = 0; round < 50; ++round)
    {
        PropertyEventSynchronizer synchronizer(nullptr, &project);
        std::this_thread::yield();
        synchronizer.onTimeOut();
    }
    stop = true;
    worker.join();
    bag.unregisterObserver(block);

    EXPECT_TRUE(ElementBase::onUpdatePropertyEvent.isEmpty());
}

} // namespace
} // namespace Bench
