// The runner processes behind the C code engine: replaced when killed from
// outside, never left behind after time-outs, one per engine, not tied to
// the thread that started them, starting no process and flooding no log.
#include "CCodeTestSupport.h"
#include "RunnerOutput.h"

#include "WeftTest/LogCapture.h"

#include <Poco/Exception.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>

using namespace Hub;
using namespace Hub::Test;

TEST(CScriptEngineConcurrencyTest, TwoEnginesCalledAtOnce)
{
    // Each thread has an engine and a failure count of its own, so nothing here needs a lock; the
    // counts are read only after both joins.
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
            // One thread expects 1000 to 1199, the other 5000 to 5199. The ranges do not meet, so
            // an answer that reached the wrong engine counts as a failure. Floats hold these sums
            // exactly.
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
    // Must hold before the kill: given 0, kill would signal the test's own process group.
    ASSERT_GT(killed, 0);
    ::kill(killed, SIGKILL);
    try
    {
        // The call that meets the dead runner reports it rather than retrying unseen; only the
        // call after it gets a new runner.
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
    // Joined at once, so the starting thread is gone before the first call. A runner tied to that
    // thread, as a Linux parent-death signal would tie it, would be gone too.
    std::thread([&] { engine.compile("int f() { return 1; }\n", ""); }).join();
    const int runner = engine.getRunnerProcessId();
    ASSERT_GT(runner, 0);
    CScriptEngine::SimpleFunctionCaller simple;
    EXPECT_NO_THROW(engine.call("f", simple, 5000));
    // The same id shows that the first runner answered, not a quiet replacement.
    EXPECT_EQ(runner, engine.getRunnerProcessId());
}

TEST_F(CScriptEngineTest, AResetReplacesARunnerKilledFromOutside)
{
    _engine.call("ok", _simple, 5000);
    ::kill(_engine.getRunnerProcessId(), SIGKILL);
    // With no call between the kill and the reset, no exception is due here, unlike in the test
    // above.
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
    // Counted after a first call, so that a running runner's descriptors are in the baseline; the
    // call after the loop restores that state before the second count.
    const std::size_t descriptors = openDescriptors();
    for (int i = 0; i < 50; ++i)
        EXPECT_THROW(_engine.call("loop", _simple, 20), Poco::TimeoutException);
    _engine.call("ok", _simple, 5000);
    EXPECT_EQ(descriptors, openDescriptors());
    // The one runner alive is this engine's; none is left unreaped.
    int status = 0;
    // With WNOHANG, 0 means that children exist but none has ended. An unreaped one would give its
    // id, and no child at all would give -1.
    EXPECT_EQ(0, ::waitpid(-1, &status, WNOHANG));
}

TEST(CScriptEngineProcessTest, UserCodeStartsNoProcessAndItsFloodReachesTheLogCapped)
{
    WeftTest::LogCapture log;
    CScriptEngine engine;
    engine.compile(R"(int fork(void);
int system(const char*);
int printf(const char*, ...);
char spawn(const float* input, float* output, char* valid) {
    output[0] = fork(); output[1] = system("true"); *valid = 1; return 0;
}
void flood() {
    if (fork() == 0) for (;;) printf("from a child\n");
    for (;;) printf("%s\n", "a line of output that never ends");
}
)",
                   "");
    const float input[1] = {0};
    float output[2] = {0, 0};
    char valid = 0;
    CCodeFuncCaller caller(input, 1, output, 2, &valid);
    engine.call("spawn", caller, 5000);
    EXPECT_EQ(-1.0f, output[0]);
    EXPECT_NE(0.0f, output[1]); // the command never ran
    const int runner = engine.getRunnerProcessId();
    // The runner leads its own process group, so membersOf(runner) below would also find a child
    // that user code had left in it.
    EXPECT_EQ(runner, groupOf(runner));

    CScriptEngine::SimpleFunctionCaller simple;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(engine.call("flood", simple, 300), Poco::TimeoutException);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(membersOf(runner).empty());

    std::size_t forwarded = 0;
    std::size_t droppedLines = 0;
    const std::string prefix = "C code: ";
    for (const std::string& line : log.texts())
    {
        // The 1 stands for the line end the log text lacks: "C code: abc" counts 3 + 1 = 4 bytes.
        if (line.rfind(prefix, 0) == 0)
            forwarded += line.size() - prefix.size() + 1;
        else if (line.find("bytes of its output dropped") != std::string::npos)
            ++droppedLines;
    }
    // Without this, a log that received nothing would meet the upper bound too.
    EXPECT_GT(forwarded, 0u);
    EXPECT_LE(forwarded, RunnerOutput::BurstBytes + RunnerOutput::BytesPerSecond * seconds);
    EXPECT_EQ(1u, droppedLines);
}
