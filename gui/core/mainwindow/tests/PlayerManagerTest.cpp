// The player manager: requests without a window, the order and timing of
// queued requests, requests for slides that are not there, closing with and
// without scripts, the message box and file dialogs, the command line, and
// which manager and window are current.
#include "Bench/PlayerManager.h"
#include "Bench/SlideViewerDialog.h"
#include "Bench/Testing/AnsweringPresenter.h"
#include "Bench/Testing/QtPrinters.h"
#include "Bench/Testing/WarningCapture.h"
#include "PlayerTestProject.h"

#include <Poco/Exception.h>
#include <QLabel>
#include <QStatusBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Bench
{
namespace
{

using Testing::AnsweringPresenter;

class PlayerManagerTest : public ::testing::Test
{
protected:
    PlayerManagerTest() { project->setProperty("StatusBar", "1"); }

    std::string lastError() const { return project.listener.lastError(); }

    QLabel* statusLabel(SlideViewerDialog& window) const
    {
        for (QLabel* label : window.findChild<QStatusBar*>("statusBar")->findChildren<QLabel*>())
            if (!label->text().startsWith("Slide "))
                return label;
        return nullptr;
    }

    Testing::PlayerTestProject project{"PlayerManagerTest"};
};

TEST_F(PlayerManagerTest, EveryRequestWithoutAWindowIsRefused)
{
    QWidget parent;
    PlayerManager player(&parent);
    SlideElement* slide = project.slide(0);
    const std::vector<std::pair<const char*, std::function<void()>>> requests = {
        {"getCurrentSlide", [&] { player.getCurrentSlide(); }},
        {"getParentSlide", [&] { player.getParentSlide(); }},
        {"gotoSlide(slide)", [&] { player.gotoSlide(slide); }},
        {"gotoSlide(name)", [&] { player.gotoSlide("s0"); }},
        {"gotoSlideIndex", [&] { player.gotoSlideIndex(0); }},
        {"gotoNextSlide", [&] { player.gotoNextSlide(); }},
        {"gotoPreviousSlide", [&] { player.gotoPreviousSlide(); }},
        {"openSlide(slide)", [&] { player.openSlide(slide); }},
        {"openSlide(name)", [&] { player.openSlide("s0", true); }},
        {"openSlideIndex", [&] { player.openSlideIndex(0); }},
        {"setStatusMessage", [&] { player.setStatusMessage("m"); }},
        {"setStatusMessage(duration)", [&] { player.setStatusMessage("m", 1); }},
        {"clearStatusMessage", [&] { player.clearStatusMessage(); }},
        {"setProgressBarEnabled", [&] { player.setProgressBarEnabled(true); }},
        {"setProgressBarProgress", [&] { player.setProgressBarProgress(1); }},
        {"setProgressBarRange", [&] { player.setProgressBarRange(0, 1); }},
        {"showHelp", [&] { player.showHelp(); }},
        {"hideHelp", [&] { player.hideHelp(); }},
        {"showHelpSlide", [&] { player.showHelpSlide(0); }},
        {"showHelpAnchor", [&] { player.showHelpAnchor("a"); }},
        {"close", [&] { player.close(); }},
        {"runStartingScript", [&] { player.runStartingScript(); }},
        {"runEndingScript", [&] { player.runEndingScript(); }},
    };
    for (const auto& request : requests)
    {
        try
        {
            request.second();
            ADD_FAILURE() << request.first << " went through";
        }
        catch (const Poco::NotFoundException& e)
        {
            EXPECT_EQ(e.message(), "Unexisting player dialog") << request.first;
        }
    }

    // The dialogs need no window: their parent is the manager's.
    QTemporaryDir folder;
    const QString path = folder.filePath("run.csv");
    AnsweringPresenter presenter;
    presenter.answerFile(path);
    EXPECT_EQ(player.showOpenFileDialog("Open", folder.path()), path);
    ASSERT_EQ(presenter.presented().size(), 1u);
    EXPECT_EQ(presenter.presented()[0].parent, &parent);
    EXPECT_FALSE(player.isRunningFromBuilder());
}

TEST_F(PlayerManagerTest, QueuedRequestsRunInOrderOnceTheEventLoopRuns)
{
    SlideViewerDialog window;
    PlayerManager player(&window);
    window.show();
    ASSERT_TRUE(window.setSlide(project.slide(0))) << lastError();

    player.gotoNextSlide();
    player.setStatusMessage("moved");
    EXPECT_EQ(window.currentSlide(), project.slide(0));
    EXPECT_FALSE(statusLabel(window)->isVisible());
    player.refresh();
    EXPECT_EQ(window.currentSlide(), project.slide(1));
    EXPECT_TRUE(statusLabel(window)->isVisible());
    EXPECT_EQ(statusLabel(window)->text(), "moved");

    // From s0, s2 then back one is s1; the other way round it would be s2.
    ASSERT_TRUE(window.setSlide(project.slide(0)));
    player.gotoSlideIndex(2);
    player.gotoPreviousSlide();
    player.refresh();
    EXPECT_EQ(window.currentSlide(), project.slide(1));
    player.gotoSlide(project.slide(2));
    player.gotoSlide("s0");
    player.refresh();
    EXPECT_EQ(player.getCurrentSlide(), project.slide(0));
    EXPECT_EQ(player.getParentSlide(), nullptr);
    EXPECT_TRUE(project.listener.errors.empty()) << lastError();
}

TEST_F(PlayerManagerTest, RequestsForMissingSlidesAreLoggedAndChangeNothing)
{
    SlideViewerDialog window;
    PlayerManager player(&window);
    ASSERT_TRUE(window.setSlide(project.slide(1))) << lastError();
    SlideElement* removed = project.slide(2);
    player.gotoSlide(removed);
    project->removeSlide(removed);
    Testing::WarningCapture warnings;
    player.gotoSlide("nowhere");
    player.gotoSlideIndex(9);
    player.refresh();
    EXPECT_EQ(window.currentSlide(), project.slide(1));
    ASSERT_EQ(warnings.texts.size(), 3u);
    EXPECT_NE(warnings.texts[0].find("no longer in the project"), std::string::npos)
        << warnings.texts[0];
    EXPECT_NE(warnings.texts[1].find("nowhere"), std::string::npos) << warnings.texts[1];
    EXPECT_NE(warnings.texts[2].find("#9"), std::string::npos) << warnings.texts[2];
}

TEST_F(PlayerManagerTest, CloseRunsTheEndingScriptsUnlessTold)
{
    struct Case
    {
        bool runScripts;
        QStringList logged;
    };
    const Case cases[] = {
        {false, {}},
        {true, {"s0 ending", "project ending"}},
    };
    for (const Case& c : cases)
    {
        project.logEveryScript();
        SlideViewerDialog window;
        PlayerManager player(&window);
        ASSERT_TRUE(project.showStarted(window, 0)) << lastError();
        player.close(c.runScripts);
        EXPECT_TRUE(window.isVisible());
        player.refresh();
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(project.takeLog(), c.logged) << c.runScripts;
    }
}

TEST_F(PlayerManagerTest, ShowMessageAnswersWithTheTextOfThePressedButton)
{
    struct Case
    {
        QString icon;
        QString buttons;
        QString press; // none: the box is closed without a button
        QMessageBox::Icon shown;
        QStringList shownButtons;
        QString answer;
    };
    const Case cases[] = {
        {"question", "Yes;No", "No", QMessageBox::Question, {"Yes", "No"}, "No"},
        {"", "a;;b", "b", QMessageBox::NoIcon, {"a", "", "b"}, "b"},
        {"warning", "ok", "ok", QMessageBox::Warning, {"ok"}, "ok"},
        {"Question", "ok", QString(), QMessageBox::NoIcon, {"ok"}, ""},
        {"/no/such/image.png", "x;y", QString(), QMessageBox::NoIcon, {"x", "y"}, ""},
    };
    SlideViewerDialog window;
    PlayerManager player(&window);
    for (const Case& c : cases)
    {
        AnsweringPresenter presenter;
        if (!c.press.isNull())
            presenter.answerButtonText(c.press);
        EXPECT_EQ(player.showMessage("Title", "Text", c.icon, c.buttons), c.answer)
            << c.icon.toStdString();
        ASSERT_EQ(presenter.presented().size(), 1u);
        const Testing::PresentedDialog& box = presenter.presented()[0];
        EXPECT_EQ(box.title, "Title");
        EXPECT_EQ(box.text, "Text");
        EXPECT_EQ(box.icon, c.shown) << c.icon.toStdString();
        EXPECT_EQ(box.buttons, c.shownButtons) << c.icon.toStdString();
        EXPECT_EQ(box.parent, &window);
    }
}

TEST_F(PlayerManagerTest, CommandLineIsWhatFollowsTheSeparator)
{
    const std::vector<std::pair<QStringList, QStringList>> cases = {
        {{"player", "demo.flow", "--", "a", "b"}, {"a", "b"}},
        {{"player", "demo.flow", "--"}, {}},
        {{"player", "demo.flow", "--slide", "2"}, {}},
        {{"player", "--", "--slide", "-- x"}, {"--slide", "-- x"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlayerManager::getCommandLine(c.first), c.second)
            << c.first.join(' ').toStdString();
    // The test program was given no separator.
    QWidget parent;
    EXPECT_EQ(PlayerManager(&parent).getCommandLine(), QStringList());
}

TEST_F(PlayerManagerTest, InstanceAndWindowFollowTheLatestAndComeBack)
{
    SlideViewerDialog window;
    SlideViewerDialog other;
    ASSERT_TRUE(window.setSlide(project.slide(0))) << lastError();
    ASSERT_TRUE(other.setSlide(project.slide(1))) << lastError();
    PlayerManager first(&window);
    EXPECT_EQ(&PlayerManager::instance(), &first);
    {
        ScopedPlayerDialog scope(&other);
        EXPECT_EQ(first.getCurrentSlide(), project.slide(1));
        {
            // A copy going leaves the instance in place.
            PlayerManager copy(first);
        }
        EXPECT_EQ(&PlayerManager::instance(), &first);
    }
    EXPECT_EQ(first.getCurrentSlide(), project.slide(0));
    {
        QWidget parent;
        PlayerManager second(&parent);
        EXPECT_EQ(&PlayerManager::instance(), &second);
    }
    EXPECT_THROW(PlayerManager::instance(), Poco::NullPointerException);
    first.setPlayerDialog(&other);
    EXPECT_EQ(first.getCurrentSlide(), project.slide(1));
}

} // namespace
} // namespace Bench
