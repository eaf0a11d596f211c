// The compiler state inside the runner: compiles the engine's text in memory
// with libtcc, maps its messages to lines of the user's code, and calls user
// functions. Every file the compiler reads (headers, sources, libraries) is
// noted with the SHA-256 of what it held as it was opened, for the engine to
// check against a trusted project's record before anything compiled runs; a
// library it would load (which runs its constructors at once) is checked by
// the engine before it loads, and so is one user C or such a library opens
// itself (dlopen). error() in user code, or
// an abort answered by the engine to a host call, ends the call by a jump back to its start, never
// by returning into user code.
#pragma once

#include "HeldLoads.h"
#include "Hub/CCodeProtocol.h"
#include "Hub/CCodeText.h"
#include "Util/System/DynamicLibrary.h"

#include <csetjmp>
#include <string>
#include <utility>
#include <vector>

struct TCCState;

namespace Hub
{

class RunnerIo;

class ChildCompiler
{
public:
    explicit ChildCompiler(RunnerIo& io);
    ~ChildCompiler();
    ChildCompiler(const ChildCompiler&) = delete;
    ChildCompiler& operator=(const ChildCompiler&) = delete;

    // Handles one request and answers it.
    void handle(const std::string& frame);

    // Behind the host function error(): ends the running call.
    void raiseError(const char* message);

    // A library the compiler loads, from outside the system's folders: once
    // the engine accepted it and those it brings, loaded from the
    // descriptors they were hashed from; else null, and the compile fails
    // with the engine's reason.
    void* loadLibrary(const char* path, int flags);
    // The same for the library at path, which the compiler, user C or a
    // library loaded for it opens; null with the reason in refusal where
    // it is refused or cannot be read (but for a missing file while
    // compiling: the compiler looks on), else where the loader fails.
    void* loadChecked(const std::string& path, int flags, bool compiling, std::string& refusal);

private:
    // A compiler state with the engine's own settings and macros.
    TCCState* newState(void* opaque, void (*onMessage)(void*, const char*)) const;
    void initialise();
    void reset();
    void addFunction(const std::string& name, const std::vector<std::string>& argumentTypes,
                     const std::string& returnType);
    void compile(const std::string& code, const std::string& header);
    // The text compiled in a state of its own with the current settings.
    CCodeFaultLine::MessageLocation recompile(const std::string& text) const;
    void call(CCodeProtocol::Reader& request);
    bool invoke(void* function, CCodeProtocol::CallerKind kind);
    // Sends a host call to the engine; true when the engine aborts the call
    // (the reason is then the error).
    bool forward(CCodeProtocol::Writer& message);
    void abortCall();

    void clearError() { _error = CCodeText::CompilerError{0, std::string()}; }
    // Ok, or Error with the code and message.
    std::string errorReply();
    static void onMessage(void* opaque, const char* text);
    static void hostError(void* engine, const char* message);
    static void hostTrace(void* engine, const char* text);
    static void hostNotify(void* engine, unsigned int timeStamp, const void* data,
                           unsigned short size);

    // Runs one compiler step, noting the files it opens.
    template <class Step> void noting(Step step);

    RunnerIo& _io;
    TCCState* _state = nullptr;
    // Path and SHA-256 of every file the compiler opened since the reset.
    std::vector<std::pair<std::string, std::string>> _opened;
    // Why a library was not loaded in this compiler step; empty when none was refused.
    std::string _refusal;
    // The libraries loaded for user code, each once, as long as the runner lives.
    Util::System::Private::HeldLoads _loaded;
    std::string _prelude;
    std::string _source; // the text being compiled, for the lines of its messages
    std::string _lastMessage;
    // Include paths and macros since the last reset, in order: what a
    // compile of a changed text needs to meet the same messages.
    struct Setting
    {
        bool includePath;
        std::string name;
        std::string value;
    };
    std::vector<Setting> _settings;
    int _lineOffset = 0;
    CCodeText::CompilerError _error{0, std::string()};
    bool _compiled = false;
    bool _relocating = false;
    bool _inCall = false;
    std::jmp_buf _callExit;

    // Arguments and results of the running call; members so that nothing
    // with a destructor lives in the frames a jump leaves.
    std::uint32_t _timeStamp = 0;
    std::string _data;
    std::vector<float> _input;
    std::vector<float> _output;
    char _valid = 0;
    char _result = 0;
};

} // namespace Hub
