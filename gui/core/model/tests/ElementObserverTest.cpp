// The notifier's delivery to its observers, and the handler that binds an
// observer to one more notifier.
#include "Bench/ElementEvents.h"
#include "Bench/ElementObserverHandler.h"
#include "Bench/Testing/TestElement.h"

#include <gtest/gtest.h>

#include <functional>

namespace Bench
{
namespace
{

using Testing::EventLog;
using Testing::RecordingObserver;
using Testing::TestElement;

// Runs an action on its first event, then records like the others.
class ActingObserver : public RecordingObserver
{
public:
    ActingObserver(const std::string& label, EventLog& log, std::function<void()> action)
        : RecordingObserver(label, log), _action(std::move(action))
    {
    }

    void elementEvent(const ElementEvent& event) override
    {
        RecordingObserver::elementEvent(event);
        if (_action)
            std::exchange(_action, nullptr)();
    }

private:
    std::function<void()> _action;
};

TEST(ElementObserverTest, AttachingTwiceDeliversOnceAndDetachingAStrangerChangesNothing)
{
    EventLog log;
    TestElement element("e");
    RecordingObserver observer("o", log);
    RecordingObserver stranger("s", log);
    element.attachObserver(&observer);
    element.attachObserver(&observer);
    element.detachObserver(&stranger);

    element.notifyContentChanged();
    EXPECT_EQ(log, EventLog{"o: Change(e, hint 0)"});

    element.detachObserver(&observer);
    element.notifyContentChanged();
    EXPECT_EQ(log.size(), 1u);
}

// Observers are called in address order, so in array order here.
TEST(ElementObserverTest, ObserverDetachedDuringDeliveryIsSkipped)
{
    EventLog log;
    TestElement element("e");
    ActingObserver observers[2] = {{"first", log, [&] { element.detachObserver(&observers[1]); }},
                                   {"second", log, nullptr}};
    element.attachObserver(&observers[0]);
    element.attachObserver(&observers[1]);

    element.notifyContentChanged();

    EXPECT_EQ(log, EventLog{"first: Change(e, hint 0)"});
}

// What the second observer hears when the first changes the observers while
// the first event is delivered; membership at the moment of the call decides.
TEST(ElementObserverTest, ChangesDuringDeliveryDecideByMembershipWhenReached)
{
    struct Case
    {
        const char* name;
        std::function<void(TestElement&, ActingObserver&)> change;
        EventLog expected;
    };
    const std::vector<Case> cases = {
        {"detached and attached again",
         [](TestElement& e, ActingObserver& second)
         {
             e.detachObserver(&second);
             e.attachObserver(&second);
         },
         {"first: Change(e, hint 0)", "second: Change(e, hint 0)"}},
        {"detached by a nested delivery",
         [](TestElement& e, ActingObserver& second)
         {
             e.detachObserver(&second);
             e.notifyReset();
         },
         {"first: Change(e, hint 0)", "first: Reset(e)"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EventLog log;
        TestElement element("e");
        ActingObserver observers[2] = {{"first", log, [&] { c.change(element, observers[1]); }},
                                       {"second", log, nullptr}};
        element.attachObserver(&observers[0]);
        element.attachObserver(&observers[1]);

        element.notifyContentChanged();

        EXPECT_EQ(log, c.expected);
    }
}

// Near observers are told after the others, so one attached by another
// observer would otherwise still be reached by the event that attached it.
TEST(ElementObserverTest, ObserverAttachedDuringDeliveryHearsOnlyLaterEvents)
{
    for (const ElementNotifier::Scope scope :
         {ElementNotifier::Scope::Everything, ElementNotifier::Scope::Near})
    {
        SCOPED_TRACE(scope == ElementNotifier::Scope::Near ? "near" : "everything");
        EventLog log;
        TestElement element("e");
        RecordingObserver late("late", log);
        ActingObserver actor("actor", log, [&] { element.attachObserver(&late, scope); });
        element.attachObserver(&actor);

        element.notifyContentChanged();
        EXPECT_EQ(log, EventLog{"actor: Change(e, hint 0)"});

        log.clear();
        element.notifyReset();
        EXPECT_EQ(log.size(), 2u);
    }
}

TEST(ElementObserverTest, ObserverDetachingItselfIsNotCalledAgain)
{
    EventLog log;
    TestElement element("e");
    ActingObserver* self = nullptr;
    ActingObserver actor("actor", log, [&] { element.detachObserver(self); });
    self = &actor;
    element.attachObserver(&actor);

    element.notifyContentChanged();
    element.notifyContentChanged();

    EXPECT_EQ(log.size(), 1u);
}

TEST(ElementObserverHandlerTest, ForwardsToItsTargetAndLetsGoOfADestroyedNotifier)
{
    EventLog log;
    TestElement project("project", ElementType::Project);
    TestElement* block = project.addChild("block");
    RecordingObserver target("target", log);
    ElementObserverHandler handler(target, block);
    EXPECT_EQ(handler.getNotifier(), block);

    block->notifyContentChanged();
    project.destroyChild(block);

    const EventLog expected = {"target: Change(block, hint 0)", "target: Destroy(block)"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(handler.getNotifier(), nullptr);
    // Its destruction then detaches from nothing (the block is gone).
}

TEST(ElementObserverHandlerTest, DestroyOfAnotherElementKeepsTheNotifier)
{
    EventLog log;
    TestElement project("project", ElementType::Project);
    TestElement* block = project.addChild("block");
    RecordingObserver target("target", log);
    ElementObserverHandler handler(target, &project);

    project.destroyChild(block);

    EXPECT_EQ(handler.getNotifier(), &project);
    EXPECT_EQ(log.back(), "target: Destroy(block)");
}

TEST(ElementObserverHandlerTest, SetNotifierMovesAndKeepsTheSameOneAttached)
{
    EventLog log;
    TestElement first("first");
    TestElement second("second");
    RecordingObserver target("target", log);
    ElementObserverHandler handler(target, nullptr);
    EXPECT_EQ(handler.getNotifier(), nullptr);

    handler.setNotifier(&first);
    handler.setNotifier(&first);
    first.notifyContentChanged();
    handler.setNotifier(&second);
    first.notifyContentChanged();
    second.notifyContentChanged();
    handler.setNotifier(nullptr);
    second.notifyContentChanged();

    const EventLog expected = {"target: Change(first, hint 0)", "target: Change(second, hint 0)"};
    EXPECT_EQ(log, expected);
}

TEST(ElementObserverHandlerTest, DestructionDetachesFromTheNotifier)
{
    EventLog log;
    TestElement element("e");
    RecordingObserver target("target", log);
    {
        ElementObserverHandler handler(target, &element);
    }
    element.notifyContentChanged();
    EXPECT_TRUE(log.empty());
}

} // namespace
} // namespace Bench
