/*
 * Turns each request frame from the engine into a libtcc operation or a call of compiled user
 * code, and writes the answer through the same RunnerIo. Paths, macros and host functions gather
 * in one compiler state until compile() builds and relocates the text; before that succeeds,
 * lookups and calls find nothing. Opens and library loads are intercepted at link time: inside a
 * step run by noting(), files are recorded with their digests and libraries go through
 * loadLibrary(). A host call made by user code holds its own exchange with the engine, and an
 * abort jumps back to invoke(). File-scope pointers lead the intercepted C functions, which get no
 * object, to the ChildCompiler.
 */
#include "ChildCompiler.h"

#include "RunnerIo.h"
#include "ServedFiles.h"

#include "HeldLoads.h"
#include "OwnLoads.h"
#include "Util/System/ElfDependencies.h"
#include "Util/System/Sha256.h"

#include <Poco/Exception.h>

#include <algorithm>
#include <cinttypes>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <fcntl.h>
#include <libtcc.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Where the compiler's opens are noted; null outside a compiler step.
std::vector<std::pair<std::string, std::string>>* noted = nullptr;
// Who checks the libraries the compiler loads; null outside a compiler step.
// Both are set and read on the runner's first thread alone, which compiles.
Hub::ChildCompiler* loader = nullptr;

// Hashed through the descriptor the file is then read or loaded from, so
// that what was hashed is what the compiler gets.
std::string digestOf(int fd, const std::string& path)
{
    // This can run inside an open that libtcc made, where an exception would have to cross C
    // frames. A failed hash is therefore passed on as a word in the digest's place, and the file
    // stays in the list.
    try
    {
        return Util::System::Sha256::ofDescriptor(fd, path);
    }
    catch (const Poco::Exception&)
    {
        return "unreadable";
    }
}

// Records regular files only; a folder, a device or a pipe is passed over. The caller has made
// sure that noted is set. A file opened twice gives two entries, since nothing here looks for
// duplicates.
void note(int fd, const char* path)
{
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return;
    const std::string absolute = Hub::ServedFiles::absolute(path);
    noted->emplace_back(absolute, digestOf(fd, absolute));
}

} // namespace

// The runner is linked with --wrap=open and --wrap=open64: every file libtcc
// and the runner's own code open comes here.
extern "C" int __real_open(const char* path, int flags, ...);

namespace
{

int openNoting(const char* path, int flags, int mode)
{
    const std::string resolved = Hub::ServedFiles::resolve(path);
    // Called by its __real_ name because a plain open() would be linked to __wrap_open and come
    // back here without end.
    int fd = __real_open(resolved.c_str(), flags, mode);
    // Root's runner reads the project's and the compiler's folders through the engine.
    if (fd < 0 && errno == EACCES)
        fd = Hub::ServedFiles::fetch(resolved.c_str(), flags);
    // The compiler runs on the first thread: what user C's own threads open
    // meanwhile is theirs.
    if (fd >= 0 && path && (flags & O_ACCMODE) == O_RDONLY && Hub::ServedFiles::isFirstThread() &&
        noted)
        note(fd, resolved.c_str());
    return fd;
}

// A caller passes the third argument only when the flags may create a file, and reading one that
// was not passed is undefined. On Linux O_TMPFILE includes the O_DIRECTORY bit, so the whole mask
// is compared: flags holding O_DIRECTORY alone give mode 0.
int modeOf(int flags, va_list arguments)
{
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(arguments, int) : 0;
}

} // namespace

extern "C" int __wrap_open(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const int mode = modeOf(flags, arguments);
    va_end(arguments);
    return openNoting(path, flags, mode);
}

// Repeats the body of __wrap_open because a variadic function cannot hand its arguments on to
// another one; only the part that takes a va_list is shared.
extern "C" int __wrap_open64(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const int mode = modeOf(flags, arguments);
    va_end(arguments);
    return openNoting(path, flags, mode);
}

// And with --wrap=dlopen: every library libtcc loads comes here.
extern "C" void* __real_dlopen(const char* path, int flags);

