// What the main window does as the process's script engine listener: shows
// script errors and breakpoints in the script error dialog and engine errors
// in a warning box, and keeps undo recording locked while any script session
// runs (sessions nest; only the outermost locks and unlocks). GUI thread only.
#pragma once

#include "Bench/Export.h"

#include "Util/Scripting/ScriptEngineListener.h"

#include <cstdint>

class QWidget;

namespace Bench
{

class BENCH_CORE_API ScriptSessionListener : public Util::Scripting::ScriptEngineListener
{
public:
    // The window is the parent of the engine-error box while it is visible.
    explicit ScriptSessionListener(QWidget* window);

    void onScriptSessionError(const Util::Scripting::ScriptError& error,
                              const Util::Scripting::ScriptSession& session) override;
    // True when the user chose to continue.
    bool onScriptSessionBreakpoint(const Util::Scripting::ScriptError& error,
                                   const Util::Scripting::ScriptSession& session) override;
    void onScriptSessionStarted(const Util::Scripting::ScriptSession& session) override;
    void onScriptSessionFinished(const Util::Scripting::ScriptSession& session) override;
    void onScriptEngineError(const std::string& language, const std::string& message) override;

    std::int32_t getRunningScripts() const { return _runningScripts; }

private:
    QWidget* _window; // not owned
    std::int32_t _runningScripts = 0;
};

} // namespace Bench
