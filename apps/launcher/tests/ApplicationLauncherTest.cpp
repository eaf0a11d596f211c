// The desktop application's start-up run in-process as the executable runs
// it: options, the default configuration, autosave against a file argument,
// the welcome page and the failures that end the start-up. Settings, the
// user's folders and the application folder are temporary; the presenter
// answers every box.
#include "Bench/ApplicationLauncher.h"
#include "Bench/AutosaveStore.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FlowRunControl.h"
#include "Bench/HelpEngine.h"
#include "Bench/MainWindow.h"
#include "Bench/Project.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/Settings.h"
#include "Bench/Testing/Eventually.h"
#include "LauncherFixture.h"
#include "WeftTest/LogCapture.h"

#include <Poco/AutoPtr.h>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QQmlContext>
#include <QQmlExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>

namespace Bench
{
namespace
{

using Testing::AnsweringPresenter;

// Runs the whole launcher inside the test process. A test prepares files, settings and the
// presenter's answers first, calls run(), collects what it needs from the live window in the
// observe callback, and checks the collected values after run() has returned and the window can no
// longer be relied on.
class ApplicationLauncherTest : public Testing::LauncherFixture
{
protected:
    ApplicationLauncherTest() : LauncherFixture("BenchApplicationLauncherTest")
    {
        // The one plug-in found beside the application: it installs the
        // default docks, two others, "OtherDock" and the tool bar "LayerToolbar".
        QFile::link(TEST_DOCKS_PLUGIN,
                    _applicationFolder.filePath(QFileInfo(TEST_DOCKS_PLUGIN).fileName()));
    }

    // Runs the launcher with args; once its event loop runs, observe sees the
    // window (and, with endsByItself, must make the program end its loop).
    int run(const QStringList& args, const std::function<void(MainWindow&)>& observe = {},
            bool endsByItself = false)
    {
        // The program name goes first, as in argv, so the tests list only the real arguments.
        return runObserved([&]
                           { return Launcher::runApplication(QStringList{"QuillbenchEX"} + args); },
                           [&]
                           {
                               // A failing ASSERT leaves only this lambda, not run(), so the exit
                               // code still reaches the caller.
                               ASSERT_NE(MainWindow::instancePtr(), nullptr);
                               // The default observe is an empty std::function, and calling that
                               // would throw.
                               if (observe)
                                   observe(*MainWindow::instancePtr());
                           },
                           endsByItself);
    }

    // The visibility of each dock, "shown" or "hidden".
    static std::map<std::string, std::string> docks(MainWindow& window)
    {
        std::map<std::string, std::string> states;
        // isHidden() reads the dock's own state, whereas isVisible() would also be false for a
        // dock whose parent window is not on screen. The object name is the key, so two docks of
        // one name would share an entry.
        for (QDockWidget* dock : window.findChildren<QDockWidget*>())
            states[dock->objectName().toStdString()] = dock->isHidden() ? "hidden" : "shown";
        return states;
    }

    // Has to be called before run(), so that the start-up finds the value.
    static void setShowWelcomeScreen(bool show)
    {
        QSettings().setValue("desktop/user/other/showWelcomeScreen", show);
    }

    // A project file holding one flow of that name.
    static QString writeProject(const QString& path, const QString& flow)
    {
        // The name goes into the XML unescaped, so it must not contain characters such as a quote,
        // "<" or "&".
        return writeFile(path, "<Project><FilterManager name=\"" + flow.toUtf8() +
                                   "\"></FilterManager></Project>");
    }

    // An autosave a crashed instance left.
    QString leftByACrash(const QString& flow)
    {
        // Lies in a folder of its own below the autosave root, as another instance's would. The
        // returned path lets a test check afterwards whether the file was kept or removed.
        return writeProject(AutosaveStore::defaultRoot() + "/crashed/~demo.flow", flow);
    }

