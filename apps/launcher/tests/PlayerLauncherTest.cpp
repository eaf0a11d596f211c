// The player's start-up run in-process: the project chosen when none is
// given, the failures of the load, the first slide, and the script listener
// that logs every script failure beside the project.
#include "Bench/PlayerLauncher.h"
#include "Bench/PlayerManager.h"
#include "Bench/PlayerScriptErrorHandler.h"
#include "Bench/Project.h"
#include "Bench/ProjectTrust.h"
#include "Bench/Settings.h"
#include "Bench/SlideElement.h"
#include "Bench/Testing/TestProject.h"
#include "LauncherFixture.h"
#include "QuillbenchVersion.h"

#include "Util/Scripting/ScriptError.h"
#include "Util/Scripting/ScriptSession.h"
#include "Util/Scripting/ScriptTrace.h"
#include "Util/System/CodeTrust.h"

#include <Poco/Exception.h>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace Bench
{
namespace
{

// Runs the player's real entry point inside the test process and checks the exit code, the boxes
// presented and the slide reached. The launcher cases pass a start-up callback that calls
// Launcher::runPlayer and an observer that looks at PlayerManager::instance() once the loop turns,
// so a start-up that fails early leaves _loopRan false. The error handler cases skip the launcher
// and call the handler directly, with a project in a temporary folder. Presented boxes accumulate
// and the working directory, signal handlers and trust state belong to the whole process, so
// looping cases clear or set again what the previous turn left.
const QByteArray ThreeSlides = "<Project><Slides><Slide name=\"First\"/><Slide name=\"Intro\"/>"
                               "<Slide name=\"Third\"/></Slides></Project>";

// GoogleTest builds a new fixture object for each test but not for each turn of a loop inside one,
// so _slide, _loopRan and the presenter's record carry over from turn to turn until a test resets
// them.
class PlayerLauncherTest : public Testing::LauncherFixture
{
protected:
    PlayerLauncherTest() : LauncherFixture("BenchPlayerLauncherTest") {}

    // Runs the player; once its loop runs, the current slide's name is kept.
    int run(const QStringList& args)
    {
        // The program name goes first because runPlayer takes the whole command line. The observer
        // leaves endsByItself at false, so a run that reaches its loop is ended with 0; a result
        // of 1 therefore comes from runPlayer itself.
        return runObserved(
            [&] { return Launcher::runPlayer(QStringList{"QuillbenchPlayerEX"} + args); },
            [&]
            {
                // Without a current slide _slide keeps its earlier value, so the caller's
                // comparison fails rather than the process crashing on a null pointer.
                if (SlideElement* slide = PlayerManager::instance().getCurrentSlide())
                    _slide = slide->getElementName();
            });
    }

    // The path is the same on each call, so a second call within a test replaces the first
    // project. Tests that look for the log expect it in the same folder, as p/error.log.
    QString project(const QByteArray& text)
    {
        return writeFile(_home.filePath("p/demo.flow"), text);
    }

    QString _slide;
};

TEST_F(PlayerLauncherTest, WithoutProjectAsksForOneAndCancelEnds)
{
    // A path after a flag is the flag's value: no project either.
    for (const QStringList& args : {QStringList{"--nosplash"}, QStringList{"--nosplash", "x.flow"}})
    {
        SCOPED_TRACE(args.join(' ').toStdString());
        // Without this the second turn would count the first turn's box as well and see two.
        presenter.clear();
        EXPECT_EQ(run(args), 1);
        // ASSERT rather than EXPECT, since the next line indexes the list and must not run when it
        // is empty.
        ASSERT_EQ(presenter.presented().size(), 1u);
        EXPECT_EQ(presenter.presented()[0].title, "Open a Bench demo project");
        EXPECT_FALSE(_loopRan);
    }
}

// The projects fail for different reasons: no file, XML cut off before its closing tags,
// well-formed XML without a slide, and a filter whose plug-in is called Missing. Each must present
// exactly one box and return 1 before the loop starts.
TEST_F(PlayerLauncherTest, FailedLoadsEndWithOne)
{
    const QString missing = _home.filePath("p/missing.flow");
    const QString notXml = writeFile(_home.filePath("p/broken.flow"), "<Project><Slides>");
    const QString noSlides = writeFile(_home.filePath("p/empty.flow"), "<Project/>");
    // This project does have a slide, so the empty-project box cannot be the one that answers for
    // the missing plug-in.
    const QString loadErrors = writeFile(
        _home.filePath("p/errors.flow"),
        "<Project><Plugins><Plugin name=\"Missing\" type=\"Filter\" version=\"1.0.0\"/></Plugins>"
        "<FilterManager name=\"Main\"><Filter name=\"X\" pluginName=\"Missing\" "
        "pluginVersion=\"1.0.0\" shortName=\"X\" type=\"FilterMissing\" x=\"0\" y=\"0\"/>"
        "</FilterManager><Slides><Slide name=\"s\"/></Slides></Project>");
    const struct
    {
        QStringList args;
        QString title;
        // A null text marks the row whose box is recognised by its class instead. QString() is
        // null, whereas "" would not be and would be compared as text.
        QString text;
    } cases[] = {
        {{missing, "--nosplash"}, "Fatal error", "Could not find file:\n" + missing},
        {{notXml, "--nosplash"}, "Fatal error", "Corrupted input file:\n" + notXml},
        {{noSlides, "--nosplash"},
         "Empty project",
         "This project is not compatible with player because it does not contain any slide!"},
        {{loadErrors, "--nosplash"}, "Fatal error", "Could not load the demo project"},
        // The parsing error dialog instead.
        {{loadErrors, "--nosplash", "--show-errors"}, "Detailed errors", QString()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        presenter.clear();
        // runObserved only ever sets this flag to true, so one row that wrongly reached the loop
        // would otherwise fail the rows after it too.
        _loopRan = false;
        EXPECT_EQ(run(c.args), 1);
        EXPECT_FALSE(_loopRan);
        ASSERT_EQ(presenter.presented().size(), 1u);
        const Testing::PresentedDialog& shown = presenter.presented()[0];
        EXPECT_EQ(shown.title, c.title);
        if (c.text.isNull())
            EXPECT_EQ(shown.className, "Bench::ParsingErrorDialog");
        else
            EXPECT_EQ(shown.text, c.text);
    }
}

// Paths on the command line are the caller's, also when the application
// folder, where the project moves the working directory, has the same path.
TEST_F(PlayerLauncherTest, RelativePathsAreTakenFromTheCallersFolder)
{
    // The X's become a unique suffix and the folder is removed at the end of the test. It has to
    // lie in the real application folder, as that is the place a wrongly resolved relative path
    // would lead to.
    QTemporaryDir inApplication(QCoreApplication::applicationDirPath() + "/launch-XXXXXX");
    // For example "launch-ab12cd/demo.flow", which names a file under _home and, in the second
    // turn, another one under the application folder.
    const QString relative = QFileInfo(inApplication.path()).fileName() + "/demo.flow";
    writeFile(_home.filePath(relative), ThreeSlides);
    // The order matters: the file written into the application folder stays there, so the turn
    // without it has to come first.
    for (const bool alsoInApplicationFolder : {false, true})
    {
        SCOPED_TRACE(alsoInApplicationFolder ? "in both folders" : "only in the caller's");
        if (alsoInApplicationFolder)
            writeFile(inApplication.filePath("demo.flow"),
                      "<Project><Slides><Slide name=\"Other\"/></Slides></Project>");
        // Set on each turn because the previous run may have left the working directory elsewhere,
        // and the relative paths below count from here.
        QDir::setCurrent(_home.path());
        presenter.clear();
        _slide.clear();
        QStringList forced;
        EXPECT_EQ(runObserved(
                      [&]
                      {
                          return Launcher::runPlayer({"QuillbenchPlayerEX", relative, "--nosplash",
                                                      "--plugin-dir", "mine"});
                      },
                      [&]
                      {
                          _slide = PlayerManager::instance().getCurrentSlide()->getElementName();
                          forced = Settings::instance().get_plugins_forcedLocations();
                      }),
                  0);
        EXPECT_TRUE(presenter.presented().empty());
        EXPECT_EQ(_slide, "First");
        // "mine" was given as a relative path too and must come back resolved against the caller's
        // folder. Nothing creates that folder, so the path alone is compared.
        EXPECT_EQ(forced, QStringList{_home.filePath("mine")});
    }
}

TEST_F(PlayerLauncherTest, FirstSlideByIndexOrName)
{
    const QString path = project(ThreeSlides);
    // Indexes count from 0, so in ThreeSlides "2" is Third. "Intro" is no number and is looked up
    // as a name, " 1" still counts as index 1 despite its blank, and without the option the first
    // slide is taken.
    const struct
    {
        QStringList extra;
        QString slide;
    } cases[] = {
        {{}, "First"},
        {{"--slide", "2"}, "Third"},
        {{"--slide", "Intro"}, "Intro"},
        {{"--slide", " 1"}, "Intro"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.extra.join(' ').toStdString());
        // The last two rows both expect "Intro", so a name left from the earlier row would let the
        // later one pass without any slide having been seen.
        _slide.clear();
        presenter.clear();
        EXPECT_EQ(run(QStringList{path, "--nosplash"} + c.extra), 0);
        EXPECT_EQ(_slide, c.slide);
        EXPECT_TRUE(presenter.presented().empty());
    }
}

// The project's own starting script finds the player manager as "player",
// and the first slide's starting script itself as "self". Scripts start the
// Lua engine, which loads the binding modules from the application folder.
TEST_F(PlayerLauncherTest, ProjectScriptsSeeThePlayerManagerAndTheSlide)
{
    // The checks run inside Lua: a failed assert becomes a script error, whose message carries the
    // type actually found. The C++ side then only has to see that no box and no log came of it.
    const QString path = project(
        "<Project><Property name=\"Starting Script\" value=\"assert(swig_type(player) == "
        "'Bench::PlayerManager *', 'player is ' .. swig_type(player))\"/>"
        "<Plugins><Plugin name=\"Lua\" type=\"Panel\" version=\"" QB_BENCH_VERSION "\"/></Plugins>"
        "<Slides><Slide name=\"First\"><Property name=\"Starting Script\" "
        "value=\"assert(swig_type(self) == 'Bench::SlideElement *', 'self is ' .. "
        "swig_type(self)); assert(self:getElementName() == 'First')\"/></Slide>"
        "</Slides></Project>");

    EXPECT_EQ(run({path, "--nosplash"}), 0);
    EXPECT_TRUE(_loopRan);
    EXPECT_EQ(_slide, "First");
    // Each box becomes a failure with its text, so a failed Lua assert can be read straight from
    // the test's output.
    for (const auto& shown : presenter.presented())
        ADD_FAILURE() << shown.title.toStdString() << ": " << shown.text.toStdString();
    EXPECT_FALSE(QFile::exists(_home.filePath("p/error.log")));
}

// The project's starting script starts its flow; the exported script's
// callbacks write what they hear. The player's end stops the flow, and
// onStop hears it, however the player ends: also from a terminal, by Ctrl+C
// (SIGINT) or kill (SIGTERM), which end it as its window's close does.
TEST_F(PlayerLauncherTest, TheEndOfThePlayerStopsTheFlowsAndCallsOnStop)
{
    const QString marker = _home.filePath("p/marker.txt");
    // The file is opened for appending and closed after each word, so the marker keeps the order
    // and number of calls: a second onStart would give "start;start;". The text goes into an XML
    // attribute without escaping, so it must hold no double quote, ampersand or less-than sign.
    const QString callbacks =
        QString("function note(word) local f = io.open('%1', 'a'); f:write(word, ';'); "
                "f:close() end function onStart() note('start') end "
                "function onStop() note('stop') end")
            .arg(marker);
    const QString path = project(
        "<Project><Property name=\"Exported Script\" value=\"" + callbacks.toUtf8() +
        "\"/><Property name=\"Starting Script\" value=\"startFilterManager('Main')\"/>"
        "<Plugins><Plugin name=\"Lua\" type=\"Panel\" version=\"" QB_BENCH_VERSION "\"/></Plugins>"
        "<FilterManager name=\"Main\" minPeriod=\"10\"/>"
        "<Slides><Slide name=\"First\"/></Slides></Project>");
    // A missing marker reads as an empty string, which the comparisons below tell apart from
    // "start;".
    const auto markerText = [&marker]
    {
        QFile file(marker);
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    };
    // In the first two rows runObserved still calls exit(0) after observe, which is all that ends
    // the row with the empty observer. In the signal rows nothing else ends the loop: if the
    // signal does not, the watchdog returns 99 and the expected 0 fails.
    const struct
    {
        const char* end;
        std::function<void()> observe; // before the loop is told to end
        bool endsByItself;             // the loop is not told
    } ends[] = {
        {"the window is closed",
         []
         {
             // The window is found by its class name, and exactly one visible viewer must accept
             // the close.
             int closed = 0;
             for (QWidget* window : QApplication::topLevelWidgets())
                 if (window->isVisible() && window->inherits("Bench::SlideViewerDialog"))
                     closed += window->close() ? 1 : 0;
             EXPECT_EQ(closed, 1);
         },
         false},
        {"the application quits", [] {}, false},
        {"SIGTERM", [] { ASSERT_EQ(::kill(::getpid(), SIGTERM), 0); }, true},
        {"SIGINT", [] { ASSERT_EQ(::kill(::getpid(), SIGINT), 0); }, true},
    };
    // The struct keyword is needed because a function has the same name. Passing a null new action
    // only reads the current one, and it is read before the first run so that there is something
    // to compare with after each.
    struct sigaction interruptBefore = {};
    struct sigaction terminateBefore = {};
    ::sigaction(SIGINT, nullptr, &interruptBefore);
    ::sigaction(SIGTERM, nullptr, &terminateBefore);
    for (const auto& e : ends)
    {
        SCOPED_TRACE(e.end);
        // The callbacks append, so a marker left from the previous turn would make this one read
        // "start;stop;start;".
        QFile::remove(marker);
        presenter.clear();
        std::string whileRunning;
        EXPECT_EQ(runObserved(
                      [&] {
                          return Launcher::runPlayer({"QuillbenchPlayerEX", path, "--nosplash"});
                      },
                      [&]
                      {
                          QCoreApplication::processEvents();
                          // Read before observe acts, since observe may already end the player and
                          // add "stop;".
                          whileRunning = markerText();
                          e.observe();
                      },
                      e.endsByItself),
                  0);
        EXPECT_EQ(whileRunning, "start;");
        EXPECT_EQ(markerText(), "start;stop;");
        for (const auto& shown : presenter.presented())
            ADD_FAILURE() << shown.title.toStdString() << ": " << shown.text.toStdString();
        // Outside the player the signals are handled as before it.
        struct sigaction interrupt = {};
        struct sigaction terminate = {};
        ::sigaction(SIGINT, nullptr, &interrupt);
        ::sigaction(SIGTERM, nullptr, &terminate);
        EXPECT_EQ(interrupt.sa_handler, interruptBefore.sa_handler);
        EXPECT_EQ(terminate.sa_handler, terminateBefore.sa_handler);
    }
}

// A project whose code waits for the user's trust: the question is asked
// with the splash gone, not half hidden behind it (or it over the splash).
TEST_F(PlayerLauncherTest, TheTrustQuestionIsNotCoveredByTheSplash)
{
    // The starting script does nothing of note; it is there so that the project holds code to ask
    // about.
    const QString path = project("<Project><Property name=\"Starting Script\" value=\"x = 1\"/>"
                                 "<Slides><Slide name=\"First\"/></Slides></Project>");
    ProjectTrust::setTrustEverything(false);
    // Starts as true so that the last expectation also fails if the question is never presented
    // and the answer below never runs.
    bool splashShown = true;
    presenter.answer(
        [&](QDialog&)
        {
            // Evaluated while the question is up: one visible splash window among the top-level
            // windows is enough to set it again.
            splashShown = false;
            for (QWidget* window : QApplication::topLevelWidgets())
                splashShown = splashShown ||
                              (window->isVisible() && window->windowType() == Qt::SplashScreen);
            return int(QMessageBox::No);
        });
    // No --nosplash here, unlike the other tests, as there must be a splash that could cover the
    // question. Answering No still lets the player start, hence the 0.
    const int result = run({path});
    // Put back before the checks, because a failing ASSERT returns from the test at once.
    ProjectTrust::setTrustEverything(true);
    EXPECT_EQ(result, 0);
    ASSERT_FALSE(presenter.presented().empty());
    EXPECT_EQ(presenter.presented().front().title, "Project trust");
    EXPECT_FALSE(splashShown);
}

TEST_F(PlayerLauncherTest, UnknownFirstSlideIsFatal)
{
    const QString path = project(ThreeSlides);
    // "1,000" is read as the number 1000 despite its comma, far beyond the last index 2, and is
    // reported as "#1000". "Outro" is no number, so it is reported as the name it was given as.
    const struct
    {
        QString value;
        QString shownName; // what the not-found text names
    } cases[] = {
        {"1,000", "#1000"},
        {"Outro", "Outro"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value.toStdString());
        presenter.clear();
        EXPECT_EQ(run({path, "--nosplash", "--slide", c.value}), 1);
        ASSERT_EQ(presenter.presented().size(), 1u);
        EXPECT_EQ(presenter.presented()[0].title, "Fatal error");
        EXPECT_TRUE(presenter.presented()[0].text.contains("'" + c.shownName + "'"))
            << presenter.presented()[0].text.toStdString();
    }
}

// The listener alone, on a project in a folder of the test's own.
class PlayerScriptErrorHandlerTest : public ::testing::Test
{
protected:
    PlayerScriptErrorHandlerTest() { project->setPath(_folder.path()); }

    // Reports one failure with two trace frames: one with file, function and line, and one with
    // only a function and line -1. In the log they become "[0] /scripts/start.lua:onStart():12"
    // and "[1] <main>", the second without file or line. The session's name becomes the entry's
    // scope.
    void fail(const std::string& message)
    {
        Util::Scripting::ScriptTrace inFile;
        inFile._line = 12;
        inFile._function = "onStart()";
        inFile._file = "/scripts/start.lua";
        Util::Scripting::ScriptTrace anonymous;
        anonymous._line = -1;
        anonymous._function = "<main>";
        const Util::Scripting::ScriptError error("lua", message, {inFile, anonymous});
        Util::Scripting::ScriptSession session("Slide Intro starting", nullptr);
        handler.onScriptSessionError(error, session);
    }

    // Declared first and so destroyed last: the folder outlasts the project and the handler that
    // use it.
    QTemporaryDir _folder;
    Testing::TestProject project{"BenchPlayerScriptErrorHandlerTest"};
    Testing::AnsweringPresenter presenter;
    PlayerScriptErrorHandler handler;
};

TEST_F(PlayerScriptErrorHandlerTest, EachFailureAppendsAnEntryNamedInTheBox)
{
    fail("boom");
    fail("again");
    const QString log = _folder.filePath("error.log");
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // Matches one whole entry from its separator to its last line break. The date is checked by
    // its shape only, as its value depends on when the test runs.
    const QRegularExpression entry(
        "^---\nscope: Slide Intro starting\nmessage: (boom|again)\nlanguage:lua\n"
        "date: \\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d\n"
        "\\[0\\] /scripts/start.lua:onStart\\(\\):12\n\\[1\\] <main>\n$");
    // Splitting removes the separators, and the empty piece before the first one is skipped, so
    // two failures give two parts. The separator is put back before matching.
    const QStringList entries = text.split("---\n", Qt::SkipEmptyParts);
    ASSERT_EQ(entries.size(), 2) << text.toStdString();
    EXPECT_TRUE(entry.match("---\n" + entries[0]).hasMatch()) << entries[0].toStdString();
    EXPECT_TRUE(entries[1].contains("message: again"));

    ASSERT_EQ(presenter.presented().size(), 2u);
    EXPECT_EQ(presenter.presented()[0].title, "Runtime error");
    EXPECT_EQ(presenter.presented()[0].text,
              "An error has occurred during script execution:\nboom\n\nIf you need support, "
              "contact Quillbench team and attach this file:\n" +
                  QDir::toNativeSeparators(log));
}

TEST_F(PlayerScriptErrorHandlerTest, UnwritableLogStillShowsTheBox)
{
    // A folder in the log's place: opening fails even for root.
    ASSERT_TRUE(QDir(_folder.path()).mkdir("error.log"));
    // The box then ends after the message: the request to attach a file is left out, as there is
    // no log to attach.
    fail("boom");
    ASSERT_EQ(presenter.presented().size(), 1u);
    EXPECT_EQ(presenter.presented()[0].text,
              "An error has occurred during script execution:\nboom");
}

// A failure while a file found changed restricts the project waits for the
// question that names the file: shown when the user keeps the project
// disabled, dropped when they trust it again. Later failures are shown at once.
TEST_F(PlayerScriptErrorHandlerTest, AFailureAChangedFileCausedWaitsForTheTrustQuestion)
{
    using Util::System::CodeTrust;
    // Nothing creates this file. The test hands CodeTrust the strings "recorded" and "edited" as
    // the module's state, and their difference is what makes checkReached throw.
    const std::string module = _folder.filePath("mod.lua").toStdString();
    for (const bool trustedAgain : {false, true})
    {
        SCOPED_TRACE(trustedAgain ? "Trust and run" : "Keep disabled");
        // The handler is shared by both turns, so the first must leave nothing held, or its
        // failures would turn up in the counts of the second.
        presenter.clear();
        CodeTrust::track({{module, "recorded"}});
        CodeTrust::trust(_folder.path().toStdString());
        EXPECT_THROW(CodeTrust::checkReached(module, "edited"), Poco::NoPermissionException);
        fail("'" + module + "' does not run: it changed since the project was trusted");
        // An engine error is held back just like a script failure, which makes two held boxes.
        handler.onScriptEngineError("lua", "Cannot initialize script engine 'lua'");
        EXPECT_TRUE(presenter.presented().empty()) << "asked first";
        if (trustedAgain)
        {
            // Tracking the new state and trusting the folder again is what "Trust and run" amounts
            // to here; the release that follows then drops both failures.
            CodeTrust::track({{module, "edited"}});
            CodeTrust::trust(_folder.path().toStdString());
        }
        handler.releaseHeldFailures();
        EXPECT_EQ(trustedAgain ? 0u : 2u, presenter.presented().size());
        // The first release emptied the queue, so the count stays at 2 rather than growing to 4.
        handler.releaseHeldFailures();
        EXPECT_EQ(trustedAgain ? 0u : 2u, presenter.presented().size()) << "each shown once";
        // With nothing tracked and the folder trusted, no changed file restricts the project any
        // more, so the next failure gets its box at once: 0 + 1 after trusting again, 2 + 1 after
        // keeping it disabled.
        CodeTrust::untrack();
        CodeTrust::trust(_folder.path().toStdString());
        fail("boom");
        EXPECT_EQ(trustedAgain ? 1u : 3u, presenter.presented().size());
    }
}

// An engine error is shown with its bare message, without the introduction a script failure gets.
// Returning true from the breakpoint callback lets the script go on.
TEST_F(PlayerScriptErrorHandlerTest, EngineErrorIsABoxAndBreakpointsGoOn)
{
    handler.onScriptEngineError("lua", "Script engine 'lua' not found!");
    ASSERT_EQ(presenter.presented().size(), 1u);
    EXPECT_EQ(presenter.presented()[0].title, "Runtime error");
    EXPECT_EQ(presenter.presented()[0].text, "Script engine 'lua' not found!");
    Util::Scripting::ScriptSession session("s", nullptr);
    EXPECT_TRUE(handler.onScriptSessionBreakpoint(Util::Scripting::ScriptError("lua"), session));
}

} // namespace
} // namespace Bench
