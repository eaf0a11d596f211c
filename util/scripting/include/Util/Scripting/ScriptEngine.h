// One interpreter of a script language: started and stopped, loads binding
// modules, runs code and script functions in its current session's scope and
// forgets cached state when a context or a function changes. Also holds the
// process-wide factory, listener and logger, and the set of live engines.
#pragma once

#include "Util/Scripting/Export.h"
#include "Util/Scripting/ScriptValue.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Poco
{
class Logger;
}

namespace Util
{
namespace Scripting
{

class ScriptContext;
class ScriptEngineFactory;
class ScriptEngineListener;
class ScriptFunction;
class ScriptSession;

class UTIL_SCRIPTING_API ScriptEngine
{
public:
    // An engine owns its root session, which refers back to it.
    ScriptEngine(const ScriptEngine&) = delete;
    ScriptEngine& operator=(const ScriptEngine&) = delete;
    virtual ~ScriptEngine();

    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void loadModule(const std::string& name, const std::string& path) = 0;
    virtual void loadModule(const std::string& name) = 0;
    virtual bool isStarted() const = 0;
    // False when the script failed; the failure has been reported to the listener.
    virtual bool call(const std::string& name, ScriptValue& result,
                      const std::vector<ScriptValue>& args) = 0;
    virtual bool call(const ScriptFunction& function) = 0;
    virtual bool execute(const std::string& code) = 0;
    virtual void resetContext(const ScriptContext* context) = 0;
    virtual void resetFunction(const ScriptFunction* function) = 0;
    virtual const char* languageName() const = 0;

    const ScriptSession* session() const { return _pSession; }
    // Returns the session it replaces.
    const ScriptSession* setSession(const ScriptSession* session);

    // Calls a script function whose result is not wanted.
    bool call(const std::string& name, const std::vector<ScriptValue>& args);

    static const ScriptEngineFactory* factory() { return _pFactory; }
    static void setFactory(const ScriptEngineFactory* factory);
    static ScriptEngineListener* listener() { return _pListener; }
    static void setListener(ScriptEngineListener* listener);
    // The set logger, or a silent logger named "null".
    static Poco::Logger& logger();
    static void setLogger(Poco::Logger* logger);

    // Tell every started engine to forget what it bound from the context or
    // cached for the function.
    static void notifyResetContext(const ScriptContext* context);
    static void notifyResetFunction(const ScriptFunction* function);

protected:
    ScriptEngine();

private:
    std::unique_ptr<ScriptSession> _pRootSession;
    const ScriptSession* _pSession;

    static const ScriptEngineFactory* _pFactory;
    static ScriptEngineListener* _pListener;
    static Poco::Logger* _pLogger;
    static std::set<ScriptEngine*> _engines;
};

} // namespace Scripting
} // namespace Util
