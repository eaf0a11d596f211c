// A script engine listener that keeps the errors it hears as texts: a script
// error as "<session name>: <message>", an engine error as "<language>:
// <message>". Breakpoints let the script go on.
#pragma once

#include "Util/Scripting/ScriptEngineListener.h"

#include <string>
#include <vector>

namespace Bench
{
namespace Testing
{

class RecordingScriptListener : public Util::Scripting::ScriptEngineListener
{
public:
    void onScriptSessionError(const Util::Scripting::ScriptError& error,
                              const Util::Scripting::ScriptSession& session) override;
    bool onScriptSessionBreakpoint(const Util::Scripting::ScriptError&,
                                   const Util::Scripting::ScriptSession&) override
    {
        return true;
    }
    void onScriptSessionStarted(const Util::Scripting::ScriptSession&) override {}
    void onScriptSessionFinished(const Util::Scripting::ScriptSession&) override {}
    void onScriptEngineError(const std::string& language, const std::string& message) override;

    // The last error, or "(no error reported)".
    std::string lastError() const;

    std::vector<std::string> errors;
};

} // namespace Testing
} // namespace Bench
