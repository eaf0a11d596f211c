#include "Hub/CScriptEngine.h"

#include "RunnerFileServer.h"
#include "RunnerProcess.h"

#include "Util/System/CodeTrust.h"
#include "Util/System/DynamicLibrary.h"
#include "Util/System/ExceptionText.h"

#include <Poco/Exception.h>

#include <algorithm>
#include <climits>
#include <exception>
#include <map>
#include <unistd.h>

namespace Hub
{

using CCodeProtocol::Message;
using CCodeProtocol::Reader;
using CCodeProtocol::Writer;
using Clock = RunnerProcess::Clock;

namespace
{

// Compiling and the other requests besides calls: far more than any
// program a block compiles needs, yet nothing hangs for good.
constexpr std::chrono::milliseconds kRequestLimit{CCodeProtocol::kRequestLimitMs};

// Thrown by raiseError through a host function back to the call loop.
struct AbortCall
{
};

struct HostSignature
{
    const char* name;
    std::vector<std::string> argumentTypes;
};

// Far more files than any compile reads.
constexpr std::uint32_t kMaxOpenedFiles = 65536;

// A file the trusted project's code comes from: one its trust tracks, or one
// of the project's folder (a header the user's code includes).
bool isProjectFile(const std::string& path)
{
    using Util::System::CodeTrust;
    if (CodeTrust::isTrackedFile(path))
        return true;
    std::string folder = CodeTrust::getFolder();
    if (folder.empty())
        return false;
    folder = CodeTrust::normalPath(folder);
    const std::string normal = CodeTrust::normalPath(path);
    return folder == "/" || normal.compare(0, folder.size() + 1, folder + "/") == 0;
}

const std::vector<HostSignature>& hostSignatures()
{
    static const std::vector<HostSignature> signatures = {
        {"dbg_trace", {"const char*"}},
        {"notify", {"unsigned int", "const void*", "unsigned short"}},
    };
    return signatures;
}

} // namespace

struct CScriptEngine::State
{
    std::string runnerPath;
    // What the runners print, on its way to the log; outlives each of them.
    RunnerOutput printed;
    std::unique_ptr<RunnerProcess> runner;
    // Every request that changed the runner's compiler state since the last
    // reset, in order: played again into a new runner.
    std::vector<std::string> recipe;
    bool compiled = false;
    std::map<std::string, bool> lookups;
    void* userData = nullptr;
    int errorCode = 0;
    std::string errorMessage;
    bool inCall = false;
    // Set while a host function runs: the runner waits for its answer, so
    // nothing else may be sent to it.
    bool inHost = false;
    TraceFunction trace = nullptr;
    NotifyFunction notify = nullptr;
    unsigned long callsStarted = 0;
    // What root's runner may read through this process.
    RunnerFileServer files;

    void checkNotInHost() const
    {
        if (inHost)
            throw Poco::IllegalStateException(
                "The C code engine cannot be used from inside a host function");
    }

    void clearError()
    {
        errorCode = 0;
        errorMessage.clear();
    }

    void checkError() const
    {
        if (errorCode > 0)
            throw Poco::SyntaxException(errorMessage, errorCode);
        if (errorCode < 0)
            throw Poco::RuntimeException(errorMessage);
    }

    RunnerProcess& getRunner()
    {
        if (runner && !runner->hasEnded())
            return *runner;
        runner.reset();
        auto started = std::make_unique<RunnerProcess>(runnerPath, printed);
        const Clock::time_point deadline = Clock::now() + kRequestLimit;
        for (const std::string& request : recipe)
        {
            started->send(request, deadline);
            const std::string reply = receive(*started, deadline, Reader(request).getType());
            Reader answer(reply);
            if (answer.getType() != Message::Ok && answer.getType() != Message::Result)
                throw Poco::RuntimeException("Cannot compile the C code again in a new runner",
                                             describeReply(answer));
        }
        // Compiled again from the files as they are now.
        if (compiled)
            checkOpened(*started);
        runner = std::move(started);
        return *runner;
    }

