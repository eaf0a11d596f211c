/*
 * Runs script code and functions inside a named scope. Both eval and call go through checkEngine,
 * which on first use takes an engine from the factory and makes this session its current one; the
 * destructor reports the finish and restores the session that was replaced. As each session
 * remembers only that one, sessions on the same engine must end in the reverse order of their
 * start.
 */
#include "Util/Scripting/ScriptSession.h"
#include "Util/Scripting/ScriptEngine.h"
#include "Util/Scripting/ScriptEngineFactory.h"
#include "Util/Scripting/ScriptEngineListener.h"
#include "Util/Scripting/ScriptFunction.h"

#include "Util/System/ExceptionText.h"

#include <Poco/Exception.h>
#include <Poco/Logger.h>

namespace Util
{
namespace Scripting
{

ScriptSession::ScriptSession(const std::string& name, ScriptEngine* engine)
    : _pContext(nullptr), _scopeName(name), _pEngine(engine), _pScopeSession(nullptr)
{
}

// The context is kept by address and must outlive the session.
ScriptSession::ScriptSession(const ScriptContext& context, const std::string& name,
                             ScriptEngine* /*engine*/)
    : _pContext(&context), _scopeName(name), _pEngine(nullptr), _pScopeSession(nullptr)
{
}

ScriptSession::~ScriptSession()
{
    // Without a scope session there is nothing to give back: no engine was obtained, or this is an
    // engine's own session.
    if (!_pEngine || !_pScopeSession)
        return;
    if (ScriptEngineListener* listener = ScriptEngine::listener())
    {
        // The engine's session must be given back even when the listener fails.
        try
        {
            listener->onScriptSessionFinished(*this);
        }
        catch (...)
        {
            ScriptEngine::logger().error("Script session '" + _scopeName +
                                         "': finish notice failed: " +
                                         Util::System::describeException(std::current_exception()));
        }
    }
    _pEngine->setSession(_pScopeSession);
}

ScriptEngine& ScriptSession::engine() const
{
    if (!_pEngine)
        throw Poco::IllegalStateException("Script session '" + _scopeName +
                                          "' has no script engine yet");
    return *_pEngine;
}

namespace
{

// Set and read on the GUI thread, as sessions are.
bool (*holdBack)() = nullptr;

} // namespace

void ScriptSession::setHoldBack(bool (*heldBack)())
{
    holdBack = heldBack;
}

bool ScriptSession::areScriptsHeldBack()
{
    return holdBack && holdBack();
}

bool ScriptSession::checkEngine(const std::string& language)
{
    // The language counts only for the first request; later ones keep the engine already obtained.
    if (_pEngine)
        return true;
    const ScriptEngineFactory* factory = ScriptEngine::factory();
    if (!factory || areScriptsHeldBack())
        return false;
    ScriptEngine* engine = nullptr;
    try
    {
        engine = factory->createScriptEngine(language);
    }
    catch (const Poco::Exception& e)
    {
        if (ScriptEngineListener* listener = ScriptEngine::listener())
            listener->onScriptEngineError(language, e.message());
        return false;
    }
    if (!engine)
        return false;
    // Both fields are set before the listener runs, so it can already use engine(), and the
    // destructor restores the previous session even if the notice throws.
    _pEngine = engine;
    _pScopeSession = _pEngine->setSession(this);
    if (ScriptEngineListener* listener = ScriptEngine::listener())
        listener->onScriptSessionStarted(*this);
    return true;
}

bool ScriptSession::eval(const std::string& code, const std::string& language)
{
    // Asked here as well because checkEngine answers false while scripts wait, which would look
    // like a failure, and does not ask at all once there is an engine.
    if (code.empty() || areScriptsHeldBack())
        return true;
    if (!checkEngine(language))
        return false;
    return _pEngine->execute(code);
}

bool ScriptSession::call(const ScriptFunction& function)
{
    if (function.isEmpty() || areScriptsHeldBack())
        return true;
    // The function's own language picks the engine if none was obtained yet.
    if (!checkEngine(function.languageName()))
        return false;
    return _pEngine->call(function);
}

} // namespace Scripting
} // namespace Util
