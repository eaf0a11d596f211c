/*
 * Holds what the script engines share: the factory, the listener, the logger and the set of living
 * engines, which constructor and destructor keep up to date. Reset notices from contexts and
 * functions go through that set to each engine that is started. An engine begins with its root
 * session as the current one; other sessions swap themselves in with setSession and later hand
 * back the pointer it returned.
 */
#include "Util/Scripting/ScriptEngine.h"
#include "Util/Scripting/ScriptEngineFactory.h"
#include "Util/Scripting/ScriptEngineListener.h"
#include "Util/Scripting/ScriptSession.h"

#include <Poco/Logger.h>

namespace Util
{
namespace Scripting
{

namespace
{

Poco::Logger& nullLogger()
{
    // Level 0 and no channel: nothing written to it is shown. Another library
    // of the process may have made the "null" logger already.
    static Poco::Logger& logger = []() -> Poco::Logger&
    {
        // Looked up first because create throws when the name is already taken.
        Poco::Logger::Ptr existing = Poco::Logger::has("null");
        return existing ? *existing : Poco::Logger::create("null", nullptr, 0);
    }();
    return logger;
}

} // namespace

const ScriptEngineFactory* ScriptEngine::_pFactory = nullptr;
ScriptEngineListener* ScriptEngine::_pListener = nullptr;
Poco::Logger* ScriptEngine::_pLogger = nullptr;
std::set<ScriptEngine*> ScriptEngine::_engines;

// The root session only stores the pointer to the unfinished engine. It has no scope session, so
// its destructor does not call back into the engine.
ScriptEngine::ScriptEngine()
    : _pRootSession(new ScriptSession("root", this)), _pSession(_pRootSession.get())
{
    _engines.insert(this);
}

ScriptEngine::~ScriptEngine()
{
    _engines.erase(this);
}

const ScriptSession* ScriptEngine::setSession(const ScriptSession* session)
{
    const ScriptSession* previous = _pSession;
    _pSession = session;
    return previous;
}

bool ScriptEngine::call(const std::string& name, const std::vector<ScriptValue>& args)
{
    ScriptValue result;
    return call(name, result, args);
}

void ScriptEngine::setFactory(const ScriptEngineFactory* factory)
{
    _pFactory = factory;
}

void ScriptEngine::setListener(ScriptEngineListener* listener)
{
    _pListener = listener;
}

Poco::Logger& ScriptEngine::logger()
{
    Poco::Logger& silent = nullLogger();
    return _pLogger ? *_pLogger : silent;
}

void ScriptEngine::setLogger(Poco::Logger* logger)
{
    _pLogger = logger;
}

void ScriptEngine::notifyResetContext(const ScriptContext* context)
{
    // This walks the live set itself: resetContext must not destroy its engine, as the erase would
    // invalidate the iterator.
    for (ScriptEngine* engine : _engines)
    {
        if (engine->isStarted())
            engine->resetContext(context);
    }
}

void ScriptEngine::notifyResetFunction(const ScriptFunction* function)
{
    for (ScriptEngine* engine : _engines)
    {
        if (engine->isStarted())
            engine->resetFunction(function);
    }
}

ScriptEngineFactory::~ScriptEngineFactory() = default;

ScriptEngineListener::~ScriptEngineListener() = default;

} // namespace Scripting
} // namespace Util
