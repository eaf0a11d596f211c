// One named scope in which the application runs code or a script function
// with a context. It takes its engine from the factory on first use, is the
// engine's current session while it lives, and gives the previous one back
// when it ends, so sessions on one engine nest.
#pragma once

#include "Util/Scripting/Export.h"

#include <string>

namespace Util
{
namespace Scripting
{

class ScriptContext;
class ScriptEngine;
class ScriptFunction;

class UTIL_SCRIPTING_API ScriptSession
{
public:
    // An engine's own session: bound to it, never current through checkEngine.
    ScriptSession(const std::string& name, ScriptEngine* engine);
    // The engine is obtained on first use; the engine argument is not used.
    ScriptSession(const ScriptContext& context, const std::string& name,
                  ScriptEngine* engine = nullptr);
    // A copy would restore the engine's session and report the finish twice.
    ScriptSession(const ScriptSession&) = delete;
    ScriptSession& operator=(const ScriptSession&) = delete;
    virtual ~ScriptSession();

    const ScriptContext* context() const { return _pContext; }
    const std::string& scopeName() const { return _scopeName; }
    const ScriptSession* scopeSession() const { return _pScopeSession; }
    // Raises Poco::IllegalStateException before an engine was obtained.
    ScriptEngine& engine() const;

    // Makes sure the session has an engine, asking the factory the first
    // time; false, without a report, while scripts are held back.
    bool checkEngine(const std::string& language);
    // Both run nothing, and succeed, for an empty script and while scripts
    // are held back.
    bool eval(const std::string& code, const std::string& language);
    bool call(const ScriptFunction& function);

    // The application's answer to whether its scripts wait for now (a
    // project not trusted yet): no session then gets an engine. Null: never.
    static void setHoldBack(bool (*heldBack)());
    static bool areScriptsHeldBack();

private:
    const ScriptContext* _pContext;
    std::string _scopeName;
    ScriptEngine* _pEngine;
    const ScriptSession* _pScopeSession;
};

} // namespace Scripting
} // namespace Util
