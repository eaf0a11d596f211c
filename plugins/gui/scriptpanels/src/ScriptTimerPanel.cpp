/*
 * Keeps a parsed Lua function in step with the script property and runs it through a hand-over,
 * clearing Enabled when a run fails.
 */
#include "Bench/ScriptTimerPanel.h"

namespace Bench
{

ScriptTimerPanel::ScriptTimerPanel(const std::string& name, const std::string& defaultScript)
    : TimerPanelBase(name, 50)
{
    // Attached before the default script is set, so that this first set already gets parsed.
    _script.setCallback(Callback(this, &ScriptTimerPanel::onScriptChanged));
    _script.setLanguage("lua");
    _script.set(defaultScript);
}

ScriptTimerPanel::~ScriptTimerPanel() = default;

bool ScriptTimerPanel::runScript(const ScriptHandOver& handOver, const std::string& scopeName,
                                 const std::vector<Util::Scripting::ScriptValue>& values)
{
    if (handOver.run(_context, scopeName, values, _function))
        return true;
    enabledProperty().set(false);
    return false;
}

void ScriptTimerPanel::onScriptChanged()
{
    _function.parse(_script.get(), "lua");
}

} // namespace Bench
