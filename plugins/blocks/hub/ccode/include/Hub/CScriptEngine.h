// Compiles a small C program in memory and calls its functions. The program
// is compiled and run by a runner process of its own (weft-ccode-runner,
// beside the plug-ins), so that an endless loop, a fault or a stray write in
// user code never reaches this process: a call that exceeds its time limit
// kills the runner, and the next use starts a new one and compiles the
// program again (its static data starts afresh).
//
// No lock of its own: the owner serialises every operation. Host functions
// run on the thread that called call(); from inside one, every operation
// that reaches the runner fails with Poco::IllegalStateException (the runner
// is waiting for the host function's answer).
#pragma once

#include "Hub/CCodeProtocol.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Hub
{

class CScriptEngine
{
public:
    // One call into user code: how its arguments go to the runner and its
    // results come back.
    class FunctionCaller
    {
    public:
        virtual ~FunctionCaller();
        virtual CCodeProtocol::CallerKind getKind() const = 0;
        virtual void writeArguments(CCodeProtocol::Writer& message) const = 0;
        virtual void readResults(CCodeProtocol::Reader& reply) = 0;
    };

    // function(): no arguments, any result ignored.
    class SimpleFunctionCaller : public FunctionCaller
    {
    public:
        CCodeProtocol::CallerKind getKind() const override;
        void writeArguments(CCodeProtocol::Writer& message) const override;
        void readResults(CCodeProtocol::Reader& reply) override;
    };

    // The host functions user code can be offered (addFunction), by name:
    // "dbg_trace" (argument "const char*") and "notify" (arguments
    // "unsigned int", "const void*", "unsigned short"), both returning
    // "void". The first argument is the engine.
    using TraceFunction = void (*)(void* engine, const char* text);
    using NotifyFunction = void (*)(void* engine, unsigned int timeStamp, const void* data,
                                    unsigned short size);

    // The runner beside the running program.
    CScriptEngine();
    explicit CScriptEngine(const std::string& runnerPath);
    virtual ~CScriptEngine();
    CScriptEngine(const CScriptEngine&) = delete;
    CScriptEngine& operator=(const CScriptEngine&) = delete;

    // A new compiler state: paths, symbols, host functions and the program are
    // forgotten; the user data stays.
    void reset();
    int addIncludePath(const std::string& path);
    int addLibraryPath(const std::string& path);
    int defineSymbol(const std::string& name, const std::string& value);
    void addFile(const std::string& path);
    // Poco::InvalidArgumentException for a name or signature not listed above.
    void addFunction(void* hostFunction, const std::string& name,
                     const std::vector<std::string>& argumentTypes, const std::string& returnType);
    // Compiles the host wrappers, header and code as one text. Errors:
    // Poco::SyntaxException "line N:..." with code N (N counted from the first
    // line of code), Poco::RuntimeException with the compiler's text for a
    // message outside code.
    void compile(const std::string& code, const std::string& header);
    // Poco::NotFoundException "Missing function '<name>()'" without running
    // anything; Poco::TimeoutException after limitMs (the runner is killed);
    // Poco::RuntimeException for error() in user code, a processor exception
    // or a runner that ended (its watchdog's reason where it ended it).
    void call(const std::string& name, FunctionCaller& caller, long limitMs);

    void setUserData(void* userData);
    void* getUserData() const;
    // For host functions: ends the running call with message, at once (the
    // rest of the host function does not run); outside a call it only sets
    // the error.
    void raiseError(const char* message);

    static std::string getDefaultRunnerPath();
    // The running runner's process id, 0 when none runs.
    int getRunnerProcessId() const;
    // Its watchdog's, 0 when none runs or it does not hold the runner.
    int getWatchdogProcessId() const;
    // Ends the runner when user code left threads of its own running there,
    // as a flow that stopped and starts again wants: the next use starts a
    // new one. True when it did.
    bool endLeftOverThreads();
    // Whether the next use starts a new runner, whose program starts
    // afresh: none runs, it has ended, or its watchdog has gone (it ended the
    // runner for the processor time user code used between calls or past a
    // call's limit, or ended itself), which ends the runner here with one
    // line in the log that names it and says why. An owner whose program
    // sets itself up in a call (its init()) asks before its calls. A request
    // that finds the watchdog gone ends the runner too, once it is answered.
    bool needsNewRunner();
    // Calls sent to a runner so far.
    unsigned long getCallsStarted() const;

private:
    // Runs the host function a Trace or Notify asks for; the answer to send.
    std::string runHostFunction(CCodeProtocol::Reader& request);

    struct State;
    std::unique_ptr<State> _state;
};

// function(time stamp, data, length); any result ignored.
class DataEventFuncCaller : public CScriptEngine::FunctionCaller
{
public:
    DataEventFuncCaller(std::uint32_t timeStamp, const void* data, std::uint16_t length);
    CCodeProtocol::CallerKind getKind() const override;
    void writeArguments(CCodeProtocol::Writer& message) const override;
    void readResults(CCodeProtocol::Reader& reply) override;

private:
    std::uint32_t _timeStamp;
    const void* _data;
    std::uint16_t _length;
};

// result = function(input, output, outputValid). The whole output buffer
// travels both ways, so what the code leaves unwritten keeps its value.
class CCodeFuncCaller : public CScriptEngine::FunctionCaller
{
public:
    CCodeFuncCaller(const float* input, std::size_t inputCount, float* output,
                    std::size_t outputCount, char* outputValid);
    CCodeProtocol::CallerKind getKind() const override;
    void writeArguments(CCodeProtocol::Writer& message) const override;
    void readResults(CCodeProtocol::Reader& reply) override;
    // 1 until a call returned.
    char getResult() const { return _result; }

private:
    const float* _input;
    std::size_t _inputCount;
    float* _output;
    std::size_t _outputCount;
    char* _outputValid;
    char _result = 1;
};

} // namespace Hub
