// What the C code engine's tests share: a program with one function per way a
// call can end, host functions that log what they see, and a fixture with
// an engine that compiled it.
#pragma once

#include "Hub/CScriptEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Hub
{
namespace Test
{

inline const char* const kProgram = R"(static int counter;
static int after;
static void hidden() {}
void ok() { counter++; hidden(); }
void loop() { for (;;); }
int divide() { volatile int z = 0; return 1 / z; }
void null_write() { *(volatile int*)0 = 1; }
int recurse(int n) { volatile char pad[64]; pad[0] = (char)n; return recurse(n + 1) + pad[0]; }
void overflow() { recurse(0); }
void failed_assert() { assert(0); }
void call_exit() { exit(1); }
void call_abort() { abort(); }
void call_error() { error("boom"); }
long write(int, const void*, unsigned long);
void chatty() { write(1, "noise\n", 6); }
void traced() { dbg_trace("hello"); dbg_trace("world"); }
void on_data(unsigned int time, const void* data, unsigned short size) {
    notify(time + 1, (const unsigned char*)data + 1, size - 1);
    after = 1;
}
char state(const float* input, float* output, char* valid) {
    output[0] = counter; output[1] = after; *valid = 1; return 0;
}
char data_event(const float* input, float* output, char* valid) {
    output[0] = input[0] + input[1]; output[2] = 7; *valid = 1; return 'x';
}
)";

// What the host functions saw, reached through the engine's user data.
struct HostLog
{
    std::vector<std::string> traces;
    std::vector<std::pair<unsigned, std::string>> notifications;
    std::thread::id thread;
    void* engine = nullptr;
    // notify with this time stamp: raiseError / throw.
    unsigned raiseAt = ~0u;
    unsigned throwAt = ~0u;
    // notify with this time stamp calls back into the engine: a call, or a
    // reset that would end the runner in use.
    unsigned reenterAt = ~0u;
    bool reenterWithReset = false;
};

inline void traceHost(void* engine, const char* text)
{
    auto* log = static_cast<HostLog*>(static_cast<CScriptEngine*>(engine)->getUserData());
    log->traces.push_back(text);
    log->thread = std::this_thread::get_id();
    log->engine = engine;
}

inline void notifyHost(void* engine, unsigned int time, const void* data, unsigned short size)
{
    auto* self = static_cast<CScriptEngine*>(engine);
    auto* log = static_cast<HostLog*>(self->getUserData());
    if (time == log->raiseAt)
    {
        self->raiseError("full");
        log->traces.push_back("after raiseError"); // must not run
    }
    if (time == log->throwAt)
        throw std::runtime_error("host failed");
    if (time == log->reenterAt && log->reenterWithReset)
        self->reset();
    if (time == log->reenterAt)
    {
        CScriptEngine::SimpleFunctionCaller simple;
        self->call("ok", simple, 5000);
    }
    log->notifications.emplace_back(time, std::string(static_cast<const char*>(data), size));
}

inline void prepare(CScriptEngine& engine, HostLog& log)
{
    engine.setUserData(&log);
    engine.addFunction(reinterpret_cast<void*>(&traceHost), "dbg_trace", {"const char*"}, "void");
    engine.addFunction(reinterpret_cast<void*>(&notifyHost), "notify",
                       {"unsigned int", "const void*", "unsigned short"}, "void");
    engine.compile(kProgram, "");
}

// counter and after of the running program.
inline std::pair<float, float> programState(CScriptEngine& engine)
{
    const float input[1] = {0};
    float output[2] = {-1, -1};
    char valid = 0;
    CCodeFuncCaller caller(input, 1, output, 2, &valid);
    engine.call("state", caller, 5000);
    return {output[0], output[1]};
}

// What the program's function name(input, output, valid) leaves in output[0].
inline float firstOutput(CScriptEngine& engine, const std::string& name)
{
    const float input[1] = {0};
    float output[1] = {0};
    char valid = 0;
    CCodeFuncCaller caller(input, 1, output, 1, &valid);
    engine.call(name, caller, 5000);
    return output[0];
}

// Of this process, or of the process with that id.
inline std::size_t openDescriptors(int process = 0)
{
    std::size_t count = 0;
    const std::string folderName =
        "/proc/" + (process ? std::to_string(process) : std::string("self")) + "/fd";
    if (DIR* folder = ::opendir(folderName.c_str()))
    {
        while (::readdir(folder))
            ++count;
        ::closedir(folder);
    }
    return count;
}

// The process group of a process, -1 when it has gone.
inline int groupOf(int process)
{
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::string line;
    if (!std::getline(stat, line) || line.rfind(')') == std::string::npos)
        return -1;
    // After the name: state, parent, group.
    std::istringstream fields(line.substr(line.rfind(')') + 1));
    std::string state;
    int parent = 0, group = -1;
    fields >> state >> parent >> group;
    return group;
}

inline std::vector<int> membersOf(int group)
{
    std::vector<int> members;
    if (DIR* folder = ::opendir("/proc"))
    {
        while (const dirent* entry = ::readdir(folder))
        {
            const int process = std::atoi(entry->d_name);
            if (process > 0 && groupOf(process) == group)
                members.push_back(process);
        }
        ::closedir(folder);
    }
    return members;
}

class CScriptEngineTest : public ::testing::Test
{
protected:
    void SetUp() override { prepare(_engine, _log); }

    CScriptEngine _engine;
    HostLog _log;
    CScriptEngine::SimpleFunctionCaller _simple;
};

} // namespace Test
} // namespace Hub
