/*
 * Checks how elements of script contexts appear in Lua and when they go out of reach again.
 * Elements of a global context become Lua globals at a run, those of a session's context can be
 * reached during one execute, and a ScriptFunction keeps its own until its context or the function
 * itself changes. Scripts record what they see in Lua globals, and the tests read these back
 * through isSet() and valueOf(), since another run would publish the global context again before
 * the check.
 */
#include "LuaTestSupport.h"
#include "ProbeObjects.h"

#include "Util/Scripting/ScopedScriptElement.h"
#include "Util/Scripting/ScriptContext.h"
#include "Util/Scripting/ScriptFunction.h"

#include <Poco/Exception.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace LuaTesting;

namespace
{

class LuaContextTest : public LuaEngineTest
{
protected:
    void SetUp() override
    {
        LuaEngineTest::SetUp();
        loadProbe();
        // Checks that run through call(), which publishes nothing.
        run("function isSet(name) return rawget(_G, name) ~= nil end\n"
            "function valueOf(name) return _G[name] end");
    }

    // rawget looks only into the globals table itself, past any metatable, whereas valueOf also
    // finds what an __index entry supplies.
    bool isSet(const std::string& name)
    {
        return callGlobal("isSet", {ScriptValue(name)}).toBool();
    }

    // The start value 10 is the base of the results expected below: two adds of 1 give 12.
    Probe::Counter counter{10};
    Probe::Counter other{20};
};

} // namespace

TEST_F(LuaContextTest, GlobalElementsArePublishedAsBorrowedBindingObjects)
{
    ScriptContext global(ScriptContext::Global);
    std::unique_ptr<Probe::Counter> owned(new Probe::Counter(1));
    bool destroyed = false;
    owned->watchDestruction(&destroyed);
    ScopedScriptElement counterElement(global, owned.get(), "counter");
    ScopedScriptElement nothing(global, static_cast<Probe::Counter*>(nullptr), "nothing");

    run("counter:add(5)\n"
        "assert(swig_type(counter) == 'Probe::Counter *')\n"
        "assert(nothing == nil)");
    // 1 + 5: the script changed the native object, not a copy.
    EXPECT_EQ(owned->value(), 6);

    // Lua does not own what a context publishes.
    run("counter = nil\ncollectgarbage('collect')");
    EXPECT_FALSE(destroyed);
    // Had Lua deleted the object, the unique_ptr would delete it a second time.
    if (destroyed)
        owned.release();

    run("function giveCounter() return counter end");
    ScriptValue result;
    // A counter is userdata but no matrix, so it cannot be turned into a script value as a result.
    EXPECT_THROW(engine.call("giveCounter", result, {}), Poco::DataFormatException);
}

TEST_F(LuaContextTest, ElementOfAnUnwrappedTypeIsRefused)
{
    Probe::Unwrapped unwrapped;
    ScriptContext context;
    // Attached ahead of the unwrapped element, so a publication that stopped halfway could leave
    // counter behind.
    context.attachElement(&counter, typeid(Probe::Counter*), "counter");
    context.attachElement(&unwrapped, typeid(Probe::Unwrapped*), "unwrapped");
    {
        ScriptSession session(context, "panel");
        try
        {
            session.eval("x = 1", "lua");
            FAIL() << "no exception";
        }
        catch (const Poco::RuntimeException& exception)
        {
            EXPECT_EQ(exception.message(),
                      "Element type 'Probe::Unwrapped *' is not wrapped for Lua script engine");
        }
    }
    // Nothing of the context was published, and nothing ran.
    EXPECT_FALSE(isSet("counter"));
    EXPECT_FALSE(isSet("x"));

    // An engine without any module knows no type at all.
    LuaScriptEngine bare;
    bare.start();
    ScriptContext global(ScriptContext::Global);
    global.attachElement(&counter, typeid(Probe::Counter*), "counter");
    EXPECT_THROW(bare.execute("x = 1"), Poco::RuntimeException);
}

TEST_F(LuaContextTest, ResettingTheGlobalContextClearsAllItsNames)
{
    ScriptContext global(ScriptContext::Global);
    global.attachElement(&counter, typeid(Probe::Counter*), "counter");
    global.attachElement(&other, typeid(Probe::Counter*), "other");
    // The chunk does nothing itself; running it is what publishes the elements.
    run("local _ = 0");
    EXPECT_TRUE(isSet("counter"));
    EXPECT_TRUE(isSet("other"));

    global.detachElement("other");
    EXPECT_FALSE(isSet("counter"));
    EXPECT_FALSE(isSet("other"));

    // The next run publishes what is left.
    run("local _ = 0");
    EXPECT_TRUE(isSet("counter"));
    EXPECT_FALSE(isSet("other"));
}

TEST_F(LuaContextTest, SessionObjectsBelongToOneExecute)
{
    ScriptContext panelContext;
    ScopedScriptElement panel(panelContext, &counter, "panel");
    {
        ScriptSession session(panelContext, "panel");
        // later() looks panel up when it is called, not when it is defined, so it shows whether
        // the object is still there. laterValue() tests panel first because a method call on nil
        // would raise an error.
        ASSERT_TRUE(session.eval("seen = panel:value()\n"
                                 "kept = 42\n"
                                 "function later() return panel end\n"
                                 "function laterValue() return panel and panel:value() end",
                                 "lua"))
            << lastError();
    }
    // What the script defined stays; the panel is out of reach.
    EXPECT_EQ(callGlobal("valueOf", {ScriptValue("seen")}).toInt(), 10);
    EXPECT_EQ(callGlobal("valueOf", {ScriptValue("kept")}).toInt(), 42);
    EXPECT_TRUE(callGlobal("later").isNull());
    EXPECT_TRUE(callGlobal("laterValue").isNull());
    EXPECT_FALSE(isSet("panel"));
    run("assert(panel == nil)");
}

