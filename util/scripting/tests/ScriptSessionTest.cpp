/*
 * Runs script sessions against a recording engine, factory and listener that write to one shared
 * log, so a single comparison checks both which calls happened and in what order. A session asks
 * the factory for an engine when it first has something to run, becomes that engine's current
 * session, and on destruction makes the previous one current again. Factory, listener, logger and
 * hold-back function are installed through static setters, so they reach beyond a single session
 * and have to be taken out again after use.
 */
#include "RecordingEngine.h"

#include <Poco/AutoPtr.h>
#include <Poco/Channel.h>
#include <Poco/Logger.h>
#include <Poco/Message.h>

#include <gtest/gtest.h>

#include <functional>

#include <memory>
#include <stdexcept>
#include <type_traits>
#include <vector>

using namespace ScriptTesting;

namespace
{

// The destructor gives the engine back to the previous session; a copy would give it back a second
// time.
static_assert(!std::is_copy_constructible_v<ScriptSession>, "a session must not be copied");
static_assert(!std::is_copy_assignable_v<ScriptSession>, "a session must not be copied");

class ScriptSessionTest : public ::testing::Test
{
protected:
    ScriptSessionTest() : _engine("lua", _log), _factory(_log), _listener(_log)
    {
        _engine.start();
        _factory.add("lua", &_engine);
        ScriptEngine::setFactory(&_factory);
        ScriptEngine::setListener(&_listener);
    }
    ~ScriptSessionTest() override
    {
        // The static pointers refer to members of this fixture, so they are cleared here, before
        // those members are destroyed.
        ScriptEngine::setFactory(nullptr);
        ScriptEngine::setListener(nullptr);
    }

