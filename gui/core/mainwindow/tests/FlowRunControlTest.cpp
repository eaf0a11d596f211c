// Running the flows with the real Lua engine plug-in: the "onStart" and
// "onStop" callbacks of the project's script, the boxes of their failures,
// no engine at all, one step, and undo locked while scripts run.
#include "Bench/Testing/PinTestProject.h"
#include "QuillbenchVersion.h"

#include "Bench/FilterManagerElement.h"
#include "Bench/FlowCallbackWatcher.h"
#include "Bench/FlowRunControl.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/Project.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/ScriptSessionListener.h"
#include "Bench/Testing/AnsweringPresenter.h"
#include "Bench/Testing/LuaPlugin.h"
#include "Bench/UndoEngine.h"

#include "Util/Scripting/ScriptContext.h"
#include "Util/Scripting/ScriptEngine.h"
#include "Util/Scripting/ScriptSession.h"
#include "Util/System/CodeTrust.h"
#include "Weft/Core/FlowManager.h"

#include <Poco/Environment.h>

#include <QCoreApplication>
#include <QUndoStack>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Bench
{
namespace
{

using namespace Util::Scripting;
using Testing::AnsweringPresenter;

// Starts and stops the two flows of a small test project, mostly through FlowRunControl, and
// checks what the project's Lua script noted and which dialogs the user would have seen. A test
// first loads its script with loadLua(), unless it needs no engine, then acts on the flows or
// opens script sessions, and last reads the outcome from calls(), titles() or the presenter. The
// Lua state lives in the project's engine, so a session opened later by calls() still sees what
// the callbacks wrote. PATH and the engine's listener are shared by the whole process, which is
// why the fixture sets both and puts them back.
class FlowRunControlTest : public ::testing::Test
{
protected:
    FlowRunControlTest() : _searchPath(Poco::Environment::get("PATH", ""))
    {
        // The bindings folder goes in front, so it is searched before every other entry of PATH.
        Poco::Environment::set("PATH", std::string(PROJECT_BINDINGS_FOLDER) + ":" + _searchPath);
        // The members exist by the time this body runs, so the address handed over is that of a
        // finished listener.
        ScriptEngine::setListener(&_listener);
    }
    ~FlowRunControlTest() override
    {
        // Stops what a test left running, for example after a failed ASSERT, while the listener is
        // still registered and PATH still has the bindings folder.
        FlowRunControl::apply(project(), false, nullptr);
        // The listener is a member and is destroyed right after this body, so the engine must not
        // keep its address.
        ScriptEngine::setListener(nullptr);
        Poco::Environment::set("PATH", _searchPath);
    }

    Project& project() { return *_blocks.project(); }

    void loadLua(const std::string& script)
    {
        // The property is set before the plug-in is loaded, so the script is already in place when
        // the engine appears.
        project().setProperty("Exported Script", script);
        Testing::loadLuaPlugin(project(), LUA_PLUGIN_PATH);
    }

    // Callbacks that note each call, which calls() reads back.
    void loadNotingCallbacks()
    {
        // The calls are joined in one string, so it shows their order as well as their number: a
        // callback run twice would read "start;start;".
        loadLua("calls = ''\n"
                "function onStart() calls = calls .. 'start;' end\n"
                "function onStop() calls = calls .. 'stop;' end\n"
                "function probe() return calls end");
    }

    // Runs a trivial chunk first, since eval() is what names the language; only then is
    // session.engine() asked to call probe(). The checks are EXPECT because ASSERT cannot be used
    // in a function that returns a value.
    std::string calls()
    {
        ScriptContext context;
        ScriptSession session(context, "probe");
        ScriptValue result;
        EXPECT_TRUE(session.eval("return 0", "lua"));
        EXPECT_TRUE(session.engine().call("probe", result, {}));
        return result.toString();
    }

    // A block sending its tag into a block that counts what it reads, in each flow.
    FilterElement* recorderChain(FilterManagerElement* flow)
    {
        // Both flows get blocks of the same two names, so a test has to keep the returned pointer
        // to tell the sinks apart.
        FilterElement* source = _blocks.add(flow, "source", "FilterRecorder");
        FilterElement* sink = _blocks.add(flow, "sink", "FilterRecorder");
        project().createLink(source->getOutputPin("out"), sink->getInputPin("in"), false);
        return sink;
    }

    // Gives one "title: text" per dialog in the order shown, so comparing with an empty list
    // proves that no dialog came up at all.
    QStringList titles() const
    {
        QStringList list;
        for (const Testing::PresentedDialog& dialog : _presenter.presented())
            list << dialog.title + ": " + dialog.text;
        return list;
    }

    std::string _searchPath;
    Testing::PinTestProject _blocks{"FlowRunControlTest"};
    // Declared before _listener, which is initialized with its address. No test shows this window.
    QWidget _window;
    ScriptSessionListener _listener{&_window};
    AnsweringPresenter _presenter;
};

TEST_F(FlowRunControlTest, WithoutCallbacksFlowsStartAndStopQuietly)
{
    // The script defines neither callback, and a missing callback must not count as a failure.
    loadLua("x = 1");
    FlowRunControl::apply(project(), true, &_window);
    EXPECT_TRUE(_blocks.flow()->isStarted());
    EXPECT_TRUE(_blocks.otherFlow()->isStarted());
    EXPECT_TRUE(_blocks.main().isStarted());
    EXPECT_TRUE(FlowRunControl::isAnyStarted(project()));

    FlowRunControl::apply(project(), false, &_window);
    EXPECT_FALSE(_blocks.main().isStarted());
    EXPECT_FALSE(FlowRunControl::isAnyStarted(project()));
    EXPECT_EQ(titles(), QStringList());
}

TEST_F(FlowRunControlTest, CallbacksRunAroundTheFlows)
{
    loadNotingCallbacks();
    FlowRunControl::apply(project(), true, &_window);
    FlowRunControl::apply(project(), false, &_window);

    EXPECT_EQ(calls(), "start;stop;");
    EXPECT_EQ(titles(), QStringList());
}

// Flows started and stopped by scripts (as in the player): "onStart" once
// when the first flow starts, "onStop" once when the last one stops, each
// after the change that caused it.
TEST_F(FlowRunControlTest, TheWatcherCallsTheCallbacksWhenTheFlowsStartAndStop)
{
    loadNotingCallbacks();
    FlowCallbackWatcher watcher(project(), &_window);
    // The number of running flows goes 1, 2, 1, 0, 1, 0. Only the changes from 0 to 1 and from 1
    // to 0 add a call, and the last two steps show that the watcher is ready for another run after
    // the first has ended.
    const struct
    {
        const char* step;
        std::function<void()> run;
        std::string calls; // after the step
    } steps[] = {
        {"first flow starts", [this] { _blocks.flow()->start(); }, "start;"},
        {"second flow starts", [this] { _blocks.otherFlow()->start(); }, "start;"},
        {"one still runs", [this] { _blocks.flow()->stop(); }, "start;"},
        {"last one stops", [this] { _blocks.otherFlow()->stop(); }, "start;stop;"},
        {"started again", [this] { _blocks.otherFlow()->start(); }, "start;stop;start;"},
        {"stopped again", [this] { _blocks.otherFlow()->stop(); }, "start;stop;start;stop;"},
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE(s.step);
        s.run();
        // The watcher's call is queued, so it has to be delivered here before calls() is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(calls(), s.calls);
    }
    EXPECT_EQ(titles(), QStringList());
}

// The end of the player's window: no event loop delivers a queued call any
// more, so "onStop" runs within the stop, once, and only after a run.
TEST_F(FlowRunControlTest, TheWatchersStopCallsOnStopAtOnceOnlyAfterARun)
{
    loadNotingCallbacks();
    FlowCallbackWatcher watcher(project(), &_window);

    // No flow has started yet, so this stop must not bring an "onStop" without its "onStart".
    watcher.stopFlows();
    EXPECT_EQ(calls(), "") << "nothing ran";

    _blocks.flow()->start();
    QCoreApplication::processEvents();
    // ASSERT, because the stop below proves something only if the start was really noted.
    ASSERT_EQ(calls(), "start;");
    watcher.stopFlows();
    EXPECT_FALSE(FlowRunControl::isAnyStarted(project()));
    // Read before any events are processed, which proves that "onStop" ran inside stopFlows()
    // itself.
    EXPECT_EQ(calls(), "start;stop;");
    // The stop's own queued notice finds nothing new.
    QCoreApplication::processEvents();
    EXPECT_EQ(calls(), "start;stop;");
    EXPECT_EQ(titles(), QStringList());
}

// A callback whose result the engine cannot take fails the call itself.
TEST_F(FlowRunControlTest, FailingCallbacksAreShownAndTheFlowsGoOn)
{
    // In Lua, print is a function value. Both callbacks run to their end without a Lua error, and
    // only the conversion of what they return fails.
    loadLua("function onStart() return print end\n"
            "function onStop() return print end");
    FlowRunControl::apply(project(), true, &_window);
    EXPECT_TRUE(_blocks.main().isStarted());
    FlowRunControl::apply(project(), false, &_window);
    EXPECT_FALSE(_blocks.main().isStarted());

    // One box for the start and one for the stop. ASSERT guards the indexing below.
    ASSERT_EQ(_presenter.presented().size(), 2u);
    EXPECT_EQ(_presenter.presented()[0].title, "Starting flow");
    EXPECT_EQ(_presenter.presented()[0].text,
              "Cannot execute onStart() script callback: Bad data format: Cannot convert a "
              "'function' value");
    EXPECT_EQ(_presenter.presented()[0].parent, &_window);
    EXPECT_EQ(_presenter.presented()[1].title, "Stopping flow");
    // Only the beginning is compared here; the reason that follows it was checked in full for the
    // start.
    EXPECT_TRUE(
        _presenter.presented()[1].text.startsWith("Cannot execute onStop() script callback: "));
}

// An exported script read while the project is restricted (an import from
// elsewhere into a project whose engine runs) waits for the trust.
TEST_F(FlowRunControlTest, AnExportedScriptSetWhileRestrictedDoesNotRun)
{
    loadLua("marker = 'own'\nfunction probe() return marker end");
    ScriptContext context;
    // The session is opened before the restriction, so that the engine is at hand and probe() can
    // be called while the project is restricted.
    ScriptSession session(context, "probe");
    ASSERT_TRUE(session.eval("return 0", "lua"));
    Util::System::CodeTrust::restrict("/received");
    project().setProperty("Exported Script", "marker = 'received'");
    ScriptValue result;
    // The outcome is kept in a variable so that trust is given back before the first ASSERT that
    // could leave the test.
    const bool called = session.engine().call("probe", result, {});
    Util::System::CodeTrust::trust("/received");
    ASSERT_TRUE(called);
    // Had the new script run, it would have overwritten the global and probe() would return
    // "received".
    EXPECT_EQ(result.toString(), "own");
}

TEST_F(FlowRunControlTest, WithoutAnEngineEachRunSaysSoAndTheFlowsStillRun)
{
    // No loadLua() in this test, so the project has no Lua engine.
    FlowRunControl::apply(project(), true, &_window);
    EXPECT_TRUE(_blocks.main().isStarted());
    FlowRunControl::apply(project(), false, &_window);
    EXPECT_FALSE(_blocks.main().isStarted());
    const QString box = "Running lua script: Script engine 'lua' not found!";
    // The same box twice, once for the start and once for the stop.
    EXPECT_EQ(titles(), (QStringList{box, box}));
    EXPECT_EQ(_presenter.presented()[0].parent, nullptr) << "the window is not shown";
}

TEST_F(FlowRunControlTest, AStepIsOnePassOfEveryFlow)
{
    FilterElement* main = recorderChain(_blocks.flow());
    FilterElement* other = recorderChain(_blocks.otherFlow());
    FlowRunControl::stepByStep(&_window);
    // Each sink counts its own reads, so 1 and then 2 in both flows means that a step passes
    // through each flow exactly once.
    EXPECT_EQ(main->getPropertyValue("Reads"), "1");
    EXPECT_EQ(other->getPropertyValue("Reads"), "1");
    FlowRunControl::stepByStep(&_window);
    EXPECT_EQ(main->getPropertyValue("Reads"), "2");
    EXPECT_EQ(other->getPropertyValue("Reads"), "2");
    EXPECT_FALSE(_blocks.main().isStarted());
    // There is no engine here either, yet a step brings no box, unlike a start through apply().
    EXPECT_EQ(titles(), QStringList());
}

TEST_F(FlowRunControlTest, NestedSessionsLockUndoOnce)
{
    loadLua("x = 1");
    QUndoStack stack;
    UndoEngine undo(&project(), stack);
    ScriptContext context;
    {
        ScriptSession outer(context, "outer");
        ASSERT_TRUE(outer.eval("x = 2", "lua"));
        // The eval has already returned, so it is the open session that holds the lock and not the
        // running chunk.
        EXPECT_TRUE(undo.isLocked());
        {
            ScriptSession inner(context, "inner");
            ASSERT_TRUE(inner.eval("x = 3", "lua"));
            // The count goes 1, 2, 1, 0 as the sessions open and close, and the lock is released
            // only at 0.
            EXPECT_EQ(_listener.getRunningScripts(), 2);
        }
        EXPECT_TRUE(undo.isLocked()) << "the outer session still runs";
    }
    EXPECT_FALSE(undo.isLocked());
    EXPECT_EQ(_listener.getRunningScripts(), 0);
}

TEST_F(FlowRunControlTest, ScriptErrorsAndBreakpointsGoToTheErrorDialog)
{
    loadLua("x = 1");
    ScriptContext context;
    ScriptSession session(context, "Panel script");
    // The answer is set beforehand because the dialog opens within eval().
    _presenter.answerAccept();
    EXPECT_FALSE(session.eval("error('boom')", "lua"));
    ASSERT_EQ(_presenter.presented().size(), 1u);
    EXPECT_EQ(_presenter.presented()[0].className, "Bench::ScriptErrorDialog");
    // The end of the title is the name the session was given above.
    EXPECT_EQ(_presenter.presented()[0].title, "Script execution error: Panel script");
}

} // namespace
} // namespace Bench
