// Supplied by the application: hears when sessions start and finish, when a
// script fails or reaches a breakpoint, and when no engine could be made.
#pragma once

#include "Util/Scripting/Export.h"

#include <string>

namespace Util
{
namespace Scripting
{

class ScriptError;
class ScriptSession;

class UTIL_SCRIPTING_API ScriptEngineListener
{
public:
    virtual ~ScriptEngineListener();

    virtual void onScriptSessionError(const ScriptError& error, const ScriptSession& session) = 0;
    // True lets the script go on, false ends it quietly.
    virtual bool onScriptSessionBreakpoint(const ScriptError& error,
                                           const ScriptSession& session) = 0;
    virtual void onScriptSessionStarted(const ScriptSession& session) = 0;
    virtual void onScriptSessionFinished(const ScriptSession& session) = 0;
    virtual void onScriptEngineError(const std::string& language, const std::string& message) = 0;
};

} // namespace Scripting
} // namespace Util
