// The player's script listener: a script failure is appended to "error.log"
// in the project's folder and shown in a box naming that file. The process's
// one listener from construction to destruction. GUI thread only.
#pragma once

#include "Util/Scripting/ScriptEngineListener.h"

#include <QString>

namespace Bench
{

class PlayerScriptErrorHandler : public Util::Scripting::ScriptEngineListener
{
public:
    PlayerScriptErrorHandler();
    ~PlayerScriptErrorHandler() override;
    PlayerScriptErrorHandler(const PlayerScriptErrorHandler&) = delete;
    PlayerScriptErrorHandler& operator=(const PlayerScriptErrorHandler&) = delete;

    void onScriptSessionError(const Util::Scripting::ScriptError& error,
                              const Util::Scripting::ScriptSession& session) override;
    bool onScriptSessionBreakpoint(const Util::Scripting::ScriptError& error,
                                   const Util::Scripting::ScriptSession& session) override;
    void onScriptSessionStarted(const Util::Scripting::ScriptSession& session) override;
    void onScriptSessionFinished(const Util::Scripting::ScriptSession& session) override;
    void onScriptEngineError(const std::string& language, const std::string& message) override;

    // The log's path for the current project.
    static QString logFilePath();
};

} // namespace Bench