extern "C" void* __wrap_dlopen(const char* path, int flags)
{
    // A null path asks for the main program's handle, not for a library file, so there is nothing
    // to check.
    if (!path || !Hub::ServedFiles::isFirstThread())
        return __real_dlopen(path, flags);
    Hub::ChildCompiler* const checking = loader;
    if (!checking)
        return __real_dlopen(path, flags);
    // What the check loads goes straight to the loader.
    loader = nullptr;
    void* const handle = checking->loadLibrary(path, flags);
    // Put back so that the next library of the same compiler step is checked as well.
    loader = checking;
    return handle;
}

namespace
{

// The runner's compiler, which asks the engine about what user C and the
// libraries it loaded open by their own act.
Hub::ChildCompiler* compiler = nullptr;

// The opener the constructor registers with OwnLoads. A refusal, which here includes a missing
// file, is thrown with its reason; a null without a reason means that the loader itself failed.
// The last parameter goes unused, as loadChecked() keeps its libraries in the compiler's own
// _loaded.
void* openOwn(const std::string& path, int flags, Util::System::Private::HeldLoads&)
{
    // Another thread would break the engine's messages with its question.
    if (!Hub::ServedFiles::mayAskEngine())
        throw Poco::LibraryLoadException(
            path + " is not loaded: user C loads libraries on the thread of its call alone");
    Hub::ChildCompiler* const checking = loader;
    loader = nullptr;
    std::string refusal;
    void* const handle = compiler ? compiler->loadChecked(path, flags, false, refusal) : nullptr;
    loader = checking;
    if (!handle && !refusal.empty())
        throw Poco::LibraryLoadException(refusal);
    return handle;
}

} // namespace

