/*
 * Runs Lua chunks, stored script functions and named global functions on one interpreter state,
 * and turns their failures into reports for the listener. Code text is compiled by compile, and
 * both compiling and running go through protectedCall, which installs onMessage as the error
 * handler and keeps the state of nested runs apart in _callState. Before a chunk runs, the objects
 * of the global context are put into the globals and those of the session's context into a table
 * that serves as the chunk's environment. The maps and lists of references record where objects
 * were put, so that resetContext and resetFunction can take them out again. The engine must be
 * started before any of this, and it cannot be stopped while a script runs.
 */
#include "Util/Scripting/LuaScriptEngine.h"
#include "Util/Scripting/LuaModule.h"
#include "Util/Scripting/LuaPrintLine.h"
#include "Util/Scripting/ScriptContext.h"
#include "Util/Scripting/ScriptEngineListener.h"
#include "Util/Scripting/ScriptError.h"
#include "Util/Scripting/ScriptFunction.h"
#include "Util/Scripting/ScriptSession.h"
#include "Util/System/DynamicLibrary.h"
#include "Util/System/ExceptionText.h"
#include "Util/System/ScopeExit.h"
#include "Weft/Core/Weft.h"

#include "LuaBinding.h"
#include "Util/Scripting/LuaChunks.h"
#include "LuaSupport.h"
#include "LuaValues.h"

// After the Lua headers.
#include "Util/Scripting/LuaHandleTable.h"

#include <Poco/Environment.h>
#include <Poco/Logger.h>
#include <Poco/NumberParser.h>
#include <Poco/RegularExpression.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>