    // What the runner's compiler read since its reset: a trusted project's
    // file must hold what the trust recorded, else nothing compiled runs
    // (the runner ends, the next use compiles again) and the error names it.
    void checkOpened(RunnerProcess& current)
    {
        const Clock::time_point deadline = Clock::now() + kRequestLimit;
        current.send(Writer(Message::Opened).frame(), deadline);
        const std::string reply = current.receive(deadline);
        Reader answer(reply);
        if (answer.getType() != Message::Files)
        {
            current.end();
            throw Poco::ProtocolException("unexpected answer of the C code runner");
        }
        try
        {
            checkFiles(answer);
        }
        catch (...)
        {
            current.end();
            throw;
        }
    }

    // A count and as many paths and digests: each of a trusted project's
    // files must hold what the trust recorded.
    static void checkFiles(Reader& answer)
    {
        const std::uint32_t count = answer.u32();
        if (count > kMaxOpenedFiles)
            throw Poco::ProtocolException("the C code runner read too many files");
        for (std::uint32_t i = 0; i < count; ++i)
        {
            const std::string path = answer.text();
            const std::string digest = answer.text();
            if (isProjectFile(path))
                Util::System::CodeTrust::checkReached(path, digest);
        }
    }

    // The engine's answer to the runner's Load: HostDone when the libraries
    // may load, else HostAbort with the reason, which refused also holds.
    // A malformed message ends the runner.
    static std::string answerLoad(RunnerProcess& current, Reader& answer,
                                  std::exception_ptr& refused)
    {
        try
        {
            checkFiles(answer);
            return Writer(Message::HostDone).frame();
        }
        catch (const Poco::DataFormatException&)
        {
            current.end();
            throw;
        }
        catch (const Poco::ProtocolException&)
        {
            current.end();
            throw;
        }
        catch (const Poco::Exception& e)
        {
            refused = std::current_exception();
            return Writer(Message::HostAbort).text(e.message()).frame();
        }
    }

    // The answer to the request sent last, of type request. The files the
    // runner reads meanwhile are served as that request's scope allows; the
    // libraries the compiler is about to load are checked first: a refused
    // one is not loaded, and the refusal is thrown once the answer came.
    std::string receive(RunnerProcess& current, Clock::time_point deadline, Message request)
    {
        std::exception_ptr refused;
        for (;;)
        {
            std::string reply = current.receive(deadline);
            Reader answer(reply);
            if (answer.getType() == Message::Read)
            {
                current.send(files.answer(answer, RunnerFileServer::scopeOf(request)), deadline);
                continue;
            }
            if (answer.getType() != Message::Load)
            {
                if (refused)
                    std::rethrow_exception(refused);
                return reply;
            }
            current.send(answerLoad(current, answer, refused), deadline);
        }
    }

    static std::string describeReply(Reader& answer)
    {
        if (answer.getType() == Message::Error)
            answer.i32();
        if (answer.getType() == Message::Error || answer.getType() == Message::Crashed)
            return answer.text();
        return "unexpected answer";
    }

    // Sends one request and returns the answer, which must be of one of the
    // expected types; any other ends the runner.
    std::string exchange(const std::string& request, Message expected,
                         Message alternative = Message::Ok)
    {
        RunnerProcess& current = getRunner();
        const Clock::time_point deadline = Clock::now() + kRequestLimit;
        current.send(request, deadline);
        std::string reply = receive(current, deadline, Reader(request).getType());
        Reader answer(reply);
        if (answer.getType() == expected || answer.getType() == alternative)
            return reply;
        current.end();
        if (answer.getType() == Message::Crashed)
            // The compiler itself failed.
            throw Poco::RuntimeException(answer.text());
        throw Poco::ProtocolException("unexpected answer of the C code runner");
    }

    // Sends a request whose answer is a Result and keeps it for a new runner.
    int setting(const std::string& request)
    {
        const std::string reply = exchange(request, Message::Result);
        Reader answer(reply);
        recipe.push_back(request);
        return answer.i32();
    }

    // Sends a request answered by Ok or Error; keeps it when it succeeded.
    void checked(const std::string& request)
    {
        clearError();
        const std::string reply = exchange(request, Message::Ok, Message::Error);
        Reader answer(reply);
        if (answer.getType() == Message::Error)
        {
            errorCode = answer.i32();
            errorMessage = answer.text();
        }
        else
            recipe.push_back(request);
        checkError();
    }

