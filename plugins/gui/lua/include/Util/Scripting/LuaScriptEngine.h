// The script engine for the language "lua", on the Lua 5.1 interpreter. It
// runs code and script functions in the current session's scope, hands the
// objects of the global and the session's context to Lua through the binding
// modules' runtime, converts values for calls of global Lua functions, and
// reports Lua errors with their call stack to the listener.
#pragma once

#include "Util/Scripting/ScriptEngine.h"
#include "Util/Scripting/ScriptTrace.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct lua_State;
struct swig_type_info;

namespace Util
{
namespace Scripting
{

class LuaModule;

class LuaScriptEngine : public ScriptEngine
{
public:
    LuaScriptEngine();
    // Stops the engine; a failure while closing the interpreter is only logged.
    ~LuaScriptEngine() override;

    // Makes a Lua state with the standard libraries and the globals "print",
    // "error", "breakpoint" and "exit"; nothing when started.
    void start() override;
    // Closes the state, then unloads the modules and forgets every cache.
    void stop() override;
    // Loads the library at path and calls its "luaopen_" + name with the state.
    void loadModule(const std::string& name, const std::string& path) override;
    // Loads name + "_lua" + the module suffix from the application folder, else
    // from the first folder of the process search path that has it, else by
    // file name through the system's library search.
    void loadModule(const std::string& name) override;
    bool isStarted() const override { return _pState != nullptr; }
    bool call(const std::string& name, ScriptValue& result,
              const std::vector<ScriptValue>& args) override;
    bool call(const ScriptFunction& function) override;
    bool execute(const std::string& code) override;
    void resetContext(const ScriptContext* context) override;
    void resetFunction(const ScriptFunction* function) override;
    const char* languageName() const override { return "lua"; }

    using ScriptEngine::call;

private:
    // Shared between a running call and the Lua functions it calls.
    struct CallState
    {
        enum Status
        {
            None,
            Error,
            ExitRequested
        };

        Status status = None;
        std::string message;
        std::vector<ScriptTrace> traces;
        // The code text being compiled; null otherwise.
        const std::string* code = nullptr;
    };

    // The environment of a chunk run by execute with a session context, with
    // the names published into it.
    struct RunEnvironment
    {
        const ScriptContext* context;
        int reference;
        std::vector<std::string> names;
    };

    void checkStarted(const char* action) const;
    // Empties the stack at the top level; inside a running script (a nested
    // run from a callback) the running frames must stay.
    void clearStack();

    bool compile(const std::string& code);
    bool protectedCall(int argumentCount, int resultCount);
    void report(const std::string& message, const std::vector<ScriptTrace>& traces) const;

    // The binding type record for a context element's type name; raises
    // Poco::RuntimeException when no module wraps it.
    swig_type_info* findBindingType(const std::string& typeName);
    swig_type_info* findMatrixType();
    // Publishes the context's elements into the table at index and returns
    // their names. Finds every type before the table changes.
    std::vector<std::string> publish(const ScriptContext& context, int index);
    void publishGlobals();
    // Takes the published global context's names out of the globals.
    void unpublishGlobals();
    // Sets each name to nil in the table at index.
    void unpublish(const std::vector<std::string>& names, int index);
    // Pushes a new table that reads and writes through to the globals.
    void pushEnvironment();
    // Sets the context's names to nil in the environment of a function's chunk.
    void unpublishEnvironment(int chunkReference, const ScriptContext& context);
    void unpublishRun(const RunEnvironment& run);

    static std::vector<ScriptTrace> walkStack(lua_State* state);
    static LuaScriptEngine& engineOf(lua_State* state);
    static int onOpen(lua_State* state);
    static int onPrint(lua_State* state);
    static int onError(lua_State* state);
    static int onBreakpoint(lua_State* state);
    static int onExit(lua_State* state);
    static int onMessage(lua_State* state);
    static int onLoad(lua_State* state);
    static int onOpenModule(lua_State* state);
    static int onPanic(lua_State* state);

    lua_State* _pState;
    std::vector<std::shared_ptr<LuaModule>> _modules;
    std::multimap<const ScriptContext*, const ScriptFunction*> _contextBindings;
    std::map<const ScriptFunction*, int> _functionReferences;
    std::map<std::string, swig_type_info*> _typeCache;
    CallState _callState;

    // The global context and names last published into the globals; null and
    // empty when none is published.
    const ScriptContext* _pPublishedGlobalContext;
    std::vector<std::string> _publishedGlobals;
    // Chunks of execute that are running, innermost last.
    std::vector<RunEnvironment> _runEnvironments;
    // Protected calls in progress.
    int _runDepth;
};

} // namespace Scripting
} // namespace Util
