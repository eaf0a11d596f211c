// Work the editor held unsaved when a signal ended it, restored at the next
// start as a user meets it: the project is its own file again with changes
// no file has, so quitting asks, and Save writes them to that file. The
// project lies in a folder with a blank, as "My Projects" does.
#include "Bench/ApplicationLauncher.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/MainWindow.h"
#include "Bench/Project.h"
#include "LauncherFixture.h"

#include <QMessageBox>
#include <QWindow>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <unistd.h>

namespace Bench
{
namespace
{

// Plays one full round for each signal: a first run edits the project and ends itself with the
// signal, a second run without a project argument restores the work, tries to quit, saves and
// quits again. Both go through run(), whose observer acts on the live window and copies what it
// sees into locals that are checked once the loop has ended. The autosave left by the first run is
// the input of the second. The answers to message boxes are queued on presenter before the run
// that meets them, and its record of boxes tells which step asked what.
class RestoredWorkEndToEndTest : public Testing::LauncherFixture
{
protected:
    RestoredWorkEndToEndTest() : LauncherFixture("BenchRestoredWorkTest") {}

    // Runs the application; observe must make it end its loop.
    int run(const QStringList& args, const std::function<void(MainWindow&)>& observe)
    {
        return runObserved(
            // A path after a flag would be the flag's value.
            [&]
            {
                return Launcher::runApplication(QStringList{"QuillbenchEX"} + args +
                                                QStringList{"--nosplash", "--noconfig"});
            },
            [&] { observe(*MainWindow::instancePtr()); }, true);
    }

    // The title as the window system shows it: "*" in place of "[*]" while modified.
    static QString shownTitle(MainWindow& window)
    {
        // The widget's own title would still hold the "[*]" placeholder. A window without a native
        // handle gives a text that matches no expected ending, so the check fails readably instead
        // of following a null pointer.
        return window.windowHandle() ? window.windowHandle()->title() : QString("(no window)");
    }

    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The caller notes the size of the record before a step and passes it here, so earlier boxes
    // are left out. An empty list means that the step asked nothing.
    QStringList titlesSince(std::size_t first) const
    {
        QStringList titles;
        for (std::size_t i = first; i < presenter.presented().size(); ++i)
            titles << presenter.presented()[i].title;
        return titles;
    }
};

TEST_F(RestoredWorkEndToEndTest, RestoredWorkIsModifiedAsksBeforeQuittingAndSavesToItsFile)
{
    const struct
    {
        const char* what;
        int signalNumber;
    } cases[] = {
        {"kill -TERM", SIGTERM},
        {"Ctrl+C in its terminal", SIGINT},
    };
    const QString dash = writeFile(_home.filePath("My Projects/dash.flow"),
                                   "<Project><FilterManager name=\"Main\"></FilterManager>"
                                   "</Project>");
    const QByteArray saved = contents(dash);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The previous case ends by saving "Changed" into this file. Without the reset, the second
        // case would rename the flow to the name it already has and start from other bytes than
        // saved.
        writeFile(dash, saved);
        presenter.clear();
        QString editedTitle;
        EXPECT_EQ(run({dash},
                      [&](MainWindow& window)
                      {
                          window.getProject()->getFilterManagers().front()->setElementName(
                              "Changed");
                          editedTitle = shownTitle(window);
                          // The signal goes to the test's own process. The application must turn
                          // it into a normal end of its loop, with 0 as the result; the default
                          // action would end the whole test run.
                          ASSERT_EQ(::kill(::getpid(), c.signalNumber), 0);
                      }),
                  0);
        EXPECT_TRUE(editedTitle.endsWith("dash*")) << editedTitle.toStdString();
        // Asserted, as the second run has nothing to restore without it.
        ASSERT_EQ(autosaves().size(), 1) << autosaves().join(", ").toStdString();
        EXPECT_EQ(contents(dash), saved) << "nothing saved yet";

        presenter.clear();
        // The two answers serve the questions in the order they come: the restore at the start,
        // then the first attempt to quit.
        presenter.answerButton(QMessageBox::Yes);    // restore
        presenter.answerButton(QMessageBox::Cancel); // the first quit
        QString restoredTitle, savedTitle;
        QString filePath;
        QStringList flows;
        QStringList quitAsked;
        bool stayed = false;
        QStringList saveAsked;
        QStringList autosavesAfterSave;
        QStringList secondQuitAsked;
        // No project is named here, so the path and the flow seen below can come from the restored
        // work alone.
        EXPECT_EQ(run({},
                      [&](MainWindow& window)
                      {
                          restoredTitle = shownTitle(window);
                          filePath = window.getProject()->getFilePath();
                          for (const FilterManagerElement* flow :
                               window.getProject()->getFilterManagers())
                              flows << flow->getElementName();

                          std::size_t shown = presenter.presented().size();
                          window.onActionExitTriggered();
                          quitAsked = titlesSince(shown);
                          stayed = window.isVisible();

                          shown = presenter.presented().size();
                          EXPECT_TRUE(window.onActionSaveProjectTriggered());
                          saveAsked = titlesSince(shown);
                          savedTitle = shownTitle(window);
                          autosavesAfterSave = autosaves();

                          shown = presenter.presented().size();
                          // No answer is queued for this one: after the save nothing is unsaved,
                          // so it must end the loop without a question.
                          window.onActionExitTriggered();
                          secondQuitAsked = titlesSince(shown);
                      }),
                  0);
        ASSERT_FALSE(presenter.presented().empty());
        EXPECT_EQ(presenter.presented()[0].title, "Restoring last project file from crash");
        EXPECT_EQ(flows, QStringList{"Changed"});
        EXPECT_TRUE(restoredTitle.endsWith("dash*")) << restoredTitle.toStdString();
        EXPECT_EQ(filePath, dash);
        EXPECT_EQ(quitAsked, QStringList{"Save project"});
        EXPECT_TRUE(stayed) << "Cancel keeps the editor open";
        EXPECT_EQ(saveAsked, QStringList()) << "Save writes the project's own file";
        // A title still marked as modified ends in "dash*" and fails this check.
        EXPECT_TRUE(savedTitle.endsWith("dash")) << savedTitle.toStdString();
        EXPECT_EQ(autosavesAfterSave, QStringList()) << "saved, the autosave goes";
        EXPECT_EQ(secondQuitAsked, QStringList());
        EXPECT_TRUE(contents(dash).contains("name=\"Changed\"")) << contents(dash).toStdString();
        EXPECT_EQ(autosaves(), QStringList());
    }
}

} // namespace
} // namespace Bench