namespace Hub
{

using CCodeProtocol::CallerKind;
using CCodeProtocol::Message;
using CCodeProtocol::Reader;
using CCodeProtocol::Writer;

ChildCompiler::ChildCompiler(RunnerIo& io) : _io(io)
{
    // One pointer serves the whole process, so one ChildCompiler is meant to exist at a time: a
    // second would take the pointer over, and the destructor of either clears it.
    compiler = this;
    Util::System::Private::OwnLoads::setOpener(&openOwn);
    initialise();
}

ChildCompiler::~ChildCompiler()
{
    // The state is null when a reset() deleted the old one and then could not create a new one.
    if (_state)
        tcc_delete(_state);
    compiler = nullptr;
}

// Used for the lasting state and for the short-lived ones of recompile(), so that both compile
// with the same macros and header folder and differ only in where their messages go.
TCCState* ChildCompiler::newState(void* opaque, void (*onMessage)(void*, const char*)) const
{
    TCCState* state = tcc_new();
    if (!state)
        throw Poco::OutOfMemoryException("cannot create a compiler state");
    tcc_set_error_func(state, opaque, onMessage);
    tcc_set_lib_path(state, QB_TCC_RUNTIME_DIR);
    // Ahead of every other folder: the C library's headers that need the
    // engine's macros set aside are read through these.
    static const std::string ownHeaders =
        Util::System::getApplicationDirectory() + "/ccode-include";
    tcc_add_include_path(state, ownHeaders.c_str());
    // libtcc wants the output type set before anything is compiled or added.
    tcc_set_output_type(state, TCC_OUTPUT_MEMORY);
    // The macro __ud becomes this object's address as a C literal, such as ((void*)0x7f12ab00ULL).
    // Wrappers pass it as the first argument and the host functions cast it back, so compiled code
    // is tied to this very object. With 16 hex digits the text takes 31 bytes including its
    // terminator.
    char address[64];
    std::snprintf(address, sizeof address, "((void*)0x%" PRIxPTR "ULL)",
                  reinterpret_cast<std::uintptr_t>(this));
    tcc_define_symbol(state, "__ud", address);
    // assert(x > 0) turns into an expression that, when false, calls error() with "Assertion: x >
    // 0". The ",0" gives the void call a value that || can take.
    tcc_define_symbol(state, "assert(_expr)",
                      "(void)((!!(_expr)) || (error(\"Assertion: \" #_expr),0))");
    // Both macros end the user's call through error() rather than the runner process; the exit
    // status is dropped.
    tcc_define_symbol(state, "exit(...)", "error(\"Exit called\")");
    tcc_define_symbol(state, "abort(...)", "error(\"Abort called\")");
    return state;
}

void ChildCompiler::initialise()
{
    _state = newState(this, &ChildCompiler::onMessage);
    // Always registered, since the assert, exit and abort macros expand to calls of error().
    addFunction("error", {"const char*"}, "void");
    // What root's user code reads of the project's folder comes through the
    // engine as what the compiler reads does.
    if (ServedFiles::isEnabled())
    {
        for (const char* name : {"open", "open64"})
            tcc_add_symbol(_state, name, reinterpret_cast<void*>(&__wrap_open));
        for (const char* name : {"fopen", "fopen64"})
            tcc_add_symbol(_state, name, reinterpret_cast<void*>(&ServedFiles::fopenForUser));
    }
    // What user C opens itself is checked as what the compiler loads.
    using Util::System::Private::OwnLoads;
    tcc_add_symbol(_state, "dlopen", reinterpret_cast<void*>(&OwnLoads::open));
    tcc_add_symbol(_state, "dlerror", reinterpret_cast<void*>(&OwnLoads::error));
}

// Both pointers must be null again on every way out, or later opens and loads outside the step
// would be treated as the compiler's. Steps do not nest: the end of one sets null, not the former
// value.
template <class Step> void ChildCompiler::noting(Step step)
{
    _refusal.clear();
    noted = &_opened;
    loader = this;
    try
    {
        step();
    }
    catch (...)
    {
        noted = nullptr;
        loader = nullptr;
        throw;
    }
    noted = nullptr;
    loader = nullptr;
    // The compiler's own message on a library it did not get ("not found")
    // would hide why.
    if (!_refusal.empty())
        _error = CCodeText::CompilerError{-1, _refusal};
}

// Installed files load at once, under the path as libtcc gave it. For others the reason of a
// refusal lands in _refusal, which noting() turns into the error of the step.
void* ChildCompiler::loadLibrary(const char* path, int flags)
{
    using Util::System::ElfDependencies;
    const std::string absolute = Hub::ServedFiles::absolute(path);
    if (ElfDependencies::isInstalledFile(ElfDependencies::canonical(absolute)))
        return __real_dlopen(path, flags);
    return loadChecked(absolute, flags, true, _refusal);
}

void* ChildCompiler::loadChecked(const std::string& path, int flags, bool compiling,
                                 std::string& refusal)
{
    using Util::System::ElfDependencies;
    std::vector<ElfDependencies::Library> libraries;
    try
    {
        libraries = ElfDependencies::closure(path);
    }
    catch (const Poco::FileNotFoundException& e)
    {
        // The compiler looks on along its library paths.
        if (!compiling)
            refusal = e.displayText();
        return nullptr;
    }
    catch (const Poco::Exception& e)
    {
        refusal = e.displayText();
        return nullptr;
    }
    // The engine holds the trust: it checks the library and those it brings,
    // as they were hashed from the descriptors they then load from.
    Util::System::Private::CheckedFiles::Files files;
    for (const ElfDependencies::Library& library : libraries)
        files.emplace_back(library.path, digestOf(library.file.get(), library.path));
    Writer request(Message::Load);
    request.u32(static_cast<std::uint32_t>(files.size()));
    for (const auto& [file, digest] : files)
        request.text(file).text(digest);
    // forward() returns true for a refusal and leaves the engine's reason in _error, which also
    // holds the result of the current compiler step. The earlier value is put back so that the
    // reason travels in refusal alone.
    const CCodeText::CompilerError before = _error;
    if (forward(request))
    {
        refusal = _error.message;
        _error = before;
        return nullptr;
    }
    try
    {
        using Util::System::Private::CheckedFiles;
        return _loaded.open(Util::System::Private::CheckedFilesPointer(
                                new CheckedFiles(std::move(libraries), std::move(files))),
                            flags, &__real_dlopen);
    }
    catch (const Poco::Exception& e)
    {
        refusal = e.displayText();
        return nullptr;
    }
}

// Libraries in _loaded survive a reset. The prelude has to be emptied before initialise(), which
// writes the lines for error() into it.
void ChildCompiler::reset()
{
    tcc_delete(_state);
    // Cleared at once because initialise() can throw, and the destructor would then delete the old
    // state a second time.
    _state = nullptr;
    _opened.clear();
    _lineOffset = 0;
    _prelude.clear();
    _settings.clear();
    _compiled = false;
    initialise();
}

// libtcc is still at work when it calls this, so the line is mapped without trial compiles;
// compile() maps the last message again once the compiler has returned. While compiling, a later
// message replaces the earlier one; while relocating, two undefined symbols give two lines of
// text.
void ChildCompiler::onMessage(void* opaque, const char* text)
{
    auto* self = static_cast<ChildCompiler*>(opaque);
    self->_lastMessage = text;
    CCodeText::CompilerError error =
        CCodeText::mapCompilerMessage(text, self->_lineOffset, self->_source);
    // Linking names every undefined symbol: all of them reach the engine.
    if (self->_relocating && self->_error.code != 0)
        error.message = self->_error.message + "\n" + error.message;
    self->_error = error;
}

std::string ChildCompiler::errorReply()
{
    // Code 0, as clearError() sets it, is the only one answered with Ok; both -1 and a line number
    // give Error.
    if (_error.code == 0)
        return Writer(Message::Ok).frame();
    return Writer(Message::Error).i32(_error.code).text(_error.message).frame();
}

void ChildCompiler::addFunction(const std::string& name,
                                const std::vector<std::string>& argumentTypes,
                                const std::string& returnType)
{
    clearError();
    void* entry = nullptr;
    if (name == "error")
        entry = reinterpret_cast<void*>(&ChildCompiler::hostError);
    else if (name == "dbg_trace")
        entry = reinterpret_cast<void*>(&ChildCompiler::hostTrace);
    else if (name == "notify")
        entry = reinterpret_cast<void*>(&ChildCompiler::hostNotify);
    if (!entry)
    {
        _error = CCodeText::CompilerError{-1, "Unknown host function '" + name + "'"};
        return;
    }
    // For notify this adds the symbol __notify, while the prelude gains its declaration and a
    // wrapper called notify. Functions must be added before compile(), which puts the prelude in
    // front of the text.
    tcc_add_symbol(_state, ("__" + name).c_str(), entry);
    _prelude += CCodeText::hostDeclaration(name, argumentTypes, returnType);
    _prelude += CCodeText::wrapperLine(name, argumentTypes, returnType);
}

void ChildCompiler::compile(const std::string& code, const std::string& header)
{
    _compiled = false;
    _lineOffset = static_cast<int>(std::count(header.begin(), header.end(), '\n') +
                                   std::count(_prelude.begin(), _prelude.end(), '\n'));
    clearError();
    // Set before the compiler starts, since onMessage() reads it to place each message.
    _source = _prelude + header + code;
    _lastMessage.clear();
    noting([this] { tcc_compile_string(_state, _source.c_str()); });
    // Only a message with a line is refined; a refused library has code -1 and keeps its reason.
    // The trial compiles run outside noting(), so their opens add nothing to the recorded files.
    if (_error.code > 0)
        _error = CCodeText::mapCompilerMessage(_lastMessage, _lineOffset, _source,
                                               [this](const std::string& text)
                                               { return recompile(text); });
    _source.clear();
    if (_error.code != 0)
        return;
    _relocating = true;
    noting([this] { tcc_relocate(_state, TCC_RELOCATE_AUTO); });
    _relocating = false;
    // Success is judged by the messages received, not by what tcc_relocate returns.
    _compiled = _error.code == 0;
}

// The trial state is never relocated or run. It needs no host symbols, because the text carries
// their declarations and undefined symbols show up only at linking.
CCodeFaultLine::MessageLocation ChildCompiler::recompile(const std::string& text) const
{
    std::string last;
    TCCState* state = nullptr;
    try
    {
        state = newState(&last, [](void* opaque, const char* message)
                         { *static_cast<std::string*>(opaque) = message; });
    }
    catch (const Poco::Exception&)
    {
        return {CCodeFaultLine::kNotCompiled, {}}; // the line the compiler named stays
    }
    // Replayed in their original order, since the order of include folders decides which of two
    // headers with the same name is found.
    for (const Setting& setting : _settings)
    {
        if (setting.includePath)
            tcc_add_include_path(state, setting.name.c_str());
        else
            tcc_define_symbol(state, setting.name.c_str(), setting.value.c_str());
    }
    tcc_compile_string(state, text.c_str());
    tcc_delete(state);
    return CCodeFaultLine::locateMessage(last);
}

void ChildCompiler::handle(const std::string& frame)
{
    Reader request(frame);
    switch (request.getType())
    {
    case Message::Reset:
        reset();
        _io.write(Writer(Message::Result).i32(0).frame());
        break;
    case Message::IncludePath:
    {
        const std::string path = request.text();
        _settings.push_back({true, path, std::string()});
        _io.write(Writer(Message::Result).i32(tcc_add_include_path(_state, path.c_str())).frame());
        break;
    }
    // Not kept in _settings: library paths matter for linking, which recompile() does not do.
    case Message::LibraryPath:
        _io.write(Writer(Message::Result)
                      .i32(tcc_add_library_path(_state, request.text().c_str()))
                      .frame());
        break;
    case Message::Define:
    {
        // Fields must be read in the order they were written. Two reads as arguments of one call
        // could run in either order, hence the named variables.
        const std::string name = request.text();
        const std::string value = request.text();
        _settings.push_back({false, name, value});
        tcc_define_symbol(_state, name.c_str(), value.c_str());
        _io.write(Writer(Message::Result).i32(0).frame());
        break;
    }
    case Message::AddFile:
    {
        clearError();
        const std::string path = request.text();
        noting([&] { tcc_add_file(_state, path.c_str()); });
        _io.write(errorReply());
        break;
    }
    case Message::Folder:
    {
        // The engine's current folder, where a quoted include of the user's
        // code is looked for first: it may have changed since this runner
        // started. Root's runner may not enter root's own folder, whose
        // files it reads through the engine.
        const std::string folder = request.text();
        const bool entered = ::chdir(folder.c_str()) == 0;
        // errno is looked at right after chdir, before another call can change it. A folder that
        // is entered clears the one held by ServedFiles, one that is only named is stored there,
        // and both answer 0; other failures clear it and answer -1.
        const bool named = !entered && errno == EACCES && ServedFiles::isEnabled();
        ServedFiles::setFolder(named ? folder : std::string());
        _io.write(Writer(Message::Result).i32(entered || named ? 0 : -1).frame());
        break;
    }
    case Message::Opened:
    {
        Writer files(Message::Files);
        // Sending the list does not empty it; it grows over all compiler steps until the next
        // reset.
        files.u32(static_cast<std::uint32_t>(_opened.size()));
        for (const auto& [path, digest] : _opened)
            files.text(path).text(digest);
        _io.write(files.frame());
        break;
    }
    case Message::AddFunction:
    {
        const std::string name = request.text();
        const std::uint32_t count = request.u32();
        if (count > 64)
            throw Poco::DataFormatException("too many host function arguments");
        std::vector<std::string> types;
        for (std::uint32_t i = 0; i < count; ++i)
            types.push_back(request.text());
        addFunction(name, types, request.text());
        _io.write(errorReply());
        break;
    }
    case Message::Compile:
    {
        const std::string code = request.text();
        compile(code, request.text());
        _io.write(errorReply());
        break;
    }
    case Message::Lookup:
        _io.write(Writer(Message::Found)
                      .u8(_compiled && tcc_get_symbol(_state, request.text().c_str()) ? 1 : 0)
                      .frame());
        break;
    case Message::Call:
        call(request);
        break;
    default:
        throw Poco::DataFormatException("unexpected message for the C code runner");
    }
}

void ChildCompiler::call(Reader& request)
{
    const std::string name = request.text();
    const auto kind = static_cast<CallerKind>(request.u8());
    void* function = _compiled ? tcc_get_symbol(_state, name.c_str()) : nullptr;
    if (!function)
    {
        _io.write(Writer(Message::Failed).text("Missing function '" + name + "()'").frame());
        return;
    }
    switch (kind)
    {
    case CallerKind::Simple:
        break;
    case CallerKind::DataEvent:
        _timeStamp = request.u32();
        _data = request.bytes();
        // The length reaches user code as 16 bits: 65535 still fits, while 65536 would turn into 0
        // in the cast in invoke().
        if (_data.size() > 0xFFFF)
            throw Poco::DataFormatException("data event longer than 65535 bytes");
        break;
    case CallerKind::CCode:
        _input = request.floats();
        _output = request.floats();
        _valid = static_cast<char>(request.u8());
        _result = 0;
        break;
    default:
        throw Poco::DataFormatException("unknown caller kind");
    }
    clearError();
    if (!invoke(function, kind))
    {
        _io.write(Writer(Message::Failed).text(_error.message).frame());
        return;
    }
    Writer reply(Message::Done);
    if (kind == CallerKind::CCode)
        reply.u8(static_cast<std::uint8_t>(_result))
            .u8(static_cast<std::uint8_t>(_valid))
            .floats(_output.data(), _output.size());
    _io.write(reply.frame());
}

// setjmp returns 0 when first reached and 1 after abortCall() jumps back. The user function has to
// be called from this same frame, because jumping to a frame that has returned is undefined;
// _inCall is true only while the jump is possible. Neither parameter is read after a jump.
bool ChildCompiler::invoke(void* function, CallerKind kind)
{
    if (setjmp(_callExit) != 0)
    {
        _inCall = false;
        return false;
    }
    _inCall = true;
    switch (kind)
    {
    case CallerKind::Simple:
        reinterpret_cast<void (*)()>(function)();
        break;
    case CallerKind::DataEvent:
        reinterpret_cast<void (*)(std::uint32_t, const void*, std::uint16_t)>(function)(
            _timeStamp, _data.data(), static_cast<std::uint16_t>(_data.size()));
        break;
    case CallerKind::CCode:
        _result = reinterpret_cast<char (*)(const float*, float*, char*)>(function)(
            _input.data(), _output.data(), &_valid);
        break;
    }
    _inCall = false;
    return true;
}

void ChildCompiler::raiseError(const char* message)
{
    // The text is copied before the jump, as it may lie in a stack frame of user code that the
    // jump discards.
    _error = CCodeText::CompilerError{-1, message ? message : ""};
    abortCall();
}

// Returns normally when no call is running, since _callExit then holds no live frame to jump to.
void ChildCompiler::abortCall()
{
    if (_inCall)
        std::longjmp(_callExit, 1);
}

bool ChildCompiler::forward(Writer& message)
{
    // Runs inside user code, which no exception may cross: a broken engine
    // ends the runner.
    try
    {
        _io.write(message.frame());
        std::string frame;
        // No further frame ends the runner with status 0; an exception or an unexpected answer
        // ends it with 2. _exit runs no exit handlers or static destructors, which matters with
        // user code still on the stack.
        if (!_io.read(frame))
            ::_exit(0);
        Reader reply(frame);
        if (reply.getType() == Message::HostDone)
            return false;
        if (reply.getType() == Message::HostAbort)
        {
            _error = CCodeText::CompilerError{-1, reply.text()};
            return true;
        }
    }
    catch (...)
    {
    }
    ::_exit(2);
}

void ChildCompiler::hostError(void* engine, const char* message)
{
    static_cast<ChildCompiler*>(engine)->raiseError(message);
}

void ChildCompiler::hostTrace(void* engine, const char* text)
{
    auto* self = static_cast<ChildCompiler*>(engine);
    // The temporary Writer is destroyed at the end of the condition, before abortCall() jumps. A
    // named one would still be alive, and the jump would skip its destructor.
    if (self->forward(Writer(Message::Trace).text(text ? text : "")))
        self->abortCall();
}

void ChildCompiler::hostNotify(void* engine, unsigned int timeStamp, const void* data,
                               unsigned short size)
{
    auto* self = static_cast<ChildCompiler*>(engine);
    // Null data is sent with length 0 whatever size says, so a size of 20 without data reads no
    // memory.
    if (self->forward(Writer(Message::Notify).u32(timeStamp).bytes(data, data ? size : 0)))
        self->abortCall();
}

} // namespace Hub
