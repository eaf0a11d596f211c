// The player's script listener: a script failure is appended to "error.log"
// in the project's folder and shown in a box naming that file. A failure
// while a changed file of the project's code restricts it waits for the trust
// question that names the file: a box after the question would contradict a
// "Trust and run" given in it. The process's one listener from construction
// to destruction. GUI thread only.
#pragma once

#include "Util/Scripting/ScriptEngineListener.h"

#include <QString>
#include <QStringList>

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

    // The user answered the question about the changed files: the failures
    // that waited are shown while the project stays restricted, and dropped
    // once it is trusted again, as its scripts then run again.
    void releaseHeldFailures();

    // The log's path for the current project.
    static QString logFilePath();

private:
    void show(const QString& text);

    QStringList _held;
};

} // namespace Bench
