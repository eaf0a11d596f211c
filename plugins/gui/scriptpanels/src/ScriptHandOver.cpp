/*
 * Runs a Lua function in a new session after handing it values as call arguments. The prelude
 * defines a receiver, the receiver is called with the values, and then the function is called, all
 * in the same session. A failure in one of these steps ends the run with false.
 */
#include "Bench/ScriptHandOver.h"

#include "Util/Scripting/ScriptEngine.h"
#include "Util/Scripting/ScriptEngineListener.h"
#include "Util/Scripting/ScriptSession.h"

#include <Poco/Exception.h>
#include <Poco/Logger.h>

namespace Bench
{

namespace
{

const char* const Language = "lua";

void report(const std::string& scopeName, const Poco::Exception& error)
{
    const std::string message = scopeName + ": " + error.displayText();
    // Without a listener the message goes to the engine's log, so it is not lost.
    if (Util::Scripting::ScriptEngineListener* listener = Util::Scripting::ScriptEngine::listener())
        listener->onScriptEngineError(Language, message);
    else
        Util::Scripting::ScriptEngine::logger().error(message);
}

} // namespace

bool ScriptHandOver::run(const Util::Scripting::ScriptContext& context,
                         const std::string& scopeName,
                         const std::vector<Util::Scripting::ScriptValue>& values,
                         const Util::Scripting::ScriptFunction& function) const
{
    // Nothing runs, and nothing failed, until the project is trusted.
    if (Util::Scripting::ScriptSession::areScriptsHeldBack())
        return true;
    Util::Scripting::ScriptSession session(context, scopeName);
    if (!session.eval(prelude, Language))
        return false;
    try
    {
        // A false result is passed on as it is; a Poco exception is also reported under the scope
        // name.
        if (!session.engine().call(receiver, values))
            return false;
    }
    catch (const Poco::Exception& error)
    {
        report(scopeName, error);
        return false;
    }
    return session.call(function);
}

} // namespace Bench