    bool lookup(const std::string& name)
    {
        if (!compiled)
            return false;
        const auto known = lookups.find(name);
        if (known != lookups.end())
            return known->second;
        const std::string reply =
            exchange(Writer(Message::Lookup).text(name).frame(), Message::Found);
        Reader answer(reply);
        return lookups[name] = answer.u8() != 0;
    }
};

CScriptEngine::CScriptEngine() : CScriptEngine(getDefaultRunnerPath()) {}

CScriptEngine::CScriptEngine(const std::string& runnerPath) : _state(std::make_unique<State>())
{
    _state->runnerPath = runnerPath;
}

CScriptEngine::~CScriptEngine() = default;

std::string CScriptEngine::getDefaultRunnerPath()
{
    return Util::System::getApplicationDirectory() + "/weft-ccode-runner";
}

void CScriptEngine::reset()
{
    _state->checkNotInHost();
    _state->recipe.clear();
    _state->lookups.clear();
    _state->compiled = false;
    _state->trace = nullptr;
    _state->notify = nullptr;
    _state->files.clear();
    // A runner that has not started yet starts with a new state anyway, and
    // so does the next one when this one cannot be reset.
    if (!_state->runner || _state->runner->hasEnded())
        return;
    try
    {
        _state->exchange(Writer(Message::Reset).frame(), Message::Result);
    }
    catch (const Poco::Exception&)
    {
        _state->runner.reset();
    }
}

int CScriptEngine::addIncludePath(const std::string& path)
{
    _state->checkNotInHost();
    _state->files.addFolder(path);
    return _state->setting(Writer(Message::IncludePath).text(path).frame());
}

int CScriptEngine::addLibraryPath(const std::string& path)
{
    _state->checkNotInHost();
    _state->files.addFolder(path);
    return _state->setting(Writer(Message::LibraryPath).text(path).frame());
}

int CScriptEngine::defineSymbol(const std::string& name, const std::string& value)
{
    _state->checkNotInHost();
    return _state->setting(Writer(Message::Define).text(name).text(value).frame());
}

void CScriptEngine::addFile(const std::string& path)
{
    _state->checkNotInHost();
    const std::string normal = Util::System::CodeTrust::normalPath(path);
    _state->files.addFolder(normal.substr(0, normal.find_last_of('/')));
    _state->checked(Writer(Message::AddFile).text(path).frame());
}

void CScriptEngine::addFunction(void* hostFunction, const std::string& name,
                                const std::vector<std::string>& argumentTypes,
                                const std::string& returnType)
{
    _state->checkNotInHost();
    bool known = false;
    for (const HostSignature& signature : hostSignatures())
        known = known || (name == signature.name && argumentTypes == signature.argumentTypes);
    if (!known || returnType != "void" || !hostFunction)
        throw Poco::InvalidArgumentException("No host function '" + name +
                                             "' with these arguments can be offered to C code");
    Writer request(Message::AddFunction);
    request.text(name).u32(static_cast<std::uint32_t>(argumentTypes.size()));
    for (const std::string& type : argumentTypes)
        request.text(type);
    _state->checked(request.text(returnType).frame());
    if (name == "dbg_trace")
        _state->trace = reinterpret_cast<TraceFunction>(hostFunction);
    else
        _state->notify = reinterpret_cast<NotifyFunction>(hostFunction);
}

void CScriptEngine::compile(const std::string& code, const std::string& header)
{
    _state->checkNotInHost();
    _state->compiled = false;
    _state->lookups.clear();
    // The user's quoted includes are read from this process's current
    // folder as it is now, which a project's working folder mode changes.
    char folder[PATH_MAX];
    if (::getcwd(folder, sizeof folder))
    {
        _state->files.setWorkingFolder(folder);
        _state->setting(Writer(Message::Folder).text(folder).frame());
    }
    _state->checked(Writer(Message::Compile).text(code).text(header).frame());
    _state->checkOpened(_state->getRunner());
    _state->compiled = true;
}

void CScriptEngine::call(const std::string& name, FunctionCaller& caller, long limitMs)
{
    _state->checkNotInHost();
    if (!_state->lookup(name))
        throw Poco::NotFoundException("Missing function '" + name + "()'");
    _state->clearError();
    const bool wasInCall = _state->inCall;
    struct Restore
    {
        bool& flag;
        bool value;
        ~Restore() { flag = value; }
    } restore{_state->inCall, wasInCall};
    _state->inCall = true;

    // Clamped so that the deadline cannot overflow: a day is "no limit" here.
    const long boundedMs = std::max(0L, std::min(limitMs, 86400000L));
    Writer request(Message::Call);
    request.text(name).u8(static_cast<std::uint8_t>(caller.getKind()));
    caller.writeArguments(request);
    // The runner keeps the limit too, in case this process stops acting on it.
    request.u32(static_cast<std::uint32_t>(boundedMs));
    RunnerProcess& runner = _state->getRunner();
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(boundedMs);
    ++_state->callsStarted;
    try
    {
        runner.send(request.frame(), deadline);
        for (;;)
        {
            const std::string frame = runner.receive(deadline);
            Reader reply(frame);
            switch (reply.getType())
            {
            case Message::Done:
                caller.readResults(reply);
                return;
            case Message::Failed:
                _state->errorCode = -1;
                _state->errorMessage = reply.text();
                _state->checkError();
                return;
            case Message::Crashed:
            {
                const std::string text = reply.text();
                runner.end();
                throw Poco::RuntimeException(text);
            }
            case Message::Trace:
            case Message::Notify:
                runner.send(runHostFunction(reply), deadline);
                break;
            case Message::Read:
                runner.send(_state->files.answer(reply, RunnerFileServer::Scope::Call), deadline);
                break;
            case Message::Load:
            {
                // A library user C opens itself: refused, its dlopen fails
                // with the reason and the call goes on.
                std::exception_ptr refused;
                runner.send(State::answerLoad(runner, reply, refused), deadline);
                break;
            }
            default:
                runner.end();
                throw Poco::ProtocolException("unexpected message of the C code runner");
            }
        }
    }
    catch (const Poco::TimeoutException&)
    {
        throw Poco::TimeoutException("Function '" + name + "()' exceeded its time limit of " +
                                     std::to_string(limitMs) + " ms");
    }
    catch (const Poco::DataFormatException&)
    {
        // A runner that sends what it should not is not used again.
        runner.end();
        throw;
    }
}

std::string CScriptEngine::runHostFunction(Reader& request)
{
    std::string text;
    std::uint32_t timeStamp = 0;
    std::string data;
    const bool trace = request.getType() == Message::Trace;
    if (trace)
        text = request.text();
    else
    {
        timeStamp = request.u32();
        data = request.bytes();
        if (data.size() > 0xFFFF)
            throw Poco::DataFormatException("notify longer than 65535 bytes");
    }
    struct HostScope
    {
        bool& flag;
        explicit HostScope(bool& f) : flag(f) { flag = true; }
        ~HostScope() { flag = false; }
    };
    try
    {
        HostScope host(_state->inHost);
        if (trace && _state->trace)
            _state->trace(this, text.c_str());
        if (!trace && _state->notify)
            _state->notify(this, timeStamp, data.data(), static_cast<unsigned short>(data.size()));
        return Writer(Message::HostDone).frame();
    }
    catch (const AbortCall&)
    {
    }
    catch (...)
    {
        // A host function's failure ends the call with its text.
        _state->errorCode = -1;
        _state->errorMessage = Util::System::describeException(std::current_exception());
    }
    return Writer(Message::HostAbort).text(_state->errorMessage).frame();
}

void CScriptEngine::setUserData(void* userData)
{
    _state->userData = userData;
}

void* CScriptEngine::getUserData() const
{
    return _state->userData;
}

void CScriptEngine::raiseError(const char* message)
{
    _state->errorCode = -1;
    _state->errorMessage = message ? message : "";
    if (_state->inCall)
        throw AbortCall();
}

int CScriptEngine::getRunnerProcessId() const
{
    return _state->runner ? _state->runner->getProcessId() : 0;
}

int CScriptEngine::getWatchdogProcessId() const
{
    return _state->runner ? _state->runner->getWatchdogProcessId() : 0;
}

bool CScriptEngine::endLeftOverThreads()
{
    _state->checkNotInHost();
    if (!_state->runner || !_state->runner->hasLeftOverThreads())
        return false;
    _state->runner->end();
    return true;
}

bool CScriptEngine::needsNewRunner()
{
    _state->checkNotInHost();
    return !_state->runner || _state->runner->hasEnded() || _state->runner->endIfWatchdogGone();
}

unsigned long CScriptEngine::getCallsStarted() const
{
    return _state->callsStarted;
}

} // namespace Hub
