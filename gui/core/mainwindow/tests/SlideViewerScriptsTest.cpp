// The slide show window's scripts, run by the real Lua engine: when the
// project's and the slides' scripts run, what a failing script stops, nested
// windows, and a slide that goes while it is shown.
#include "Bench/PlayerManager.h"
#include "Bench/SlideViewerDialog.h"
#include "PlayerTestProject.h"

#include <QLabel>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace Bench
{
namespace
{

// Lets a viewer run the scripts of a test project and reads back, from the project's log and its
// listener's errors, which of them ran and in what order. takeLog() hands over the entries and
// empties the log, so each check sees only what ran since the one before. Leaving a slide runs its
// ending script and then the next slide's starting script within the call, while the ready script
// waits for the event loop and a visible window. A script that fails stops the steps that would
// follow it.
class SlideViewerScriptsTest : public ::testing::Test
{
protected:
    SlideViewerScriptsTest() { project.logEveryScript(); }

    std::string lastError() const { return project.listener.lastError(); }

    Testing::PlayerTestProject project{"SlideViewerScriptsTest"};
};

TEST_F(SlideViewerScriptsTest, FirstSlideRunsProjectThenSlideStartingThenReadyFromTheEventLoop)
{
    SlideViewerDialog window;
    window.show();
    ASSERT_TRUE(window.setSlide(project.slide(0))) << lastError();
    // The project's script belongs to the first slide set in a window; the change to s2 below does
    // not run it again.
    EXPECT_EQ(project.takeLog(), QStringList({"project starting", "s0 starting"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(project.takeLog(), QStringList({"s0 ready"}));

    ASSERT_TRUE(window.setSlide(project.slide(2))) << lastError();
    QCoreApplication::processEvents();
    EXPECT_EQ(project.takeLog(), QStringList({"s0 ending", "s2 starting", "s2 ready"}));
    // The slide shown is no change.
    ASSERT_TRUE(window.setSlide(project.slide(2)));
    QCoreApplication::processEvents();
    EXPECT_TRUE(project.takeLog().isEmpty());
    EXPECT_TRUE(project.listener.errors.empty()) << lastError();
}

TEST_F(SlideViewerScriptsTest, HiddenWindowRunsTheReadyScriptAtItsFirstShow)
{
    SlideViewerDialog window;
    ASSERT_TRUE(window.setSlide(project.slide(1))) << lastError();
    // The event loop runs while the window is hidden, which shows that the ready script waits for
    // the show and not just for the next event.
    QCoreApplication::processEvents();
    EXPECT_EQ(project.takeLog(), QStringList({"project starting", "s1 starting"}));
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(project.takeLog(), QStringList({"s1 ready"}));
    // Showing the window a second time must not repeat the script: it runs once for each time a
    // slide is set.
    window.hide();
    window.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(project.takeLog().isEmpty());
}

TEST_F(SlideViewerScriptsTest, FailingStartingScriptsKeepTheNewSlideAndQueueNoReadyScript)
{
    struct Case
    {
        const char* failing; // "project" or "slide"
        QStringList logged;
    };
    // The project's script comes first, so its failure keeps the slide's from running and nothing
    // is logged. When the slide's script fails, the project's has already left its entry.
    const Case cases[] = {
        {"project", {}},
        {"slide", {"project starting"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.failing);
        // Puts the logging scripts back, replacing the one that the case before made fail.
        project.logEveryScript();
        if (std::string(c.failing) == "project")
            project.failScript(*project, "Starting Script");
        else
            project.failScript(*project.slide(0), "Starting Script");
        SlideViewerDialog window;
        window.show();
        EXPECT_FALSE(window.setSlide(project.slide(0)));
        // The slide is switched before the starting scripts run, so a false result does not mean
        // that the old slide is still shown.
        EXPECT_EQ(window.currentSlide(), project.slide(0));
        // Gives a ready script that was queued by mistake the chance to run and show up in the
        // log.
        QCoreApplication::processEvents();
        EXPECT_EQ(project.takeLog(), c.logged);
        EXPECT_FALSE(project.listener.errors.empty());
        // With scripts off, the end of this window cannot add ending scripts to the log that the
        // next case reads.
        window.setScriptEnabled(false);
    }
}

TEST_F(SlideViewerScriptsTest, FailingEndingScriptKeepsTheSlideAndTheCounter)
{
    project->setProperty("StatusBar", "1");
    SlideViewerDialog window;
    ASSERT_TRUE(window.setSlide(project.slide(0))) << lastError();
    project.takeLog();
    // Replaced only after the slide has started, so the failure can come from nothing but the
    // attempt to leave it.
    project.failScript(*project.slide(0), "Ending Script");

    window.gotoNextSlide();
    EXPECT_EQ(window.currentSlide(), project.slide(0));
    EXPECT_FALSE(window.setSlide(project.slide(2)));
    EXPECT_EQ(window.currentSlide(), project.slide(0));
    auto* bar = window.findChild<QStatusBar*>("statusBar");
    ASSERT_NE(bar, nullptr);
    QStringList texts;
    for (QLabel* label : bar->findChildren<QLabel*>())
        texts << label->text();
    // The counter may move only once the ending script has succeeded, so it still names index 0 as
    // slide 1.
    EXPECT_TRUE(texts.contains("Slide 1 of 3")) << texts.join('|').toStdString();
    EXPECT_TRUE(project.takeLog().isEmpty());
    // There were two attempts to leave the slide, and the ending script runs again at each of
    // them.
    ASSERT_EQ(project.listener.errors.size(), 2u);
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix.
    EXPECT_EQ(project.listener.errors[0].rfind("Slide s0 ending script: ", 0), 0u)
        << project.listener.errors[0];
}

TEST_F(SlideViewerScriptsTest, NextOnTheLastAndPreviousOnTheFirstRunNothing)
{
    SlideViewerDialog window;
    ASSERT_TRUE(project.showStarted(window, 0)) << lastError();
    window.gotoPreviousSlide();
    EXPECT_EQ(window.currentSlide(), project.slide(0));
    ASSERT_TRUE(window.setSlideIndex(2)) << lastError();
    QCoreApplication::processEvents();
    project.takeLog();
    window.gotoNextSlide();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.currentSlide(), project.slide(2));
    // Not even the ending script runs: the window finds that there is no next slide before it
    // starts to leave this one.
    EXPECT_TRUE(project.takeLog().isEmpty());

    window.gotoPreviousSlide();
    QCoreApplication::processEvents();
    EXPECT_EQ(project.takeLog(), QStringList({"s2 ending", "s1 starting", "s1 ready"}));
}

TEST_F(SlideViewerScriptsTest, ClosingRunsTheSlideThenTheProjectEndingScript)
{
    struct Case
    {
        bool slideEndingFails;
        QStringList logged;
    };
    // The slide's ending script runs first, and its failure also skips the project's, so the log
    // stays empty in the second case.
    const Case cases[] = {
        {false, {"s1 ending", "project ending"}},
        {true, {}},
    };
    for (const Case& c : cases)
    {
        project.logEveryScript();
        if (c.slideEndingFails)
            project.failScript(*project.slide(1), "Ending Script");
        SlideViewerDialog window;
        ASSERT_TRUE(project.showStarted(window, 1)) << lastError();
        QSignalSpy closed(&window, &SlideViewerDialog::closed);
        // Script failures never stop a close.
        EXPECT_TRUE(window.close());
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(closed.count(), 1);
        EXPECT_EQ(project.takeLog(), c.logged) << c.slideEndingFails;
    }
}

TEST_F(SlideViewerScriptsTest, NestedFixedSizeWindowHasTheSlideSizeAndRunsSlideScriptsOnly)
{
    // Without a navigation bar the window is exactly as large as the slide; the bar would add its
    // height to the 400.
    project->setProperty("SlideButtons", "0");
    project.slide(1)->setProperty("width", "640");
    project.slide(1)->setProperty("height", "400");
    SlideViewerDialog window;
    PlayerManager player(&window);
    ASSERT_TRUE(project.showStarted(window, 0)) << lastError();

    SlideViewerDialog* nested = nullptr;
    QSize nestedSize, minimum, maximum;
    QStringList seen;
    // openSlide() does not return until the nested window is closed, so the checks are queued
    // beforehand and run in the event loop it starts.
    QTimer::singleShot(0, &window,
                       [&]
                       {
                           nested = window.findChild<SlideViewerDialog*>();
                           ASSERT_NE(nested, nullptr);
                           // Scripts of the nested window talk to it.
                           EXPECT_EQ(player.getCurrentSlide(), project.slide(1));
                           EXPECT_EQ(player.getParentSlide(), project.slide(0));
                           EXPECT_TRUE(QTest::qWaitFor(
                               [&]
                               {
                                   // Each poll empties the log, so the entries are added up;
                                   // otherwise s1 starting could be lost before s1 ready arrives.
                                   seen += project.takeLog();
                                   return seen.contains("s1 ready");
                               }));
                           // Copied while the nested window exists. Once openSlide() has returned
                           // it is gone, and its pointer may only be compared with null.
                           nestedSize = nested->size();
                           minimum = nested->minimumSize();
                           maximum = nested->maximumSize();
                           // The player acts on the innermost window, so this closes the nested
                           // one and lets openSlide() return, while the outer window keeps showing
                           // slide 0.
                           player.close();
                       });
    window.openSlide(project.slide(1), true);
    EXPECT_NE(nested, nullptr);
    EXPECT_EQ(nestedSize, QSize(640, 400));
    // Equal minimum and maximum sizes are what makes a Qt window fixed in size.
    EXPECT_EQ(minimum, QSize(640, 400));
    EXPECT_EQ(maximum, QSize(640, 400));
    // There is no entry from the project's scripts here or in the log after closing: those belong
    // to the outer window.
    EXPECT_EQ(seen, QStringList({"s1 starting", "s1 ready"}));
    EXPECT_EQ(project.takeLog(), QStringList({"s1 ending"}));
    EXPECT_EQ(window.currentSlide(), project.slide(0));
    EXPECT_EQ(player.getCurrentSlide(), project.slide(0));
    EXPECT_EQ(window.findChild<SlideViewerDialog*>(), nullptr);
    EXPECT_TRUE(project.listener.errors.empty()) << lastError();
}

TEST_F(SlideViewerScriptsTest, RemovingTheShownSlideClosesTheWindowWithoutScripts)
{
    SlideViewerDialog window;
    ASSERT_TRUE(project.showStarted(window, 1)) << lastError();
    QSignalSpy closed(&window, &SlideViewerDialog::closed);
    project->removeSlide(project.slide(1));
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(window.isVisible());
    // A script queued by the removal would run now and show up in the log.
    QCoreApplication::processEvents();
    EXPECT_TRUE(project.takeLog().isEmpty());

    // No script runs in this window any more.
    ASSERT_TRUE(window.setSlide(project.slide(0)));
    window.close();
    EXPECT_TRUE(project.takeLog().isEmpty());
}

} // namespace
} // namespace Bench