TEST_F(LuaContextTest, SessionObjectDetachedDuringTheRunIsGone)
{
    ScriptContext panelContext;
    // Held by pointer so that the listener can end the attachment in the middle of the script.
    std::unique_ptr<ScopedScriptElement> panel(
        new ScopedScriptElement(panelContext, &counter, "panel"));
    // Runs while the script stands at breakpoint(), between the assignments to before and after.
    listener.onBreakpoint = [&panel](const ScriptError&)
    {
        panel.reset();
        return true;
    };
    ScriptSession session(panelContext, "panel");
    ASSERT_TRUE(session.eval("before = panel ~= nil\nbreakpoint()\nafter = panel ~= nil", "lua"))
        << lastError();
    EXPECT_TRUE(callGlobal("valueOf", {ScriptValue("before")}).getBool());
    EXPECT_FALSE(callGlobal("valueOf", {ScriptValue("after")}).getBool());
}

TEST_F(LuaContextTest, FunctionsKeepTheirContextUntilItIsReset)
{
    ScriptContext panelContext;
    panelContext.attachElement(&counter, typeid(Probe::Counter*), "panel");
    ScriptFunction function;
    function.parse("function getPanel() return panel end\npanel:add(1)", "lua");
    // hasPanel comes from another chunk: getPanel must see the function's objects whoever calls
    // it.
    run("function hasPanel() return getPanel() ~= nil end");
    {
        ScriptSession session(panelContext, "panel");
        ASSERT_TRUE(session.call(function)) << lastError();
        ASSERT_TRUE(session.call(function)) << lastError();
    }
    // 10 + 1 + 1: the panel was there for the second call too.
    EXPECT_EQ(counter.value(), 12);
    // The function's objects are its own, not globals.
    EXPECT_FALSE(isSet("panel"));
    EXPECT_TRUE(callGlobal("hasPanel").getBool());

    panelContext.detachElement("panel");
    EXPECT_FALSE(callGlobal("hasPanel").getBool());
}

TEST_F(LuaContextTest, ResettingAFunctionTakesItsObjectsOutOfReach)
{
    // Closures made by the body outlive its chunk; once the function is gone
    // no reset of the context would reach them, so its objects go at once.
    ScriptContext panelContext;
    panelContext.attachElement(&counter, typeid(Probe::Counter*), "panel");
    // Can be defined before getPanel exists, since the name is looked up at each call; every turn
    // of the loop below therefore tests the getPanel made in that turn.
    run("function hasPanel() return getPanel() ~= nil end");
    using Change = std::function<void(std::unique_ptr<ScriptFunction>&)>;
    const std::vector<std::pair<std::string, Change>> changes = {
        {"reset", [](std::unique_ptr<ScriptFunction>& f) { f->reset(); }},
        {"new body", [](std::unique_ptr<ScriptFunction>& f) { f->parse("x = 1", "lua"); }},
        {"destroyed", [](std::unique_ptr<ScriptFunction>& f) { f.reset(); }},
    };
    for (const auto& change : changes)
    {
        std::unique_ptr<ScriptFunction> function(new ScriptFunction);
        function->parse("function getPanel() return panel end", "lua");
        {
            ScriptSession session(panelContext, "panel");
            ASSERT_TRUE(session.call(*function)) << lastError();
        }
        // Shows that the panel was in reach before the change, so the later false is due to the
        // change.
        EXPECT_TRUE(callGlobal("hasPanel").getBool()) << change.first;
        change.second(function);
        EXPECT_FALSE(callGlobal("hasPanel").getBool()) << change.first;
    }
    // The context itself is untouched and can still be reset.
    panelContext.detachElement("panel");
    EXPECT_TRUE(panelContext.getElements().empty());
}

TEST_F(LuaContextTest, ChangingAFunctionCompilesItsNewBody)
{
    ScriptFunction function;
    function.parse("version = 1", "lua");
    ASSERT_TRUE(engine.call(function));
    // The same ScriptFunction object gets new text; an engine that went on using the first
    // compiled chunk would leave version at 1.
    function.parse("version = 2", "lua");
    ASSERT_TRUE(engine.call(function));
    EXPECT_EQ(callGlobal("valueOf", {ScriptValue("version")}).toInt(), 2);
}

TEST_F(LuaContextTest, LuaErrorsUnwindNativeDestructors)
{
    ScriptContext global(ScriptContext::Global);
    global.attachElement(&counter, typeid(Probe::Counter*), "counter");
    EXPECT_FALSE(engine.execute("Probe.guardedError(counter)"));
    EXPECT_EQ(lastError(), "raised while a guard was alive");
    // 10 became 11: the guard's destructor ran although the call was left by a Lua error.
    EXPECT_EQ(counter.value(), 11);
}
