// What the Lua engine tests share: a listener and a log channel that record
// what they hear, a factory that hands out the engine under test, and a
// fixture with a started engine wired to them.
#pragma once

#include "Util/Scripting/LuaScriptEngine.h"
#include "Util/Scripting/ScriptEngineFactory.h"
#include "Util/Scripting/ScriptEngineListener.h"
#include "Util/Scripting/ScriptError.h"
#include "Util/Scripting/ScriptSession.h"

#include <Poco/AutoPtr.h>
#include <Poco/Channel.h>
#include <Poco/Logger.h>
#include <Poco/Message.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace LuaTesting
{

using namespace Util::Scripting;

class RecordingListener : public ScriptEngineListener
{
public:
    void onScriptSessionError(const ScriptError& error, const ScriptSession& session) override
    {
        errors.push_back(error);
        errorSessions.push_back(session.scopeName());
    }

    bool onScriptSessionBreakpoint(const ScriptError& error, const ScriptSession&) override
    {
        breakpoints.push_back(error);
        return onBreakpoint ? onBreakpoint(error) : true;
    }

    void onScriptSessionStarted(const ScriptSession&) override {}
    void onScriptSessionFinished(const ScriptSession&) override {}
    void onScriptEngineError(const std::string&, const std::string&) override {}

    std::vector<ScriptError> errors;
    std::vector<std::string> errorSessions;
    std::vector<ScriptError> breakpoints;
    // Decides each breakpoint; without it every breakpoint continues.
    std::function<bool(const ScriptError&)> onBreakpoint;
};

class RecordingChannel : public Poco::Channel
{
public:
    void log(const Poco::Message& message) override
    {
        if (failure)
            throw Poco::IOException(failure);
        lines.emplace_back(message.getPriority(), message.getText());
    }

    std::vector<std::pair<Poco::Message::Priority, std::string>> lines;
    // When set, every message fails with this text.
    const char* failure = nullptr;
};

// Hands out one engine for every language.
class SingleEngineFactory : public ScriptEngineFactory
{
public:
    explicit SingleEngineFactory(ScriptEngine& engine) : _engine(engine) {}
    ScriptEngine* createScriptEngine(const std::string&) const override { return &_engine; }

private:
    ScriptEngine& _engine;
};

class LuaEngineTest : public ::testing::Test
{
protected:
    LuaEngineTest() : factory(engine), channel(new RecordingChannel) {}

    void SetUp() override
    {
        Poco::Logger& logger = Poco::Logger::get("LuaScriptEngineTest");
        logger.setChannel(channel);
        logger.setLevel(Poco::Message::PRIO_INFORMATION);
        ScriptEngine::setLogger(&logger);
        ScriptEngine::setListener(&listener);
        ScriptEngine::setFactory(&factory);
        engine.start();
    }

    void TearDown() override
    {
        ScriptEngine::setFactory(nullptr);
        ScriptEngine::setListener(nullptr);
        ScriptEngine::setLogger(nullptr);
    }

    void loadProbe() { engine.loadModule("Probe"); }

    // The result of calling the global function name, which must succeed.
    ScriptValue callGlobal(const std::string& name, const std::vector<ScriptValue>& args = {})
    {
        ScriptValue result;
        EXPECT_TRUE(engine.call(name, result, args)) << lastError();
        return result;
    }

    // Runs code that must succeed.
    void run(const std::string& code) { ASSERT_TRUE(engine.execute(code)) << lastError(); }

    // Runs code that must fail with one reported error, and returns that error.
    ScriptError failure(const std::string& code)
    {
        listener.errors.clear();
        EXPECT_FALSE(engine.execute(code)) << code;
        EXPECT_EQ(listener.errors.size(), 1u) << code;
        return listener.errors.empty() ? ScriptError("(no error reported)")
                                       : listener.errors.back();
    }

    std::string lastError() const
    {
        return listener.errors.empty() ? std::string("(no error reported)")
                                       : listener.errors.back()._message;
    }

    LuaScriptEngine engine;
    SingleEngineFactory factory;
    RecordingListener listener;
    Poco::AutoPtr<RecordingChannel> channel;
};

} // namespace LuaTesting
