/*
 * Drives a timer panel through the event loop and checks when it ticks, when it clears its inputs
 * and how it hands update flags to its views. The test panel and its recording views write into
 * one shared log, so a single comparison covers the order of events across all of them. A hook
 * that runs inside the tick decides, by the tick's number, which flags are raised and whether the
 * tick fails. Most tests wait for a number of ticks and then set Enabled to false, which keeps the
 * log still while it is compared.
 */
#include "Bench/TimerPanelBase.h"
#include "Bench/Testing/TestPanel.h"

#include <Poco/Exception.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using Bench::Testing::RecordingView;
using Log = std::vector<std::string>;

namespace
{

// Ticks come from the event loop: run it until done() or a generous limit.
bool spinUntil(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done())
    {
        // After ten seconds the wait gives up and returns false, so a panel that does not tick
        // fails the test instead of hanging it.
        if (clock.elapsed() > 10000)
            return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Runs the event loop for about that long.
void spinFor(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    spinUntil([&] { return clock.elapsed() >= milliseconds; });
}

class TickingPanel : public Bench::TimerPanelBase
{
public:
    TickingPanel(Log& log, int refreshRate = 1) : TimerPanelBase("ticker", refreshRate), _log(log)
    {
    }

    void processData() override
    {
        ++ticks;
        _log.push_back("tick");
        // Runs before raise and fail are read, so the hook can set both for the tick it is called
        // in.
        if (duringTick)
            duringTick();
        // The flags are raised before the exception, so a failing tick leaves flags behind that no
        // view has seen.
        for (unsigned flags : raise)
            updateViews(flags);
        if (fail)
            throw std::runtime_error("no data");
    }
    void clearInputs() override { _log.push_back("clear"); }
    std::string getType() const override { return "TickingPanel"; }

    using TimerPanelBase::onPropertyChanged;

    const Weft::Core::AbstractProperty& property(const std::string& name) const
    {
        return properties().get(name);
    }

    int ticks = 0;
    // Keeps its content from tick to tick, so a hook that wants flags once must empty it again.
    std::vector<unsigned> raise;
    bool fail = false;
    std::function<void()> duringTick;

private:
    // Just a reference: the log must be declared before the panel and outlive it.
    Log& _log;
};

} // namespace

const Weft::Core::ValueProperty<int>& refreshRate(const TickingPanel& panel)
{
    // Casting to a reference throws std::bad_cast if the property has another type, so a wrong
    // type cannot go unnoticed.
    return dynamic_cast<const Weft::Core::ValueProperty<int>&>(panel.property("RefreshRate"));
}

const Weft::Core::ValueProperty<bool>& enabled(const TickingPanel& panel)
{
    return dynamic_cast<const Weft::Core::ValueProperty<bool>&>(panel.property("Enabled"));
}

TEST(TimerPanelBaseTest, ATickUpdatesEachViewOnceWithTheCollectedFlags)
{
    Log log;
    TickingPanel panel(log);
    RecordingView first(&panel, log, "1 ");
    RecordingView second(&panel, log, "2 ");
    // Only the first tick raises flags.
    panel.duringTick = [&] {
        panel.raise = panel.ticks == 1 ? std::vector<unsigned>{2, 8} : std::vector<unsigned>{};
    };
    ASSERT_TRUE(spinUntil([&] { return panel.ticks >= 3; }));
    enabled(panel).set(false);
    // The flags 2 and 8 arrive as one update, 2 | 8 = 10, after the tick that raised them. The
    // first view is served completely before the second, and the two later ticks raise nothing and
    // update nothing.
    EXPECT_EQ(log, (Log{"tick", "1 update 10", "1 resize", "1 properties", "1 view", "2 update 10",
                        "2 resize", "2 properties", "2 view", "tick", "tick"}));

    // Outside a tick, updates reach the views at once.
    log.clear();
    panel.updateViews(4);
    EXPECT_EQ(log, (Log{"1 update 4", "1 view", "2 update 4", "2 view"}));
}

TEST(TimerPanelBaseTest, AFailingTickKeepsItsFlagsForTheNext)
{
    Log log;
    TickingPanel panel(log);
    RecordingView view(&panel, log);
    panel.duringTick = [&]
    {
        // The first tick raises 2 and throws, the second raises 8 and succeeds. The view sees
        // nothing after the first and a single update 10 after the second.
        panel.fail = panel.ticks == 1;
        panel.raise = {panel.ticks == 1 ? 2u : panel.ticks == 2 ? 8u : 0u};
    };
    ASSERT_TRUE(spinUntil([&] { return panel.ticks >= 2; }));
    enabled(panel).set(false);
    EXPECT_EQ(log, (Log{"tick", "tick", "update 10", "resize", "properties", "view"}));
}

TEST(TimerPanelBaseTest, EnabledStopsTheTicksAndRestartsThemOnCleanInputs)
{
    Log log;
    TickingPanel panel(log);
    ASSERT_TRUE(spinUntil([&] { return panel.ticks >= 1; }));
    enabled(panel).set(false);
    const int stoppedAt = panel.ticks;
    // With a refresh rate of 1 this leaves ample time for ticks that should no longer come.
    spinFor(50);
    EXPECT_EQ(panel.ticks, stoppedAt);

    log.clear();
    enabled(panel).set(true);
    ASSERT_TRUE(spinUntil([&] { return panel.ticks > stoppedAt; }));
    enabled(panel).set(false);
    ASSERT_GE(log.size(), 2u);
    // The inputs are cleared before the first new tick, so that tick does not work on data from
    // before the stop.
    EXPECT_EQ(log[0], "clear");
    EXPECT_EQ(log[1], "tick");
}

TEST(TimerPanelBaseTest, RefreshRateBelowOneIsRefused)
{
    Log log;
    for (int rate : {0, -5})
    {
        try
        {
            TickingPanel panel(log, rate);
            FAIL() << rate << " was accepted";
        }
        catch (const Poco::RangeException& e)
        {
            EXPECT_EQ(e.message(),
                      std::to_string(rate) + " does not fit in [1;2147483647], (step : 0)");
        }
    }

    TickingPanel panel(log, 1000);
    EXPECT_EQ(refreshRate(panel).get(), 1000);
    // A refused value must leave the old one in place, as the next line checks.
    EXPECT_THROW(refreshRate(panel).set(0), Poco::RangeException);
    EXPECT_EQ(refreshRate(panel).get(), 1000);
    // A faster rate takes effect on the running timer.
    refreshRate(panel).set(1);
    EXPECT_TRUE(spinUntil([&] { return panel.ticks >= 2; }));
}

TEST(TimerPanelBaseTest, APropertyChangeClearsTheInputsOnlyOutsideATick)
{
    Log log;
    TickingPanel panel(log);
    RecordingView view(&panel, log);
    // Outside a tick the inputs are cleared first and the views are updated at once with flag 2.
    panel.onPropertyChanged();
    EXPECT_EQ(log, (Log{"clear", "update 2", "properties", "view"}));

    log.clear();
    panel.duringTick = [&]
    {
        // Within a tick the same call must not clear the inputs being processed; its flag 2 goes
        // out with the tick's update.
        if (panel.ticks == 1)
            panel.onPropertyChanged();
    };
    ASSERT_TRUE(spinUntil([&] { return panel.ticks >= 1; }));
    enabled(panel).set(false);
    EXPECT_EQ(log, (Log{"tick", "update 2", "properties", "view"}));
}

TEST(TimerPanelBaseTest, AnUpdateDisablerCollectsTheFlagsForTheNextTick)
{
    Log log;
    // The long interval keeps ticks away while the flags are being collected.
    TickingPanel panel(log, 100000);
    RecordingView view(&panel, log);
    {
        // Leaving this scope sends nothing by itself, so the log is still empty afterwards and the
        // flags wait for a tick.
        Bench::TimerPanelBase::ScopedUpdateDisabler disabler(panel);
        panel.updateViews(2);
        panel.updateViews(0x20);
    }
    EXPECT_TRUE(log.empty());
    refreshRate(panel).set(1);
    ASSERT_TRUE(spinUntil([&] { return panel.ticks >= 1; }));
    enabled(panel).set(false);
    // Both flags arrive together: 0x20 is 32, and 2 | 32 = 34.
    EXPECT_EQ(log, (Log{"tick", "update 34", "properties", "style", "view"}));
}
