// The runner processes behind the C code engine: replaced when killed from
// outside, never left behind after time-outs, one per engine, and not tied
// to the thread that started them.
#include "CCodeTestSupport.h"

#include <Poco/Exception.h>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <thread>

using namespace Hub;
using namespace Hub::Test;

TEST(CScriptEngineConcurrencyTest, TwoEnginesCalledAtOnce)
{
    auto run = [](float offset, int* failures)
    {
        CScriptEngine engine;
        HostLog log;
        prepare(engine, log);
        for (int i = 0; i < 200; ++i)
        {
            const float input[2] = {offset, static_cast<float>(i)};
            float output[3] = {0, 0, 0};
            char valid = 0;
            CCodeFuncCaller caller(input, 2, output, 3, &valid);
            engine.call("data_event", caller, 5000);
            if (output[0] != offset + i)
                ++*failures;
        }
    };
    int failures[2] = {0, 0};
    std::thread first(run, 1000.0f, &failures[0]);
    std::thread second(run, 5000.0f, &failures[1]);
    first.join();
    second.join();
    EXPECT_EQ(0, failures[0]);
    EXPECT_EQ(0, failures[1]);
}

TEST_F(CScriptEngineTest, ARunnerKilledFromOutsideIsReplaced)
{
    _engine.call("ok", _simple, 5000);
    const int killed = _engine.getRunnerProcessId();
    ASSERT_GT(killed, 0);
    ::kill(killed, SIGKILL);
    try
    {
        _engine.call("ok", _simple, 5000);
        FAIL() << "no exception";
    }
    catch (const Poco::RuntimeException& e)
    {
        EXPECT_EQ("The C code runner ended unexpectedly", e.message());
    }
    // A new runner with the program compiled again: its statics start afresh.
    _engine.call("ok", _simple, 5000);
    EXPECT_NE(killed, _engine.getRunnerProcessId());
    EXPECT_EQ(1.0f, programState(_engine).first);
}

TEST(CScriptEngineThreadTest, TheRunnerOutlivesTheThreadThatStartedIt)
{
    CScriptEngine engine;
    std::thread([&] { engine.compile("int f() { return 1; }\n", ""); }).join();
    const int runner = engine.getRunnerProcessId();
    ASSERT_GT(runner, 0);
    CScriptEngine::SimpleFunctionCaller simple;
    EXPECT_NO_THROW(engine.call("f", simple, 5000));
    EXPECT_EQ(runner, engine.getRunnerProcessId());
}

TEST_F(CScriptEngineTest, AResetReplacesARunnerKilledFromOutside)
{
    _engine.call("ok", _simple, 5000);
    ::kill(_engine.getRunnerProcessId(), SIGKILL);
    _engine.reset();
    _engine.compile("void f() {}\n", "");
    EXPECT_NO_THROW(_engine.call("f", _simple, 5000));
}

TEST_F(CScriptEngineTest, WhatUserCodePrintsLeavesTheProtocolAlone)
{
    _engine.call("chatty", _simple, 5000);
    _engine.call("ok", _simple, 5000);
    EXPECT_EQ(1.0f, programState(_engine).first);
}

TEST_F(CScriptEngineTest, TimeOutsLeaveNoProcessOrDescriptorBehind)
{
    _engine.call("ok", _simple, 5000);
    const std::size_t descriptors = openDescriptors();
    for (int i = 0; i < 50; ++i)
        EXPECT_THROW(_engine.call("loop", _simple, 20), Poco::TimeoutException);
    _engine.call("ok", _simple, 5000);
    EXPECT_EQ(descriptors, openDescriptors());
    // The one runner alive is this engine's; none is left unreaped.
    int status = 0;
    EXPECT_EQ(0, ::waitpid(-1, &status, WNOHANG));
}
