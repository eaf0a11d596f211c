// The asynchronous property updater with the real block plug-in: FilterLatched's
// "Open" command (asynchronous by its help) waits on a latch the test holds, so
// a change lasts exactly as long as the test wants. Hooks are recorded by a
// small subclass; the input blocker, busy window and box are tested with the
// pop-up updater.
#include "Weft/Core/FilterManager.h"

#include "Bench/AsyncPropertyUpdater.h"
#include "Bench/ElementEvents.h"
#include "Bench/ElementObserver.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/PropertyElement.h"
#include "Bench/PropertySetters.h"
#include "Bench/Testing/CommandLatch.h"
#include "Bench/Testing/PinTestProject.h"
#include "Bench/UndoEngine.h"

#include <Poco/Exception.h>
#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <QUndoStack>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Bench
{
namespace
{

using Log = std::vector<std::string>;

// The parent's name in front, as in "b.Open", tells the blocks apart when several write to one
// log.
std::string nameOf(const PropertyElement& property)
{
    return (property.getParent()->getElementName() + "." + property.getElementName()).toStdString();
}

bool onGuiThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// "start b.Open", "watchdog b.Open T|X", "stop b.Open", "error b.Open: text";
// a hook off the GUI thread is logged as "off the GUI thread".
class RecordingUpdater : public AsyncPropertyUpdater
{
public:
    RecordingUpdater() : AsyncPropertyUpdater(nullptr) {}

    Log log;
    std::function<void()> whenStarted;
    // Runs inside the watchdog hook, after its entry is written, so a test can react while the
    // change is still waiting. When empty it is skipped.
    std::function<void()> whenWatched;

protected:
    void onStartAsyncUpdate(PropertyElement& property) override
    {
        write("start " + nameOf(property));
        if (whenStarted)
            whenStarted();
    }
    void onStopAsyncUpdate(PropertyElement& property) override
    {
        write("stop " + nameOf(property));
    }
    void onUpdateWatchdog(PropertyElement& property, const QString& title,
                          const QString& text) override
    {
        write("watchdog " + nameOf(property) + " " + (title + "|" + text).toStdString());
        if (whenWatched)
            whenWatched();
    }
    void onUpdateError(PropertyElement& property, const QString& message) override
    {
        write("error " + nameOf(property) + ": " + message.toStdString());
    }

private:
    void write(const std::string& entry)
    {
        // The whole entry is replaced, so a hook on the wrong thread spoils the comparison with
        // the expected log.
        log.push_back(onGuiThread() ? entry : "off the GUI thread");
    }
};

// "b.Gain was 1" for each property event, with the thread it came on.
class PropertyEvents : public ElementObserver
{
public:
    explicit PropertyEvents(ElementBase* element) : _element(element)
    {
        // Attached until the destructor detaches it, so the element must outlive this object.
        _element->attachObserver(this);
    }
    ~PropertyEvents() override { _element->detachObserver(this); }

    void elementEvent(const ElementEvent& event) override
    {
        // The type is checked before the first cast, and the hint before the second one below,
        // which relies on a property change being a PropertyElementEvent.
        if (event.type() != ChangeEventType ||
            static_cast<const ChangeElementEvent&>(event).hint() != PropertyChangeHint)
            return;
        const auto& change = static_cast<const PropertyElementEvent&>(event);
        // The entry holds the old value, not the new one: setting "Gain" from 1 to 7 logs "p.Gain
        // was 1".
        std::string entry = nameOf(*change.getElement()) + " was " + change.previousValue();
        if (change.getException())
            entry += " (failed)";
        log.push_back(onGuiThread() ? entry : entry + " off the GUI thread");
    }

    Log log;

private:
    ElementBase* _element;
};

// Two blocks share one flow: "b" has the command that waits on the latch, "p" has the plain
// property "Gain".
class AsyncPropertyUpdaterTest : public ::testing::Test
{
protected:
    AsyncPropertyUpdaterTest()
        : latched(engine.add(engine.flow(), "b", "FilterLatched")),
          pins(engine.add(engine.flow(), "p", "FilterPinList"))
    {
    }

    void open(ElementBase* block, AsyncPropertyUpdater::Options options = {})
    {
        updater.update(block, CommandPropertySetter(block->getProperty("Open")), options);
    }
    // Reads the count that the block raises with each run of "Open", failed runs included.
    static int opened(ElementBase* block) { return std::stoi(block->getPropertyValue("Opened")); }

    // With 0 the property's help decides, with 1 every property of a block goes to the worker, and
    // the other values tried here, 2 and -1, keep the change synchronous.
    static AsyncPropertyUpdater::Options mode(int value)
    {
        AsyncPropertyUpdater::Options options;
        options.mode = value;
        return options;
    }

    // Members are initialised in the order of declaration, and the constructor adds the blocks
    // through engine, so it has to come before their pointers. The updater comes last and is
    // destroyed first, while the project still exists.
    Testing::PinTestProject engine{"AsyncPropertyUpdaterTest"};
    Testing::CommandLatch latch{Testing::PinTestProject::pluginPath("1.0.0").toStdString()};
    FilterElement* latched;
    FilterElement* pins;
    RecordingUpdater updater;
};

// A start and a stop entry show that the worker path was taken; the synchronous path calls no hook
// and leaves the log empty. The change itself must take effect either way.
TEST_F(AsyncPropertyUpdaterTest, ModeDecidesWhetherTheWorkerRuns)
{
    struct Case
    {
        const char* what;
        int mode;
        ElementBase* element;
        const char* property;
        bool asynchronous;
    };
    const Case cases[] = {
        {"help marks it asynchronous", 0, latched, "Open", true},
        {"help does not", 0, latched, "Failure", false},
        {"every property of a block", 1, latched, "Failure", true},
        {"not a block", 1, engine.project(), "Author", false},
        {"never", 2, latched, "Open", false},
        {"never, any other value", -1, latched, "Open", false},
    };
    int count = 0;
    for (const Case& c : cases)
    {
        updater.log.clear();
        PropertyElement& property = c.element->getProperty(c.property);
        // The counter makes a text no earlier case has used. An unchanged text would be skipped by
        // update, and the log would stay empty for the wrong reason.
        const std::string text = "changed" + std::to_string(++count);
        if (std::string(c.property) == "Open")
        {
            const int before = opened(c.element);
            updater.update(c.element, CommandPropertySetter(property), mode(c.mode));
            EXPECT_EQ(opened(c.element), before + 1) << c.what;
        }
        else
        {
            updater.update(c.element, AnyPropertySetter(property, text), mode(c.mode));
            EXPECT_EQ(property.get(), text) << c.what;
            // A text in "Failure" makes "Open" fail, so it is emptied before a later case runs the
            // command. The direct set bypasses the updater and its log.
            property.set("");
        }
        const Log expected =
            c.asynchronous ? Log{"start " + nameOf(property), "stop " + nameOf(property)} : Log{};
        EXPECT_EQ(updater.log, expected) << c.what;
    }
}

TEST_F(AsyncPropertyUpdaterTest, ACommandRunsOncePerUpdate)
{
    for (int i = 0; i < 3; ++i)
        open(latched);
    EXPECT_EQ(opened(latched), 3);
    // A command is always set and never saved.
    CommandPropertySetter setter(latched->getProperty("Open"));
    EXPECT_TRUE(setter.shouldSet());
    EXPECT_FALSE(setter.shouldSerialize());
    EXPECT_TRUE(AnyPropertySetter(pins->getProperty("Gain"), "2").shouldSerialize());
}

TEST_F(AsyncPropertyUpdaterTest, GuiThreadKeepsHandlingEventsAndTheWatchdogFiresOnceWhenLate)
{
    updater.setWatchdogTimeout(20);
    int ticks = 0;
    bool ticksOffTheGuiThread = false;
    bool watched = false;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout,
                     [&]
                     {
                         ++ticks;
                         ticksOffTheGuiThread |= !onGuiThread();
                         // Only a GUI thread that goes on handling events ends the change.
                         if (watched && ticks >= 3)
                             latch.open();
                     });
    ticker.start();
    updater.whenWatched = [&] { watched = true; };
    // Closed before the command starts, which then waits until the ticker opens the latch. If the
    // watchdog or the timer events failed to come, the test would hang here instead of passing.
    latch.close();

    AsyncPropertyUpdater::Options options;
    options.title = "Opening";
    options.text = "Opening the device";
    open(latched, options);

    // The whole log is compared, so a second watchdog entry, or one after the stop, would fail as
    // well.
    EXPECT_EQ(updater.log,
              (Log{"start b.Open", "watchdog b.Open Opening|Opening the device", "stop b.Open"}));
    EXPECT_GE(ticks, 3);
    EXPECT_FALSE(ticksOffTheGuiThread);
    EXPECT_EQ(opened(latched), 1);

    // Well within the watchdog time: no watchdog.
    updater.log.clear();
    updater.setWatchdogTimeout(60000);
    open(latched);
    EXPECT_EQ(updater.log, (Log{"start b.Open", "stop b.Open"}));
}

TEST_F(AsyncPropertyUpdaterTest, AnUnchangedTextDoesNothingUnlessForced)
{
    // Attached to the project, yet it hears of property changes in the blocks below it, as the
    // "p.Gain" entry in the next test shows.
    PropertyEvents events(engine.project());
    PropertyElement& gain = pins->getProperty("Gain");
    const std::string current = gain.get();
    AnyPropertySetter setter(gain, current);
    EXPECT_FALSE(setter.shouldSet());
    updater.update(pins, setter);
    EXPECT_TRUE(updater.log.empty());
    EXPECT_TRUE(events.log.empty());

    AsyncPropertyUpdater::Options forced;
    // force overrides shouldSet: the worker runs and both hooks are called, but the text stays the
    // same, so no property event follows.
    forced.force = true;
    updater.update(pins, setter, forced);
    EXPECT_EQ(updater.log, (Log{"start p.Gain", "stop p.Gain"}));
    EXPECT_TRUE(events.log.empty());
    EXPECT_EQ(gain.get(), current);
}

TEST_F(AsyncPropertyUpdaterTest, ObserversAndTheUndoEngineSeeTheChangeOnTheGuiThread)
{
    QUndoStack stack;
    UndoEngine undo(engine.project(), stack);
    PropertyEvents events(engine.project());
    PropertyElement& gain = pins->getProperty("Gain");
    const std::string text = "7";
    updater.update(pins, AnyPropertySetter(gain, text));

    EXPECT_EQ(updater.log, (Log{"start p.Gain", "stop p.Gain"}));
    EXPECT_EQ(events.log, Log{"p.Gain was 1"});
    EXPECT_EQ(gain.get(), "7");
    // The worker writes the text and the GUI thread announces it, yet only one undo step may
    // result. An ASSERT, because the undo below needs that step.
    ASSERT_EQ(stack.count(), 1);
    stack.undo();
    EXPECT_EQ(gain.get(), "1");

    // A refused text: rethrown, the element keeps the engine's text, nothing announced.
    events.log.clear();
    // Not a number, so "Gain" refuses it and must keep the 1 that the undo has just restored.
    const std::string refused = "many";
    EXPECT_THROW(updater.update(pins, AnyPropertySetter(gain, refused)), Poco::Exception);
    EXPECT_EQ(gain.get(), "1");
    EXPECT_TRUE(events.log.empty());
}

TEST_F(AsyncPropertyUpdaterTest, ATypedValueIsWrittenOnTheWorkerAndAnnouncedOnTheGuiThread)
{
    using Setter = ValuePropertySetter<Weft::Core::ValueProperty<int>>;
    PropertyEvents events(engine.project());
    PropertyElement& opened = latched->getProperty("Opened");
    const int same = 0, wanted = 5;
    // This setter compares ints instead of texts: "Opened" starts at 0, so 0 is no change and 5 is
    // one.
    EXPECT_FALSE(Setter(opened, same).shouldSet());
    EXPECT_TRUE(Setter(opened, wanted).shouldSet());

    AsyncPropertyUpdater::Options asynchronous;
    asynchronous.mode = 1;
    updater.update(latched, Setter(opened, wanted), asynchronous);
    EXPECT_EQ(updater.log, (Log{"start b.Opened", "stop b.Opened"}));
    EXPECT_EQ(events.log, Log{"b.Opened was 0"});
    EXPECT_EQ(opened.get(), "5");

    // Unchanged: nothing runs, nothing is announced.
    updater.log.clear();
    events.log.clear();
    updater.update(latched, Setter(opened, wanted), asynchronous);
    EXPECT_TRUE(updater.log.empty());
    EXPECT_TRUE(events.log.empty());

    // A disabled block gives no typed value to compare with, so shouldSet throws instead of
    // answering.
    latched->disable();
    try
    {
        Setter(opened, wanted).shouldSet();
        ADD_FAILURE() << "no refusal";
    }
    catch (const Poco::IllegalStateException& e)
    {
        EXPECT_EQ("Cannot get property 'Opened' (not enabled)", e.message());
    }
}

TEST_F(AsyncPropertyUpdaterTest, FailuresOnTheWorkerReachTheCallerAfterTheStopHook)
{
    // Each "Open" below fails with this text until it is emptied at the end of the test.
    latched->setProperty("Failure", "device busy");
    try
    {
        open(latched);
        ADD_FAILURE() << "no exception";
    }
    catch (const Poco::IOException& e)
    {
        // Written to the same list as the hooks, so that the comparison also checks the order: the
        // exception arrives after the stop entry.
        updater.log.push_back("caught " + e.message());
    }
    EXPECT_EQ(updater.log, (Log{"start b.Open", "stop b.Open", "caught device busy"}));

    // With an error text: false, the text, no error hook.
    updater.log.clear();
    QString error;
    EXPECT_FALSE(
        updater.update(latched, CommandPropertySetter(latched->getProperty("Open")), error));
    // The error text has the exception's name in front, whereas message() above gave the bare
    // "device busy".
    EXPECT_EQ(error, "I/O error: device busy");
    EXPECT_EQ(updater.log, (Log{"start b.Open", "stop b.Open"}));

    // Safely: false, and the error hook gets the text.
    updater.log.clear();
    EXPECT_FALSE(updater.safeUpdate(latched, CommandPropertySetter(latched->getProperty("Open"))));
    EXPECT_EQ(updater.log,
              (Log{"start b.Open", "stop b.Open", "error b.Open: I/O error: device busy"}));

    // The same through the synchronous path.
    updater.log.clear();
    EXPECT_FALSE(updater.update(latched, CommandPropertySetter(latched->getProperty("Open")), error,
                                mode(2)));
    EXPECT_EQ(error, "I/O error: device busy");
    EXPECT_TRUE(updater.log.empty());
    // Four runs so far: one that threw, one with an error text, one through safeUpdate and one
    // synchronous. A failing command counts too.
    EXPECT_EQ(opened(latched), 4);

    // No error: true.
    latched->setProperty("Failure", "");
    EXPECT_TRUE(updater.safeUpdate(latched, CommandPropertySetter(latched->getProperty("Open"))));
}

// Nests two updates: while the first waits, its event handling starts the second, which has to
// finish before the first can return. Hence the log order b starts, c starts, c stops, b stops.
TEST_F(AsyncPropertyUpdaterTest, AnUpdateStartedWhileAnotherWaitsDoesNotEndIt)
{
    FilterElement* second = engine.add(engine.flow(), "c", "FilterLatched");
    // Only the first block fails, so an error handed to the wrong update would show: the outer one
    // must throw, and the inner one must get as far as secondDone.
    latched->setProperty("Failure", "first failed");
    latch.close();

    bool secondDone = false;
    int secondOpened = -1;
    QTimer opener;
    opener.setSingleShot(true);
    QObject::connect(&opener, &QTimer::timeout, [&] { latch.open(); });
    // Fires only once events are handled, which here happens inside the wait of open(latched)
    // below.
    QTimer::singleShot(0,
                       [&]
                       {
                           // The first change waits on the latch; this one waits behind it.
                           opener.start(0);
                           // The opener has to be started before this call, which returns only
                           // after the latch has opened. Its timeout is handled during the nested
                           // wait and frees both changes.
                           open(second);
                           secondDone = true;
                           secondOpened = opened(second);
                       });

    EXPECT_THROW(
        {
            try
            {
                open(latched);
            }
            catch (const Poco::IOException& e)
            {
                EXPECT_EQ(e.message(), "first failed");
                // Rethrown after the message is checked, so that EXPECT_THROW still sees the
                // exception and its type.
                throw;
            }
        },
        Poco::IOException);
    EXPECT_TRUE(secondDone);
    EXPECT_EQ(secondOpened, 1);
    EXPECT_EQ(opened(latched), 1);
    EXPECT_EQ(updater.log, (Log{"start b.Open", "start c.Open", "stop c.Open", "stop b.Open"}));
    EXPECT_FALSE(updater.isUpdating());
}

} // namespace
} // namespace Bench
