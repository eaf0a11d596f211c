// Run control, script sessions, screenshot, new window and help entries on
// the real main window.
#include "MainWindowFixture.h"

#include "Bench/FilterManagerElement.h"
#include "Bench/ProcessStarter.h"
#include "Bench/Project.h"
#include "Bench/UndoEngine.h"

#include "Util/Scripting/ScriptContext.h"
#include "Util/Scripting/ScriptSession.h"

#include <json/json.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace Bench
{
namespace
{

// The constructor gives each test a new project, and the destructor stops what the test left
// running before the base fixture is torn down.
class MainWindowRunTest : public Testing::MainWindowFixture
{
protected:
    MainWindowRunTest() { window().createNewProject(true); }
    ~MainWindowRunTest() override
    {
        // The handler acts on the started property and does not flip it, so the property has to be
        // false before the call.
        window().set_started(false);
        window().onActionStartStopTriggered();
    }
};

TEST_F(MainWindowRunTest, StartAndStopWithoutAnEngine)
{
    window().set_started(true);
    window().onActionStartStopTriggered();
    EXPECT_TRUE(project->getFilterManagers().front()->isStarted());
    // The property is put out of step with the running flow on purpose; updateStartStopButton()
    // must bring it back to true from the flows' own state.
    window().set_started(false);
    window().updateStartStopButton();
    EXPECT_TRUE(window().get_started()) << "follows the flows";

    window().set_started(false);
    window().onActionStartStopTriggered();
    window().updateStartStopButton();
    EXPECT_FALSE(window().get_started());
    // One start and one stop give two boxes in all. The stop made by the destructor comes after
    // this check and is not counted.
    ASSERT_EQ(presenter.presented().size(), 2u);
    EXPECT_EQ(presenter.presented()[0].title, "Running lua script");
    EXPECT_EQ(presenter.presented()[0].text, "Script engine 'lua' not found!");
}

TEST_F(MainWindowRunTest, NestedScriptSessionsLockTheWindowsUndoOnce)
{
    // Without an engine no session starts: the listener is called directly.
    Util::Scripting::ScriptContext context;
    Util::Scripting::ScriptSession outer(context, "outer");
    Util::Scripting::ScriptSession inner(context, "inner");
    auto& listener = static_cast<Util::Scripting::ScriptEngineListener&>(window());
    listener.onScriptSessionStarted(outer);
    listener.onScriptSessionStarted(inner);
    // Two starts need two finishes: after the inner one a session is still open, so the undo
    // engine stays locked until the outer one finishes.
    listener.onScriptSessionFinished(inner);
    EXPECT_TRUE(window().undoEngine().isLocked());
    listener.onScriptSessionFinished(outer);
    EXPECT_FALSE(window().undoEngine().isLocked());
}

class RecordingStarter : public ProcessStarter
{
public:
    bool startDetached(const QString& program, const QStringList& arguments) override
    {
        // Program and arguments go into one flat list, so a single comparison covers both;
        // returning true tells the caller that the start worked.
        started << program << arguments;
        return true;
    }
    QStringList started;
};

TEST_F(MainWindowRunTest, NewWindowStartsThisProgram)
{
    RecordingStarter starter;
    // The starter is declared before the scope and so outlives it, since locals are destroyed in
    // reverse order.
    ScopedProcessStarter scope(starter);
    window().onActionNewWindowTriggered();
    EXPECT_EQ(starter.started,
              (QStringList{QCoreApplication::applicationFilePath(), "--ignore-autosave"}));
}

TEST_F(MainWindowRunTest, ScreenshotOfTheCentralView)
{
    QTemporaryDir dir;
    // Both answers are queued before the action runs: the callback checks and accepts the first
    // dialog, then the file answer gives the path to save to.
    presenter.answer(
        [](QDialog& dialog)
        {
            EXPECT_EQ(dialog.windowTitle(), "Flow screenshot");
            return int(QDialog::Accepted);
        });
    presenter.answerFile(dir.filePath("shot.png"));
    window().onActionScreenshotTriggered();
    EXPECT_TRUE(QFile::exists(dir.filePath("shot.png")));
}

TEST_F(MainWindowRunTest, HelpActionsOfTheWindow)
{
    QTemporaryDir dir;
    QFile doc(dir.filePath("manual.html"));
    ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
    doc.close();
    Json::Value entry;
    entry["name"] = "Manual";
    entry["file"] = "manual.html";
    entry["main"] = true;
    QAction* action = window().createHelpAction(QDir(dir.path()), entry);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->parent(), &window());
    EXPECT_EQ(action->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(window().getReferenceDocUrl(), QUrl::fromLocalFile(dir.filePath("manual.html")));

    // The file goes away after the action was made, so the box shows that the file is looked for
    // at trigger time.
    QFile::remove(dir.filePath("manual.html"));
    action->trigger();
    ASSERT_EQ(presenter.presented().size(), 1u);
    EXPECT_EQ(presenter.presented()[0].title, "Cannot find documentation");
}

} // namespace
} // namespace Bench