    // Runs code as the window's QML does.
    static void evaluate(MainWindow& window, const QString& code)
    {
        // The root context makes names such as MainWindowHelper resolvable. The expression's
        // result is ignored; an error in it fails the test without stopping it.
        QQmlExpression expression(window.qmlEngine().rootContext(), nullptr, code);
        expression.evaluate();
        EXPECT_FALSE(expression.hasError()) << expression.error().toString().toStdString();
    }

    // Looks at the first flow only, so the project must have at least one. The names are sorted to
    // let lists be compared whatever order the blocks are stored in.
    static QStringList blockNames(const Project& project)
    {
        QStringList names;
        for (const FilterElement* block : project.getFilterManagers().front()->getFilters())
            names << block->getElementName();
        names.sort();
        return names;
    }

    // Keeps the project's own order, unlike blockNames().
    static QStringList flowNames(const Project& project)
    {
        QStringList names;
        for (const FilterManagerElement* flow : project.getFilterManagers())
            names << flow->getElementName();
        return names;
    }
};

TEST_F(ApplicationLauncherTest, NoConfigShowsTheFiveDefaultDocksOnly)
{
    std::map<std::string, std::string> states;
    // Three outcomes stay apart: "missing" if the tool bar was not installed at all, else "hidden"
    // or "shown".
    std::string layerToolbar = "missing";
    EXPECT_EQ(run({"--nosplash", "--noconfig"},
                  [&](MainWindow& window)
                  {
                      states = docks(window);
                      if (QToolBar* layers = window.findChild<QToolBar*>("LayerToolbar"))
                          layerToolbar = layers->isHidden() ? "hidden" : "shown";
                  }),
              0);
    // The whole map is compared, so a dock that is missing or one too many fails the test just as
    // a wrong state does.
    const std::map<std::string, std::string> expected{
        {"FlowDock", "shown"},    {"PropertyDock", "shown"}, {"PoolDock", "shown"},
        {"HelpDock", "shown"},    {"HistoryDock", "shown"},  {"LoggerDock", "hidden"},
        {"ScriptDock", "hidden"}, {"OtherDock", "hidden"}};
    EXPECT_EQ(states, expected);
    // The test plug-in installs it shown.
    EXPECT_EQ(layerToolbar, "hidden");
    EXPECT_TRUE(presenter.presented().empty());
}

TEST_F(ApplicationLauncherTest, FailingPluginLoadsGatherInOneBox)
{
    // Plain text under a library's name: the files are found as plug-ins but cannot be loaded.
    for (const char* name : {"BenchPluginBroken-1.0.0.so", "WeftPluginBroken-1.0.0.so"})
    {
        QFile file(_applicationFolder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a library");
    }
    QString details;
    // The detailed text is read from the live box while it is being answered, because the dialog
    // may be gone once run() returns.
    presenter.answer(
        [&](QDialog& dialog)
        {
            details = static_cast<QMessageBox&>(dialog).detailedText();
            return int(QMessageBox::Ok);
        });
    std::map<std::string, std::string> states;
    EXPECT_EQ(
        run({"--nosplash", "--noconfig"}, [&](MainWindow& window) { states = docks(window); }), 0);

    // Two broken files but one box. The fatal ASSERT also guards the indexing below.
    ASSERT_EQ(presenter.presented().size(), 1u);
    EXPECT_EQ(presenter.presented()[0].title, "Plugin loading error");
    EXPECT_EQ(presenter.presented()[0].text, "Some errors occurred while loading plugins...");
    EXPECT_EQ(presenter.presented()[0].icon, QMessageBox::Warning);
    const QStringList lines = details.split('\n');
    ASSERT_EQ(lines.size(), 2) << details.toStdString();
    // Either file may come first, so each line is only checked for the part that both names share.
    EXPECT_TRUE(lines[0].contains("Broken") && lines[1].contains("Broken"))
        << details.toStdString();
    // The failures do not stop the good plug-in.
    EXPECT_EQ(states["FlowDock"], "shown");
}

// Each case has to return 1 after one critical box, without the event loop having run. The doubled
// --lua is noticed later than the other errors, when the main window already exists, which is why
// only its box has a parent.
TEST_F(ApplicationLauncherTest, BadCommandLinesEndBeforeTheWindow)
{
    const struct
    {
        QStringList args;
        QString text;
        bool windowShown; // the box's parent
    } cases[] = {
        // A path after a flag is the flag's value.
        {{"--nosplash", "demo.flow"},
         "Invalid argument: Option nosplash cannot accept value!",
         false},
        {{"--nosplash", "--plugin-dir"},
         "Invalid argument: Argument plugin-dir must have value!",
         false},
        {{"--nosplash", "--ignore-autosave=yes"},
         "Invalid argument: Option ignore-autosave cannot accept value!",
         false},
        {{"--nosplash", "--lua", "a", "--lua", "b"},
         "Invalid argument: Argument lua must be unique!",
         true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // The cases share one fixture, so the boxes and the loop flag of the case before must be
        // cleared; otherwise the count of one below would fail from the second case on.
        presenter.clear();
        _loopRan = false;
        EXPECT_EQ(run(c.args), 1);
        EXPECT_FALSE(_loopRan);
        ASSERT_EQ(presenter.presented().size(), 1u);
        EXPECT_EQ(presenter.presented()[0].title, "Fatal error");
        EXPECT_EQ(presenter.presented()[0].text, c.text);
        EXPECT_EQ(presenter.presented()[0].icon, QMessageBox::Critical);
        EXPECT_EQ(presenter.presented()[0].parent != nullptr, c.windowShown);
    }
}

// Paths on the command line are the caller's, also when the application
// folder, where the project moves the working directory, has the same path.
TEST_F(ApplicationLauncherTest, RelativePathsAreTakenFromTheCallersFolder)
{
    // Creates a uniquely named folder inside the application folder and removes it at the end of
    // the test. With the name "launch-a1b2c3", relative becomes "launch-a1b2c3/relative.flow", a
    // path that can exist below both folders.
    QTemporaryDir inApplication(QCoreApplication::applicationDirPath() + "/launch-XXXXXX");
    const QString relative = QFileInfo(inApplication.path()).fileName() + "/relative.flow";
    writeProject(_home.filePath(relative), "Caller");
    // The first pass shows that the caller's file is found at all. The second adds a file of the
    // same relative path in the application folder, which would be opened if the path were
    // resolved after the working directory had moved.
    for (const bool alsoInApplicationFolder : {false, true})
    {
        SCOPED_TRACE(alsoInApplicationFolder ? "in both folders" : "only in the caller's");
        if (alsoInApplicationFolder)
            writeProject(inApplication.filePath("relative.flow"), "Application");
        // Set again for each pass, because the run before has moved the working directory.
        QDir::setCurrent(_home.path());
        presenter.clear();
        QStringList flows;
        QStringList forced;
        // The file comes before the flags, since a path following a flag would be read as that
        // flag's value.
        EXPECT_EQ(run({relative, "--nosplash", "--noconfig", "--plugin-dir", "mine"},
                      [&](MainWindow& window)
                      {
                          flows = flowNames(*window.getProject());
                          forced = Settings::instance().get_plugins_forcedLocations();
                      }),
                  0);
        EXPECT_TRUE(presenter.presented().empty());
        EXPECT_EQ(flows, QStringList{"Caller"});
        // The plug-in folder is made absolute from the caller's folder too, although no folder
        // "mine" has been created there.
        EXPECT_EQ(forced, QStringList{_home.filePath("mine")});
    }
}

// The page needs both conditions: the setting is on and no project was given. The cases switch off
// one of them at a time.
TEST_F(ApplicationLauncherTest, WelcomePageOnlyWithoutProjectAndWhenWanted)
{
    const QString file = writeProject(_home.filePath("work/demo.flow"), "fromFile");
    const struct
    {
        QStringList args;
        bool setting;
        bool shown;
    } cases[] = {
        {{"--nosplash", "--noconfig"}, true, true},
        {{"--nosplash", "--noconfig"}, false, false},
        {{file, "--nosplash", "--noconfig"}, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.args.join(' ').toStdString() + (c.setting ? " wanted" : " not wanted"));
        setShowWelcomeScreen(c.setting);
        // Starts as the opposite of the expected value, so the check below cannot pass unless the
        // callback really ran.
        bool shown = !c.shown;
        QStringList flows;
        EXPECT_EQ(run(c.args,
                      [&](MainWindow& window)
                      {
                          shown = window.get_welcomeScreenVisible();
                          flows = flowNames(*window.getProject());
                      }),
                  0);
        EXPECT_EQ(shown, c.shown);
        if (c.args.contains(file))
        {
            EXPECT_EQ(flows, QStringList{"fromFile"});
        }
    }
}

// Both sources are offered in one start, each with its own flow name, so the name found in the
// window tells which of them was loaded.
TEST_F(ApplicationLauncherTest, RestoredAutosaveBeatsTheFileArgument)
{
    const QString autosave = leftByACrash("fromAutosave");
    const QString file = writeProject(_home.filePath("work/other.flow"), "fromFile");
    // The answer has to be waiting before run(), as the question comes up during the start.
    presenter.answerButton(QMessageBox::Yes);
    // Starts true, so that the false expected below must have come from the window.
    bool welcome = true;
    QStringList flows;
    EXPECT_EQ(run({file, "--nosplash", "--noconfig"},
                  [&](MainWindow& window)
                  {
                      welcome = window.get_welcomeScreenVisible();
                      flows = flowNames(*window.getProject());
                  }),
              0);
    ASSERT_FALSE(presenter.presented().empty());
    EXPECT_EQ(presenter.presented()[0].title, "Restoring last project file from crash");
    EXPECT_EQ(flows, QStringList{"fromAutosave"});
    EXPECT_FALSE(welcome);
    // A normal end removes the autosave files.
    EXPECT_FALSE(QFile::exists(autosave));
}

// The run ends normally, which would otherwise remove the autosave; that the file is still there
// shows the option also covers the clean-up at the end.
TEST_F(ApplicationLauncherTest, IgnoreAutosaveNeitherOffersNorRemoves)
{
    const QString autosave = leftByACrash("fromAutosave");
    QStringList flows;
    EXPECT_EQ(run({"--nosplash", "--noconfig", "--ignore-autosave"},
                  [&](MainWindow& window) { flows = flowNames(*window.getProject()); }),
              0);
    // Other boxes would be tolerated here; only the restore question must not appear.
    for (const auto& dialog : presenter.presented())
        EXPECT_NE(dialog.title, "Restoring last project file from crash");
    EXPECT_FALSE(flows.contains("fromAutosave"));
    EXPECT_TRUE(QFile::exists(autosave));
}

// Two boxes are expected in this order: the restore question, answered with Yes, and then the box
// for the failing script. Although the autosave was restored, its file must survive because the
// start-up failed.
TEST_F(ApplicationLauncherTest, FailingLuaEndsWithOneAfterTheWindowShowedAndKeepsAutosaves)
{
    const QString autosave = leftByACrash("fromAutosave");
    presenter.answerButton(QMessageBox::Yes);
    bool windowShown = false;
    presenter.answer(
        [&](QDialog&)
        {
            // Checked while the box is open, since the window may be gone after run(). The pointer
            // is tested first because no window need exist at that moment.
            windowShown = MainWindow::instancePtr() && MainWindow::instancePtr()->isVisible();
            return int(QMessageBox::Ok);
        });
    // The Lua call raises an error on purpose, which ends the start-up with 1 before the event
    // loop is reached.
    EXPECT_EQ(run({"--nosplash", "--noconfig", "--lua", "error('boom')"}), 1);
    EXPECT_FALSE(_loopRan);
    ASSERT_EQ(presenter.presented().size(), 2u);
    EXPECT_TRUE(windowShown);
    EXPECT_TRUE(QFile::exists(autosave));
}

// Ended from a terminal nothing asks about unsaved changes, since no one may
// be there to answer: they go to the autosave, which the next start offers;
// without any, nothing is left.
TEST_F(ApplicationLauncherTest, ASignalEndsWithoutAQuestionAndKeepsUnsavedChangesInTheAutosave)
{
    const struct
    {
        const char* what;
        int signalNumber;
        bool edited;
    } cases[] = {
        {"SIGTERM with an unsaved change", SIGTERM, true},
        {"SIGINT with nothing unsaved", SIGINT, false},
    };
    setShowWelcomeScreen(false);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The first case ends with a second start that shows the restore question, so the list is
        // emptied before the next case demands that no box appeared.
        presenter.clear();
        bool modified = false;
        EXPECT_EQ(run(
                      {"--nosplash", "--noconfig"},
                      [&](MainWindow& window)
                      {
                          // Renaming the flow is the unsaved change. The modified flag read below
                          // confirms that it registered before the signal is sent.
                          if (c.edited)
                              window.getProject()->getFilterManagers().front()->setElementName(
                                  "Unsaved");
                          modified = window.isWindowModified();
                          // The signal goes to the test process itself, where the launcher has to
                          // turn it into a normal end of its loop. That is why run() gets true for
                          // endsByItself and still expects 0.
                          ASSERT_EQ(::kill(::getpid(), c.signalNumber), 0);
                      },
                      true),
                  0);
        EXPECT_EQ(modified, c.edited);
        EXPECT_TRUE(presenter.presented().empty())
            << presenter.presented().front().title.toStdString();
        const QStringList left = autosaves();
        // With nothing unsaved there is nothing to restore, so this case ends here without a
        // second start.
        if (!c.edited)
        {
            EXPECT_EQ(left, QStringList());
            continue;
        }
        ASSERT_EQ(left.size(), 1) << left.join(", ").toStdString();

        // The second start plays the user coming back: accepting the offer must bring up the
        // renamed flow, which proves the autosave held the change and not just an empty project.
        presenter.answerButton(QMessageBox::Yes);
        QStringList flows;
        EXPECT_EQ(run({"--nosplash", "--noconfig"},
                      [&](MainWindow& window) { flows = flowNames(*window.getProject()); }),
                  0);
        ASSERT_FALSE(presenter.presented().empty());
        EXPECT_EQ(presenter.presented()[0].title, "Restoring last project file from crash");
        EXPECT_EQ(flows, QStringList{"Unsaved"});
        EXPECT_EQ(autosaves(), QStringList()) << "a normal end removes it";
    }
}

// A signal while the start asks whether to restore a crash's autosave ends
// the question unanswered: the start goes no further and the autosave stays
// for the next one, which offers it again.
TEST_F(ApplicationLauncherTest, ASignalDuringTheRestoreQuestionEndsTheStartAndKeepsTheAutosave)
{
    // The file is written before the first start and used by both: the interrupted one must leave
    // it, the second must offer and load it.
    const QString autosave = leftByACrash("fromAutosave");
    presenter.answer(
        [](QDialog&)
        {
            // As the box's own loop would, let the notifier see the signal.
            EXPECT_EQ(::kill(::getpid(), SIGTERM), 0);
            QCoreApplication::processEvents();
            // No button stands for a box that was closed without an answer, so the launcher must
            // take it neither as Yes nor as No.
            return int(QMessageBox::NoButton);
        });
    _loopRan = false;
    // Being ended by a signal is not a failure: the code is 0 although the loop never ran.
    EXPECT_EQ(run({"--nosplash", "--noconfig"}), 0);
    EXPECT_FALSE(_loopRan);
    // Exactly one box: after the interrupted question, no error and no further question may
    // follow.
    ASSERT_EQ(presenter.presented().size(), 1u);
    EXPECT_EQ(presenter.presented()[0].title, "Restoring last project file from crash");
    EXPECT_TRUE(QFile::exists(autosave));

    // Drops the first start's record, so that the box checked below belongs to the second start.
    presenter.clear();
    presenter.answerButton(QMessageBox::Yes);
    QStringList flows;
    EXPECT_EQ(run({"--nosplash", "--noconfig"},
                  [&](MainWindow& window) { flows = flowNames(*window.getProject()); }),
              0);
    ASSERT_FALSE(presenter.presented().empty());
    EXPECT_EQ(presenter.presented()[0].title, "Restoring last project file from crash");
    EXPECT_EQ(flows, QStringList{"fromAutosave"});
}

// Walks through a first session in one run: build two linked blocks, save, empty the project,
// reopen the file, run and stop the flow by key, and exit. The callback only gathers results; most
// checks follow after run(), so one failing step does not hide the others.
TEST_F(ApplicationLauncherTest, NewUserBuildsSavesReopensAndRunsAFlow)
{
    // The block plug-ins of the build and the Lua engine beside the application.
    for (const char* plugin : {GENERATOR_PLUGIN, DEBUG_PLUGIN, LUA_PLUGIN})
        QFile::link(plugin, _applicationFolder.filePath(QFileInfo(plugin).fileName()));
    const QString saved = _home.filePath("work/first.flow");
    // The presenter only answers the file dialog with a path, so the folder has to exist before
    // saving.
    QDir().mkpath(QFileInfo(saved).absolutePath());
    setShowWelcomeScreen(false);
    // The AutoPtr takes over the reference that new created. Declared outside the callback, the
    // channel outlives the run that writes to it.
    Poco::AutoPtr<WeftTest::CapturingChannel> log(new WeftTest::CapturingChannel);

    QStringList before;
    QStringList after;
    bool linked = false;
    QPoint debugPosition;
    bool traced = false;
    bool startedByKey = false;
    bool stoppedByKey = false;
    std::vector<Testing::PresentedDialog> runBoxes;
    // Starts at 1, so the zero expected at the end has to be measured and cannot be left over from
    // a callback that returned early.
    std::size_t questionsAtExit = 1;
    EXPECT_EQ(
        run({"--nosplash", "--noconfig"},
            [&](MainWindow& window)
            {
                window.onActionNewProjectTriggered();
                Project& project = *window.getProject();
                const QString flow = project.getFilterManagers().front()->getElementName();
                // The open beginning of a pin's path, completed by each use. For a flow named
                // "Main" the first end of the link becomes [['thread', 'Main'], ['block', 'Gen'],
                // ['pin', 'out']].
                const QString at = "[['thread', '" + flow + "']";
                evaluate(window, "MainWindowHelper.addBlockElementOnScene('TypeArrayInternal', "
                                 "'ConstantGenerator', 'Gen', [], Qt.point(0, 0))");
                evaluate(window, "MainWindowHelper.addBlockElementOnScene('FlowInternal', "
                                 "'Debug', 'Trace', [], Qt.point(300, 40))");
                evaluate(window, "MainWindowHelper.addLinkOnScene(" + at +
                                     ", ['block', 'Gen'], ['pin', 'out']], " + at +
                                     ", ['block', 'Trace'], ['pin', 'in']])");
                // The debug block traces each value into the engine's log.
                project.getFilterManagers().front()->getFilter("Trace")->setProperty("Trace", "1");
                before = blockNames(project);
                // The path is queued before the action, because the action opens its dialog and
                // needs the answer before it returns.
                presenter.answerFile(saved);
                window.onActionSaveAsProjectTriggered();
                // Empties the project, so the blocks found after opening can only have come from
                // the saved file.
                window.onActionNewProjectTriggered();
                EXPECT_TRUE(blockNames(project).isEmpty());
                presenter.answerFile(saved);
                window.onActionOpenProjectTriggered();
                after = blockNames(project);
                // The flow and its blocks are looked up afresh after opening; only the Project
                // reference is carried over from before.
                FilterManagerElement* opened = project.getFilterManagers().front();
                // Leaving early avoids looking up blocks that are not there. The flags keep their
                // failing start values, so the checks after run() still report the problem.
                if (!opened->hasFilter("Trace") || !opened->hasFilter("Gen"))
                    return;
                FilterElement* trace = opened->getFilter("Trace");
                FilterElement* gen = opened->getFilter("Gen");
                debugPosition = trace->getPosition();
                linked = trace->getInputPin("in")->isAttachedTo(gen->getOutputPin("out"));

                // Run with F9 and stop with F9.
                project.attachLogChannel(log.get());
                // Qt delivers a shortcut only to an active window, and a test environment may lack
                // a window manager to activate it, so it is also set as active directly.
                window.activateWindow();
                QApplication::setActiveWindow(&window);
                const std::size_t shownBeforeRun = presenter.presented().size();
                QTest::keyClick(&window, Qt::Key_F9);
                startedByKey = window.get_started();
                // Values arrive some time after the start, so the log is polled instead of read
                // once. Both parts must be in the same message, to tie the text to the block named
                // Trace.
                traced = Testing::eventually(
                    [&]
                    {
                        for (const std::string& text : log->texts())
                            if (text.find("[Trace]") != std::string::npos &&
                                text.find("data input is available") != std::string::npos)
                                return true;
                        return false;
                    });
                // The same key stops the flow, so this press relies on the first one having
                // started it.
                QTest::keyClick(&window, Qt::Key_F9);
                stoppedByKey = !window.get_started() && !FlowRunControl::isAnyStarted(project);
                project.detachLogChannel(log.get());
                // Keeps only the boxes that came up during the run: with two file dialogs shown
                // before it and one box during it, the copy starts at index 2 and holds one entry.
                runBoxes.assign(presenter.presented().begin() + long(shownBeforeRun),
                                presenter.presented().end());

                const std::size_t shown = presenter.presented().size();
                window.onActionExitTriggered();
                // The difference counts only boxes raised by the exit itself. The project was just
                // opened from its file, so nothing should be asked about unsaved changes.
                questionsAtExit = presenter.presented().size() - shown;
            }),
        0);
    EXPECT_EQ(before, (QStringList{"Gen", "Trace"}));
    // Same names before saving and after reopening; the link and the position are checked
    // separately below, since a file could keep the blocks and lose either.
    EXPECT_EQ(after, before);
    EXPECT_TRUE(linked);
    // The point given when the block was added has to come back from the file unchanged.
    EXPECT_EQ(debugPosition, QPoint(300, 40));
    EXPECT_TRUE(startedByKey);
    EXPECT_TRUE(traced) << "no value reached the debug block";
    EXPECT_TRUE(stoppedByKey);
    // The script engine starts with both binding modules: nothing to report.
    for (const Testing::PresentedDialog& box : runBoxes)
        ADD_FAILURE() << "box while running: " << box.title.toStdString() << ": "
                      << box.text.toStdString();
    EXPECT_EQ(questionsAtExit, 0u);
    // Besides the two file dialogs, no box at all.
    std::size_t boxes = 0;
    // Only message boxes are counted, by class name, which leaves the expected file dialogs out of
    // the sum.
    for (const auto& dialog : presenter.presented())
        boxes += dialog.className == "QMessageBox" ? 1 : 0;
    EXPECT_EQ(boxes, 0u);
}

} // namespace
} // namespace Bench