namespace Util
{
namespace Scripting
{

using LuaSupport::protect;
using LuaSupport::StackGuard;

namespace
{

const char* const Language = "lua";

bool endsWith(const std::string& text, const std::string& end)
{
    // The size test comes first: for a text shorter than end the subtraction would wrap around,
    // and compare would throw for a position past the end.
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool isFile(const std::string& path)
{
    // stat follows symbolic links, so a link to a regular file counts as a file, while folders and
    // devices do not.
    struct stat status;
    return !path.empty() && ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// The contents of the script files that traces show, read once per report.
class SourceFiles
{
public:
    // The contents of path when it names a readable ".lua" file.
    bool read(const std::string& path, std::string& text)
    {
        if (!endsWith(path, ".lua") || !isFile(path))
            return false;
        auto known = _files.find(path);
        if (known == _files.end())
        {
            std::ifstream in(path, std::ios::binary);
            // On failure text keeps its old value. walkStack relies on this: the source of a frame
            // whose file cannot be read stays the chunk name.
            if (!in)
                return false;
            std::ostringstream contents;
            contents << in.rdbuf();
            known = _files.emplace(path, contents.str()).first;
        }
        text = known->second;
        return true;
    }

private:
    std::map<std::string, std::string> _files;
};

// Where a module is looked for: the application folder, then the folders of
// the process search path, to which plug-ins add their own. Relative entries
// are skipped, so a module never comes from wherever the process happens to be.
std::vector<std::string> moduleFolders()
{
    std::vector<std::string> folders;
    const std::string application = Util::System::getApplicationDirectory();
    if (!application.empty())
        folders.push_back(application);
    const std::string searchPath = Poco::Environment::get("PATH", "");
    std::size_t start = 0;
    // The bound is inclusive so that the piece after the last ':' is handled too; start then
    // becomes size + 1 and ends the loop. For example "/opt/a::lib:/usr/b" adds "/opt/a" and
    // "/usr/b", skipping the empty piece and the relative "lib". An empty variable gives one empty
    // piece and adds nothing.
    while (start <= searchPath.size())
    {
        std::size_t end = searchPath.find(':', start);
        if (end == std::string::npos)
            end = searchPath.size();
        const std::string folder = searchPath.substr(start, end - start);
        if (!folder.empty() && folder[0] == '/')
            folders.push_back(folder);
        start = end + 1;
    }
    return folders;
}

} // namespace

LuaScriptEngine::LuaScriptEngine()
    : _pState(nullptr), _pPublishedGlobalContext(nullptr), _runDepth(0)
{
}

LuaScriptEngine::~LuaScriptEngine()
{
    // stop can throw, and an exception leaving a destructor would end the process.
    try
    {
        stop();
    }
    catch (...)
    {
        Weft::Core::Weft::log().warning()
            << "Lua script engine not stopped cleanly: "
            << Util::System::describeException(std::current_exception());
    }
}

void LuaScriptEngine::start()
{
    if (_pState)
        return;
    lua_State* state = luaL_newstate();
    if (!state)
        throw Poco::OutOfMemoryException("Cannot create a Lua state");
    // Set before anything else, because the engine later pushes values outside protected calls,
    // where a failed allocation ends in the panic function.
    lua_atpanic(state, &onPanic);
    // The libraries are opened in a protected call, so that a failure comes back as a status with
    // its message on the stack. The engine's address travels as the single argument of onOpen.
    if (lua_cpcall(state, &protect<&LuaScriptEngine::onOpen>, this) != 0)
    {
        const std::string message = LuaSupport::toString(state, -1);
        lua_close(state);
        throw Poco::RuntimeException("Cannot start Lua script engine: " + message);
    }
    // Assigned only after everything succeeded, so a failed start leaves the engine stopped and
    // start can be tried again.
    _pState = state;
}

void LuaScriptEngine::stop()
{
    if (!_pState)
        return;
    // Closing the state under a running script would pull it away from under
    // the running frames.
    if (_runDepth > 0)
        throw Poco::IllegalStateException("Cannot stop script engine while a script is running");
    lua_State* state = _pState;
    // Cleared before the state closes: a finalizer that calls back into the engine during
    // lua_close then meets checkStarted's exception instead of a half-closed state.
    _pState = nullptr;
    // The registry references need no luaL_unref here, since the registry goes away with the
    // state.
    _functionReferences.clear();
    _contextBindings.clear();
    _typeCache.clear();
    _pPublishedGlobalContext = nullptr;
    _publishedGlobals.clear();
    _runEnvironments.clear();
    _callState = CallState();
    // Objects owned by Lua are deleted through their modules while the state
    // closes, so the modules go after it.
    lua_close(state);
    _modules.clear();
}

void LuaScriptEngine::loadModule(const std::string& name, const std::string& path)
{
    checkStarted("load module");
    std::shared_ptr<LuaModule> module = std::make_shared<LuaModule>(path, name);
    // Kept even when its entry point fails: it may have registered functions
    // of its library in the state before failing.
    _modules.push_back(module);
    StackGuard guard(_pState);
    // The module travels to onOpenModule as a plain pointer; _modules already holds it, so it
    // outlives the call.
    if (lua_cpcall(_pState, &protect<&LuaScriptEngine::onOpenModule>, module.get()) != 0)
        throw Poco::RuntimeException("Cannot open Lua module '" + name + "' from '" + path +
                                     "': " + LuaSupport::toString(_pState, -1));
}

void LuaScriptEngine::loadModule(const std::string& name)
{
    checkStarted("load module");
    const std::string fileName = name + "_lua" + Util::System::getModuleSuffix();
    // The first folder that has the file wins, and a failure to load that file is not followed by
    // a try in the next folder.
    for (const std::string& folder : moduleFolders())
    {
        const std::string path = folder + "/" + fileName;
        if (isFile(path))
        {
            loadModule(name, path);
            return;
        }
    }
    loadModule(name, fileName);
}

bool LuaScriptEngine::call(const std::string& name, ScriptValue& result,
                           const std::vector<ScriptValue>& args)
{
    checkStarted("call function");
    clearStack();
    // An empty name counts as success and leaves result as it was.
    if (name.empty())
        return true;
    StackGuard guard(_pState);
    lua_pushlstring(_pState, name.data(), name.size());
    // A raw read runs no metamethod of the globals table, which could raise an error here, outside
    // any protected call. For the same reason the test below wants a real function and not a table
    // that is merely callable.
    lua_rawget(_pState, LUA_GLOBALSINDEX);
    if (!lua_isfunction(_pState, -1))
        throw Poco::NotFoundException("The function '" + name + "' doesn't exist!");
    // The first test keeps the cast and the addition within int. The extra LUA_MINSTACK slots
    // leave room for work above the arguments, such as the handler that protectedCall inserts.
    if (args.size() > std::size_t(INT_MAX - LUA_MINSTACK) ||
        !lua_checkstack(_pState, int(args.size()) + LUA_MINSTACK))
        throw Poco::RangeException("Too many arguments for the function '" + name + "'");
    const LuaValues::MatrixType matrixType = [this]() { return findMatrixType(); };
    for (const ScriptValue& arg : args)
        LuaValues::push(_pState, arg, matrixType);
    // No context is published on this path: the function sees what its environment already holds.
    // result is written only after success.
    if (!protectedCall(int(args.size()), 1))
        return false;
    result = LuaValues::read(_pState, -1, matrixType);
    return true;
}

bool LuaScriptEngine::call(const ScriptFunction& function)
{
    checkStarted("call function");
    clearStack();
    if (function.isEmpty())
        return true;
    StackGuard guard(_pState);
    // Chunks are cached by the address of the function object, not by its text. A changed body
    // therefore takes effect only after resetFunction, which must also be called before the
    // object's address can be used for another function.
    auto known = _functionReferences.find(&function);
    if (known != _functionReferences.end())
    {
        lua_rawgeti(_pState, LUA_REGISTRYINDEX, known->second);
    }
    else
    {
        // An error in the body has already been reported by the time compile returns false, and
        // nothing is cached, so the next call compiles again.
        if (!compile(function.body()))
            return false;
        // Each function keeps the objects of its contexts in an environment
        // of its own, so they never land among the globals.
        pushEnvironment();
        lua_setfenv(_pState, -2);
        // luaL_ref pops what it stores, so a copy goes into the registry and the chunk itself
        // stays on the stack for the call.
        lua_pushvalue(_pState, -1);
        _functionReferences[&function] = luaL_ref(_pState, LUA_REGISTRYINDEX);
    }
    // The objects are published again before each call, even for a cached chunk, so that it gets
    // what the contexts hold now.
    publishGlobals();
    const ScriptSession* current = session();
    if (const ScriptContext* context = current ? current->context() : nullptr)
    {
        lua_getfenv(_pState, -1);
        publish(*context, lua_gettop(_pState));
        lua_pop(_pState, 1);
        // Records that this function's environment holds objects of this context, which is how
        // resetContext finds it. The pair is added once, so repeated calls do not make the
        // multimap grow.
        auto bound = _contextBindings.equal_range(context);
        if (std::none_of(bound.first, bound.second,
                         [&function](const auto& pair) { return pair.second == &function; }))
            _contextBindings.emplace(context, &function);
    }
    return protectedCall(0, 0);
}

bool LuaScriptEngine::execute(const std::string& code)
{
    checkStarted("execute code");
    clearStack();
    if (code.empty())
        return true;
    StackGuard guard(_pState);
    if (!compile(code))
        return false;
    // An absolute index, since the environment is pushed above the chunk and relative ones would
    // shift.
    const int chunk = lua_gettop(_pState);
    publishGlobals();
    const ScriptSession* current = session();
    const ScriptContext* context = current ? current->context() : nullptr;
    if (!context)
        return protectedCall(0, 0);

    // The context's objects go into an environment of this chunk alone and are
    // taken out again when the run ends: they belong to this run only. What
    // the script defines itself goes through to the globals and stays.
    pushEnvironment();
    // publish throws for a type that no module wraps. That happens before the run is registered,
    // so there is nothing to undo yet.
    RunEnvironment run{context, LUA_NOREF, publish(*context, lua_gettop(_pState))};
    lua_pushvalue(_pState, -1);
    lua_setfenv(_pState, chunk);
    // The environment is held by its own reference and not looked up through the chunk, because
    // the script may give its chunk another environment with setfenv while it runs.
    run.reference = luaL_ref(_pState, LUA_REGISTRYINDEX);
    _runEnvironments.push_back(run);
    // Runs on return and on an exception alike. Nested runs add and remove their own entries in
    // between, so the last entry is this run's again. The reference is released last, because
    // unpublishRun still reads the table through it.
    Util::System::ScopeExit endRun(
        [this]()
        {
            const RunEnvironment finished = _runEnvironments.back();
            _runEnvironments.pop_back();
            unpublishRun(finished);
            luaL_unref(_pState, LUA_REGISTRYINDEX, finished.reference);
        });
    // protectedCall expects the function on top of the stack when there are no arguments.
    lua_settop(_pState, chunk);
    return protectedCall(0, 0);
}

void LuaScriptEngine::resetContext(const ScriptContext* context)
{
    checkStarted("reset context");
    {
        StackGuard guard(_pState);
        // A context that calls itself global clears the published names even if it is not the one
        // they came from.
        if (_pPublishedGlobalContext && context &&
            (context == _pPublishedGlobalContext || context->isGlobal()))
            unpublishGlobals();
        auto bound = _contextBindings.equal_range(context);
        for (auto binding = bound.first; binding != bound.second; ++binding)
        {
            auto reference = _functionReferences.find(binding->second);
            if (reference != _functionReferences.end() && context)
                unpublishEnvironment(reference->second, *context);
        }
        _contextBindings.erase(bound.first, bound.second);
        // Chunks still running with this context lose its objects at once, for instance when a
        // script's own action leads to the reset. Their entries stay in the list, because the end
        // of each run removes its own.
        for (const RunEnvironment& run : _runEnvironments)
        {
            if (run.context == context)
                unpublishRun(run);
        }
    }
    clearStack();
}

void LuaScriptEngine::resetFunction(const ScriptFunction* function)
{
    checkStarted("reset function");
    // function serves only as a key here and is not dereferenced. The contexts bound to it are, so
    // they must still exist.
    auto reference = _functionReferences.find(function);
    // The multimap is ordered by context, so finding a function's bindings takes a pass over all
    // of them. erase returns the next entry, which is why only the other branch advances the
    // iterator.
    for (auto binding = _contextBindings.begin(); binding != _contextBindings.end();)
    {
        if (binding->second != function)
        {
            ++binding;
            continue;
        }
        // Closures the body made keep its environment alive after the chunk
        // is released: the context's objects must not stay reachable there,
        // since no reset of the context would find them any more.
        if (reference != _functionReferences.end())
            unpublishEnvironment(reference->second, *binding->first);
        binding = _contextBindings.erase(binding);
    }
    if (reference != _functionReferences.end())
    {
        luaL_unref(_pState, LUA_REGISTRYINDEX, reference->second);
        _functionReferences.erase(reference);
    }
    clearStack();
}

void LuaScriptEngine::checkStarted(const char* action) const
{
    if (!_pState)
        throw Poco::IllegalStateException(std::string("Cannot ") + action +
                                          " before starting script engine");
}

void LuaScriptEngine::clearStack()
{
    if (_runDepth == 0)
        lua_settop(_pState, 0);
}

bool LuaScriptEngine::compile(const std::string& code)
{
    // onMessage shows this text as the source of a syntax error. It is taken back when compiling
    // ends, so errors of the later run are not attributed to it.
    _callState.code = &code;
    Util::System::ScopeExit clearCode([this]() { _callState.code = nullptr; });
    lua_pushlstring(_pState, code.data(), code.size());
    // The text goes in as an upvalue of onLoad, and the compiled chunk comes back as the single
    // result on top of the stack. After a failure nothing is left there.
    lua_pushcclosure(_pState, &protect<&LuaScriptEngine::onLoad>, 1);
    return protectedCall(0, 1);
}

bool LuaScriptEngine::protectedCall(int argumentCount, int resultCount)
{
    lua_State* state = _pState;
    // The index of the function to call, where the handler is inserted below it. With a function
    // at 1 and two arguments the top is 3, so handler is 1 and the function moves to 2. lua_pcall
    // consumes the function and arguments, and the handler stays at 1 until it is removed.
    const int handler = lua_gettop(state) - argumentCount;
    lua_pushlightuserdata(state, this);
    lua_pushcclosure(state, &protect<&LuaScriptEngine::onMessage>, 1);
    lua_insert(state, handler);

    // A run started from a callback of this one (a listener at a breakpoint)
    // has a call state of its own; this run's state comes back afterwards.
    CallState outer = std::move(_callState);
    _callState = CallState();
    // The text being compiled carries over into the fresh state, because compile sets it before
    // calling here and onMessage reads it during the call.
    _callState.code = outer.code;
    ++_runDepth;
    const int status = lua_pcall(state, argumentCount, resultCount, handler);
    --_runDepth;
    lua_remove(state, handler);
    // The handler is already gone, so the results now start at the function's former place.
    if (status == 0)
    {
        _callState = std::move(outer);
        return true;
    }

    bool quiet = false;
    std::string message;
    std::vector<ScriptTrace> traces;
    // Only for this status has onMessage run, so only then do the message and traces in the call
    // state belong to this failure.
    if (status == LUA_ERRRUN)
    {
        // An exit request, or a breakpoint at which the listener chose to end the run, makes the
        // call return false without a report.
        quiet = _callState.status == CallState::ExitRequested;
        message = _callState.message;
        traces = std::move(_callState.traces);
    }
    else
    {
        // Out of memory, an error in the handler, or a failure that did not
        // reach the handler at all: nothing is known but the error value.
        const bool isText = lua_isstring(state, -1) != 0;
        message = "Unhandled error: " +
                  (isText ? LuaSupport::toString(state, -1) : std::string("Unknown error")) + "!";
    }
    lua_pop(state, 1);
    // The outer state is back and the depth lowered before the report, so a listener that runs a
    // script from its error callback does not disturb this run's data.
    _callState = std::move(outer);
    if (!quiet)
        report(message, traces);
    return false;
}

void LuaScriptEngine::report(const std::string& message,
                             const std::vector<ScriptTrace>& traces) const
{
    // Without a listener or a session the error goes unreported, and the caller learns of it only
    // through the false result.
    ScriptEngineListener* listener = ScriptEngine::listener();
    const ScriptSession* current = session();
    if (listener && current)
        listener->onScriptSessionError(ScriptError(Language, message, traces), *current);
}

swig_type_info* LuaScriptEngine::findBindingType(const std::string& typeName)
{
    auto cached = _typeCache.find(typeName);
    if (cached != _typeCache.end())
        return cached->second;
    std::string name = typeName;
    // The runtime's names carry no such keyword: "class Ns::Item *" is looked up as "Ns::Item *".
    for (const char* prefix : {"struct ", "class "})
    {
        if (name.compare(0, std::strlen(prefix), prefix) == 0)
            name.erase(0, std::strlen(prefix));
    }
    swig_type_info* type = LuaBinding::findType(_pState, name);
    if (!type)
        throw Poco::RuntimeException("Element type '" + name +
                                     "' is not wrapped for Lua script engine");
    // Stored under the unstripped name, the one the next lookup arrives with. A missing type is
    // not stored, so a module loaded later can still supply it.
    _typeCache[typeName] = type;
    return type;
}

swig_type_info* LuaScriptEngine::findMatrixType()
{
    using LuaValues::MatrixTypeName;
    auto cached = _typeCache.find(MatrixTypeName);
    if (cached != _typeCache.end())
        return cached->second;
    swig_type_info* type = LuaBinding::findType(_pState, MatrixTypeName);
    // Only a found type is cached, so the lookup succeeds once a module that brings the type is
    // loaded. Unlike findBindingType, a missing type gives null here and no exception.
    if (type)
        _typeCache[MatrixTypeName] = type;
    return type;
}

std::vector<std::string> LuaScriptEngine::publish(const ScriptContext& context, int index)
{
    // Filled in the context's iteration order. The second loop takes the types back in step with
    // i, so the context must not change between the two.
    std::vector<swig_type_info*> types;
    for (const auto& element : context)
        types.push_back(findBindingType(element.second.getTypeName()));
    std::vector<std::string> names;
    std::size_t i = 0;
    for (const auto& element : context)
    {
        lua_pushlstring(_pState, element.first.data(), element.first.size());
        // Not owned by Lua: the garbage collector frees the handle but leaves the object to its
        // context.
        LuaBinding::pushObject(_pState, element.second.getObject(), types[i++], false);
        // Under the address it was published with: a class that leaves the
        // liveness table with that address (the tool bar's build
        // configuration) makes a handle kept past the object raise.
        trackHandle(_pState, -1, element.second.getObject());
        // A raw write is needed because an environment sends new keys on to the globals, where the
        // object would otherwise land. The key and value lie above the table at this point, so
        // index must be absolute or a pseudo-index; a relative -1 would name the value.
        lua_rawset(_pState, index);
        names.push_back(element.first);
    }
    return names;
}

void LuaScriptEngine::publishGlobals()
{
    const ScriptContext* global = ScriptContext::globalContext();
    // Another context became the global one without a reset in between.
    if (_pPublishedGlobalContext && _pPublishedGlobalContext != global)
        unpublishGlobals();
    if (!global)
        return;
    // The members change only after publish has returned, so an unwrapped type leaves the record
    // of the earlier names as it was.
    std::vector<std::string> names = publish(*global, LUA_GLOBALSINDEX);
    _pPublishedGlobalContext = global;
    _publishedGlobals.swap(names);
}

void LuaScriptEngine::unpublishGlobals()
{
    unpublish(_publishedGlobals, LUA_GLOBALSINDEX);
    _publishedGlobals.clear();
    _pPublishedGlobalContext = nullptr;
}

void LuaScriptEngine::unpublish(const std::vector<std::string>& names, int index)
{
    for (const std::string& name : names)
    {
        lua_pushlstring(_pState, name.data(), name.size());
        lua_pushnil(_pState);
        // Raw again: if the script had set the name to nil itself, a plain write would find it
        // absent, pass through __newindex and remove a global of the same name. A value the script
        // assigned to a published name is removed as well.
        lua_rawset(_pState, index);
    }
}

void LuaScriptEngine::pushEnvironment()
{
    // The first table is the environment, the second its metatable. A name absent from the
    // environment is read from the globals, and assigning to it creates a global. A published name
    // is found in the environment itself, so it hides a global of that name, and assigning to it
    // stays local to the chunk.
    lua_createtable(_pState, 0, 0);
    lua_createtable(_pState, 0, 2);
    lua_pushvalue(_pState, LUA_GLOBALSINDEX);
    lua_setfield(_pState, -2, "__index");
    lua_pushvalue(_pState, LUA_GLOBALSINDEX);
    lua_setfield(_pState, -2, "__newindex");
    lua_setmetatable(_pState, -2);
}

void LuaScriptEngine::unpublishEnvironment(int chunkReference, const ScriptContext& context)
{
    StackGuard guard(_pState);
    std::vector<std::string> names;
    // The names are those the context holds now, not those it held when published. A reset must
    // therefore come while the context still exists and still lists its elements.
    for (const auto& element : context)
        names.push_back(element.first);
    lua_rawgeti(_pState, LUA_REGISTRYINDEX, chunkReference);
    lua_getfenv(_pState, -1);
    unpublish(names, lua_gettop(_pState));
}

void LuaScriptEngine::unpublishRun(const RunEnvironment& run)
{
    StackGuard guard(_pState);
    // Works from the names stored with the run, so the context itself is not touched here.
    lua_rawgeti(_pState, LUA_REGISTRYINDEX, run.reference);
    if (lua_istable(_pState, -1))
        unpublish(run.names, lua_gettop(_pState));
}

std::vector<ScriptTrace> LuaScriptEngine::walkStack(lua_State* state)
{
    SourceFiles files;
    std::vector<ScriptTrace> traces;
    lua_Debug level;
    // Depth 0 is the function running now, and higher depths lead to its callers, so the traces
    // run from innermost to outermost.
    for (int depth = 0; lua_getstack(state, depth, &level); ++depth)
    {
        if (!lua_getinfo(state, "Snl", &level))
            continue;
        ScriptTrace trace;
        // A call through a known name shows as "load()", say; the main part of a chunk, which has
        // no name, shows as "<main>".
        trace._function =
            level.name ? std::string(level.name) + "()" : "<" + std::string(level.what) + ">";
        // Anonymous native levels (the message handler, loaders) say nothing
        // to the user; a named one shows which library call failed.
        if (trace._function == "<C>")
            continue;
        trace._line = level.currentline;
        // For code run by the engine the source is the script text itself, since onLoad names a
        // chunk by its text. For a file it is '@' and the path, which the file's contents replace
        // if they can be read.
        trace._source = level.source ? level.source : "";
        if (!trace._source.empty() && trace._source[0] == '@')
        {
            trace._file = trace._source.substr(1);
            files.read(trace._file, trace._source);
        }
        traces.push_back(trace);
    }
    return traces;
}

LuaScriptEngine& LuaScriptEngine::engineOf(lua_State* state)
{
    // Works only in closures that carry the engine as their first upvalue: the globals set by
    // onOpen and the handler from protectedCall. onLoad keeps the code text in that place.
    return *static_cast<LuaScriptEngine*>(lua_touserdata(state, lua_upvalueindex(1)));
}

int LuaScriptEngine::onOpen(lua_State* state)
{
    void* engine = lua_touserdata(state, 1);
    luaL_openlibs(state);
    // Needs the package table that luaL_openlibs makes. The globals below also come after it,
    // because they replace the library's own print and error.
    LuaChunks::replaceLoaders(state);
    const std::pair<const char*, lua_CFunction> globals[] = {
        {"print", &protect<&LuaScriptEngine::onPrint>},
        {"error", &protect<&LuaScriptEngine::onError>},
        {"breakpoint", &protect<&LuaScriptEngine::onBreakpoint>},
        {"exit", &protect<&LuaScriptEngine::onExit>},
    };
    for (const auto& global : globals)
    {
        lua_pushlightuserdata(state, engine);
        lua_pushcclosure(state, global.second, 1);
        lua_setfield(state, LUA_GLOBALSINDEX, global.first);
    }
    return 0;
}

int LuaScriptEngine::onPrint(lua_State* state)
{
    // The line is built even when the logger drops it, so a failing tostring raises its error
    // whatever the log level.
    const std::string line = printLine(state);
    Poco::Logger& logger = ScriptEngine::logger();
    if (logger.information())
        logger.information(line);
    return 0;
}

int LuaScriptEngine::onError(lua_State* state)
{
    // Keeps just the error value and drops the level argument. Unlike Lua's own error, no position
    // is put before a text; the place is known from the stack walk. Without an argument the value
    // is nil, which onMessage reports as "Unknown error".
    lua_settop(state, 1);
    return lua_error(state);
}

int LuaScriptEngine::onBreakpoint(lua_State* state)
{
    ScriptEngineListener* listener = ScriptEngine::listener();
    if (!listener)
        return 0;
    LuaScriptEngine& engine = engineOf(state);
    const ScriptSession* current = engine.session();
    if (!current)
        return 0;
    const ScriptError error(Language, "Breakpoint", walkStack(state));
    // The listener decides here: true lets the script go on, false ends the run through the error
    // below.
    if (listener->onScriptSessionBreakpoint(error, *current))
        return 0;
    // Set before the error is raised, because the handler runs at that moment and checks it.
    // Scripts the listener ran meanwhile had call states of their own.
    engine._callState.status = CallState::ExitRequested;
    lua_pushliteral(state, "Breakpoint");
    return lua_error(state);
}

int LuaScriptEngine::onExit(lua_State* state)
{
    // The status, not the text, marks the error as an exit; the text pushed below does not reach
    // the listener.
    engineOf(state)._callState.status = CallState::ExitRequested;
    lua_pushliteral(state, "exit");
    return lua_error(state);
}

int LuaScriptEngine::onMessage(lua_State* state)
{
    static const Poco::RegularExpression position("^(.*):(\\d+): ");
    static const Poco::RegularExpression modulePrefix(
        "^error loading module '.*' from file '.*':\n\t");

    CallState& call = engineOf(state)._callState;
    ScriptTrace positionTrace;
    // The handler runs before the stack unwinds, the only time the failing frames can still be
    // walked.
    call.traces.clear();
    if (call.status == CallState::ExitRequested)
        return 1;
    call.status = CallState::Error;
    const bool isText = lua_isstring(state, 1) != 0;
    call.message = isText ? LuaSupport::toString(state, 1) : "Unknown error";

    SourceFiles files;
    if (isText)
    {
        std::string& message = call.message;
        Poco::RegularExpression::Match prefix;
        // A failed require wraps the real message. Once the wrapper is gone, the inner text starts
        // with its own position, which the next pattern needs at offset 0.
        if (modulePrefix.match(message, 0, prefix) && prefix.offset == 0)
            message.erase(0, prefix.length);
        Poco::RegularExpression::MatchVec groups;
        // Three matches are the whole prefix and its two groups.
        if (position.match(message, 0, groups) == 3 && groups[0].offset == 0)
        {
            positionTrace._function = "<syntax>";
            int line = -1;
            if (Poco::NumberParser::tryParse(message.substr(groups[2].offset, groups[2].length),
                                             line))
                positionTrace._line = line;
            const std::string chunk = message.substr(groups[1].offset, groups[1].length);
            // The chunk may be a script file, whose contents are then shown, or the text being
            // compiled. If it is neither, the source stays empty and the position is dropped
            // further down.
            if (files.read(chunk, positionTrace._source))
                positionTrace._file = chunk;
            else if (call.code)
                positionTrace._source = *call.code;
            // Erased last, because the offsets in groups refer to the text before it is shortened.
            message.erase(0, groups[0].offset + groups[0].length);
        }
    }

    call.traces = walkStack(state);
    if (!positionTrace._source.empty())
    {
        // A runtime error in a file already has a frame with that file and line, so it is not
        // listed twice. A syntax error has none, as the faulty chunk never ran, and its position
        // goes in front.
        const bool known = std::any_of(call.traces.begin(), call.traces.end(),
                                       [&positionTrace](const ScriptTrace& trace) {
                                           return trace._file == positionTrace._file &&
                                                  trace._line == positionTrace._line;
                                       });
        if (!known)
            call.traces.insert(call.traces.begin(), positionTrace);
    }
    // The original error value is handed back unchanged; protectedCall takes the message and
    // traces from the call state.
    lua_settop(state, 1);
    return 1;
}

int LuaScriptEngine::onLoad(lua_State* state)
{
    std::size_t length = 0;
    // The pointer stays valid while the upvalue holds the string. The length is passed on, so text
    // with a zero byte is compiled in full, although the chunk name ends at that byte.
    const char* code = lua_tolstring(state, lua_upvalueindex(1), &length);
    // The text is its own chunk name, so the chunk's source is the text.
    if (LuaChunks::loadBuffer(state, code, length, code) != 0)
        return lua_error(state);
    return 1;
}

int LuaScriptEngine::onOpenModule(lua_State* state)
{
    // The address is the single argument given by lua_cpcall. Whatever the entry point leaves on
    // the stack is discarded, since no results are returned.
    static_cast<const LuaModule*>(lua_touserdata(state, 1))->open(state);
    return 0;
}

int LuaScriptEngine::onPanic(lua_State* state)
{
    // Lua would end the process after an error outside any protected call
    // (only memory exhaustion gets there): unwind to the caller instead.
    throw Poco::RuntimeException("Lua error outside a protected call: " +
                                 LuaSupport::toString(state, -1));
}

} // namespace Scripting
} // namespace Util
