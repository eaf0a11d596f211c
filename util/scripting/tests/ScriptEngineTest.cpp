/*
 * Checks the script engine's own bookkeeping: the current session, the set of engines that get
 * notices, and the static factory, listener and logger. Recording engines write to a log that the
 * tests compare, and a counting channel shows which messages reach a logger. The static pointers
 * outlast a test, so the fixture clears them before and after each one.
 */
#include "RecordingEngine.h"

#include <Poco/AutoPtr.h>
#include <Poco/Channel.h>
#include <Poco/Logger.h>
#include <gtest/gtest.h>

#include <memory>

using namespace ScriptTesting;

namespace
{

class ScriptEngineTest : public ::testing::Test
{
protected:
    void SetUp() override { clearStatics(); }
    void TearDown() override { clearStatics(); }

    // The tests register local objects, which die at the end of the test body; a pointer left set
    // would dangle in the next test.
    static void clearStatics()
    {
        ScriptEngine::setFactory(nullptr);
        ScriptEngine::setListener(nullptr);
        ScriptEngine::setLogger(nullptr);
    }

    Log _log;
};

TEST_F(ScriptEngineTest, startsWithItsOwnRootSession)
{
    RecordingEngine engine("e", _log);
    const ScriptSession* root = engine.session();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->scopeName(), "root");
    EXPECT_EQ(root->context(), nullptr);
    EXPECT_EQ(root->scopeSession(), nullptr);
    EXPECT_EQ(&root->engine(), &engine);

    ScriptSession other("other", &engine);
    EXPECT_EQ(engine.setSession(&other), root);
    EXPECT_EQ(engine.session(), &other);
    // Puts the root session back before other is destroyed, so the engine is not left with a
    // pointer to a dead session.
    EXPECT_EQ(engine.setSession(root), &other);
}

TEST_F(ScriptEngineTest, notificationsReachOnlyStartedLiveEngines)
{
    ScriptContext context;
    ScriptFunction function;
    // With no engines at all nothing is called.
    ScriptEngine::notifyResetContext(&context);
    ScriptEngine::notifyResetFunction(&function);

    RecordingEngine stopped("stopped", _log);
    {
        RecordingEngine started("started", _log);
        started.start();
        ScriptEngine::notifyResetContext(&context);
        ScriptEngine::notifyResetFunction(&function);
        // The function has no body, so its line ends right after "resetFunction ".
        EXPECT_EQ(_log, (Log{"started: resetContext {}", "started: resetFunction "}));

        started.stop();
        ScriptEngine::notifyResetContext(&context);
        EXPECT_EQ(_log.size(), 2u) << "a stopped engine hears nothing";
        // Started again so that the silence after the block comes from the engine's destruction
        // and not from its stopped state.
        started.start();
    }
    _log.clear();
    ScriptEngine::notifyResetContext(&context);
    EXPECT_TRUE(_log.empty()) << "a destroyed engine is out of the set";

    stopped.start();
    ScriptEngine::notifyResetContext(&context);
    EXPECT_EQ(_log, (Log{"stopped: resetContext {}"})) << "engines restart any number of times";
}

TEST_F(ScriptEngineTest, callWithoutResultAnswersLikeTheFullCall)
{
    RecordingEngine engine("e", _log);
    for (bool answer : {true, false})
    {
        engine.setAnswer(answer);
        EXPECT_EQ(engine.call("f", {ScriptValue(1), ScriptValue("x")}), answer);
    }
    EXPECT_EQ(_log, (Log{"e: call f in root", "e: call f in root"}));
}

TEST_F(ScriptEngineTest, holdsFactoryAndListener)
{
    RecordingFactory factory(_log);
    RecordingListener listener(_log);
    ScriptEngine::setFactory(&factory);
    ScriptEngine::setListener(&listener);
    EXPECT_EQ(ScriptEngine::factory(), &factory);
    EXPECT_EQ(ScriptEngine::listener(), &listener);
}

class CountingChannel : public Poco::Channel
{
public:
    void log(const Poco::Message&) override { ++count; }
    int count = 0;
};

TEST_F(ScriptEngineTest, loggerFallsBackToASilentNullLogger)
{
    Poco::Logger& silent = ScriptEngine::logger();
    EXPECT_EQ(&ScriptEngine::logger(), &silent);
    EXPECT_EQ(silent.name(), "null");
    EXPECT_EQ(silent.getLevel(), 0);
    EXPECT_TRUE(silent.getChannel().isNull());
    EXPECT_FALSE(silent.fatal());

    Poco::AutoPtr<CountingChannel> channel(new CountingChannel);
    Poco::Logger& own = Poco::Logger::get("ScriptEngineTest");
    own.setChannel(channel);
    own.setLevel(Poco::Message::PRIO_INFORMATION);
    ScriptEngine::setLogger(&own);
    ScriptEngine::logger().information("shown");
    EXPECT_EQ(channel->count, 1);

    ScriptEngine::setLogger(nullptr);
    EXPECT_EQ(&ScriptEngine::logger(), &silent);
    // Fatal is the highest priority, and the count staying at 1 shows that the message did not
    // reach the earlier channel.
    ScriptEngine::logger().fatal("hidden");
    EXPECT_EQ(channel->count, 1);
    // Poco keeps loggers made by get in a registry for the whole process, so the channel is taken
    // off again before the test ends.
    own.setChannel(nullptr);
}

} // namespace