    // Declared first because the recorders below are constructed with it; members are destroyed in
    // reverse order, so it also outlives them.
    Log _log;
    RecordingEngine _engine;
    RecordingFactory _factory;
    RecordingListener _listener;
    ScriptContext _context;
};

TEST_F(ScriptSessionTest, emptyCodeNeedsNoEngine)
{
    // With no factory a request for an engine fails, so the two true results below show that empty
    // code and an empty function return before asking.
    ScriptEngine::setFactory(nullptr);
    ScriptSession session(_context, "panel");
    EXPECT_TRUE(session.eval("", "lua"));
    EXPECT_TRUE(session.call(ScriptFunction()));
    EXPECT_FALSE(session.eval("x = 1", "lua")) << "no factory, no engine";
    EXPECT_TRUE(_log.empty());
    EXPECT_THROW(session.engine(), Poco::IllegalStateException);
}

// What waits for the project's trust neither runs nor fails, and no engine
// is asked for (starting one would run the project's exported script).
TEST_F(ScriptSessionTest, heldBackScriptsRunNothingAndFailNothing)
{
    // Static so that the lambda, which captures nothing, can read it and the test can switch it
    // later.
    static bool heldBack = true;
    ScriptSession::setHoldBack([] { return heldBack; });
    ScriptSession session(_context, "panel");
    ScriptFunction function;
    function.parse("f()", "lua");
    EXPECT_TRUE(session.eval("x = 1", "lua"));
    EXPECT_TRUE(session.call(function));
    // Unlike eval and call, which report success while held back, checkEngine answers false.
    EXPECT_FALSE(session.checkEngine("lua"));
    EXPECT_TRUE(_log.empty()) << "neither the factory nor the listener heard of it";

    heldBack = false;
    // Held-back scripts are dropped, not queued: the log shows x = 1 executed once and no call of
    // f().
    EXPECT_TRUE(session.eval("x = 1", "lua"));
    ScriptSession::setHoldBack(nullptr);
    EXPECT_EQ(_log, (Log{"create lua", "started panel", "lua: execute x = 1 in panel"}));
}

TEST_F(ScriptSessionTest, takesItsEngineOnFirstUseAndKeepsIt)
{
    ScriptSession session(_context, "panel");
    EXPECT_EQ(session.context(), &_context);
    EXPECT_TRUE(session.eval("x = 1", "lua"));
    ScriptFunction function;
    function.parse("f()", "other");
    EXPECT_TRUE(session.call(function)) << "a session with an engine ignores the language";
    _engine.setAnswer(false);
    EXPECT_FALSE(session.eval("fails()", "lua")) << "a script failure comes back as false";

    EXPECT_EQ(_log, (Log{"create lua", "started panel", "lua: execute x = 1 in panel",
                         "lua: call function f() in panel", "lua: execute fails() in panel"}));
    EXPECT_EQ(&session.engine(), &_engine);
    // scopeSession() is the session that was current before this one took the engine, here the
    // engine's root session.
    EXPECT_EQ(session.scopeSession()->scopeName(), "root");
}

TEST_F(ScriptSessionTest, functionsAskForTheirOwnLanguage)
{
    ScriptSession session(_context, "slide");
    ScriptFunction function;
    function.parse("f()", "python");
    EXPECT_FALSE(session.call(function));
    // The failed call left the session without an engine, so the next call asks the factory again,
    // now with the function's new language.
    function.parse("f()", "lua");
    EXPECT_TRUE(session.call(function));
    EXPECT_EQ(_log, (Log{"create python", "lua: resetFunction f()", "create lua", "started slide",
                         "lua: call function f() in slide"}));
}

TEST_F(ScriptSessionTest, nestedSessionsGiveTheEngineBackInOrder)
{
    const ScriptSession* root = _engine.session();
    // Held by pointer so that the test decides when each session ends. The inner one has to go
    // first, since each puts back the session it displaced.
    auto outer = std::make_unique<ScriptSession>(_context, "outer");
    ASSERT_TRUE(outer->eval("a", "lua"));
    EXPECT_EQ(_engine.session(), outer.get());
    EXPECT_EQ(outer->scopeSession(), root);

    auto inner = std::make_unique<ScriptSession>(_context, "inner");
    ASSERT_TRUE(inner->eval("b", "lua"));
    EXPECT_EQ(_engine.session(), inner.get());
    EXPECT_EQ(inner->scopeSession(), outer.get());

    inner.reset();
    EXPECT_EQ(_engine.session(), outer.get());
    outer.reset();
    EXPECT_EQ(_engine.session(), root);

    // Both sessions ask the factory, hence two "create lua" entries although they end up on the
    // same engine.
    EXPECT_EQ(_log, (Log{"create lua", "started outer", "lua: execute a in outer", "create lua",
                         "started inner", "lua: execute b in inner", "finished inner",
                         "finished outer"}));
}

TEST_F(ScriptSessionTest, aFailingFactoryIsReportedWithTheLanguageAsPassed)
{
    _factory.failWith([] { throw Poco::NotFoundException("No script engine for this language"); });
    ScriptSession session(_context, "console");
    EXPECT_FALSE(session.eval("x = 1", "LuA"));
    EXPECT_EQ(_log, (Log{"create LuA", "engineError LuA: No script engine for this language"}));

    _factory.failWith(nullptr);
    EXPECT_TRUE(session.eval("x = 1", "lua")) << "the factory is asked again";
    // Entries 0 and 1 come from the failed attempt and entry 2 is the second "create lua", so the
    // start notice is entry 3.
    EXPECT_EQ(_log.at(3), "started console");
}

TEST_F(ScriptSessionTest, aFactoryWithoutAnEngineFailsQuietly)
{
    ScriptSession session(_context, "console");
    // A factory that returns no engine without throwing gives a plain false; the listener gets no
    // engineError.
    EXPECT_FALSE(session.eval("x = 1", "ruby"));
    EXPECT_EQ(_log, (Log{"create ruby"}));
}

TEST_F(ScriptSessionTest, otherFactoryFailuresPassThrough)
{
    _factory.failWith([] { throw std::runtime_error("broken"); });
    ScriptSession session(_context, "console");
    // Poco::NotFoundException is turned into a false result, whereas this exception reaches the
    // caller and the listener is not told.
    EXPECT_THROW(session.eval("x = 1", "lua"), std::runtime_error);
    EXPECT_EQ(_log, (Log{"create lua"}));
}

TEST_F(ScriptSessionTest, withoutListenerNothingIsReported)
{
    ScriptEngine::setListener(nullptr);
    _factory.failWith([] { throw Poco::NotFoundException("none"); });
    {
        // The block ends the session inside the test, so a failed request, a start and a finish
        // all take place without a listener.
        ScriptSession session(_context, "quiet");
        EXPECT_FALSE(session.eval("x", "lua"));
        _factory.failWith(nullptr);
        EXPECT_TRUE(session.eval("x", "lua"));
    }
    EXPECT_EQ(_engine.session()->scopeName(), "root");
}

TEST_F(ScriptSessionTest, anEnginesOwnSessionSendsNoEvents)
{
    {
        RecordingEngine other("other", _log);
        // Bound to its engine from the start, so neither a factory request nor a start or finish
        // notice shows in the log. The engine is declared first and therefore outlives the
        // session.
        ScriptSession bound("bound", &other);
        EXPECT_TRUE(bound.eval("x", "lua"));
        EXPECT_EQ(other.session()->scopeName(), "root") << "never made current";
    }
    EXPECT_EQ(_log, (Log{"other: execute x in root"}));
}

// Keeps the text of every message logged through it.
class TextChannel : public Poco::Channel
{
public:
    void log(const Poco::Message& message) override { texts.push_back(message.getText()); }
    std::vector<std::string> texts;
};

// The finish notice goes out while the session is being destroyed, where an escaping exception
// would end the process; it is logged instead, and the previous session must still become current.
TEST_F(ScriptSessionTest, theEngineIsGivenBackWhenTheListenerFails)
{
    struct Case
    {
        const char* what;
        std::function<void()> fail;
        const char* logged;
    };
    // The logged text depends on what was thrown: a Poco exception adds its own name before the
    // message, a standard one gives only what(), and an int has no text to give.
    const Case cases[] = {
        {"Poco exception", [] { throw Poco::RuntimeException("listener gone"); },
         "Script session 'panel': finish notice failed: Runtime exception: listener gone"},
        {"standard exception", [] { throw std::runtime_error("listener gone"); },
         "Script session 'panel': finish notice failed: listener gone"},
        {"anything else", [] { throw 42; },
         "Script session 'panel': finish notice failed: unknown exception"},
    };
    Poco::AutoPtr<TextChannel> channel(new TextChannel);
    Poco::Logger& logger = Poco::Logger::get("ScriptSessionTest");
    logger.setChannel(channel);
    logger.setLevel(Poco::Message::PRIO_ERROR);
    ScriptEngine::setLogger(&logger);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The cases share one channel, and the comparison below expects exactly one message for
        // each.
        channel->texts.clear();
        _listener.failOnFinish(c.fail);
        const ScriptSession* root = _engine.session();
        {
            ScriptSession session(_context, "panel");
            ASSERT_TRUE(session.eval("x", "lua"));
        }
        EXPECT_EQ(_engine.session(), root);
        EXPECT_EQ(channel->texts, std::vector<std::string>{c.logged});
    }
    ScriptEngine::setLogger(nullptr);
    // Poco keeps a logger from Logger::get registered after the test, so its channel is taken off
    // again.
    logger.setChannel(nullptr);
}

} // namespace
