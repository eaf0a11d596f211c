/*
 * Gives a panel the properties "Script" and "Run": a change of the first parses the text as Lua
 * into a function, and a change of the second calls that function. Each run opens its own session
 * on the helper's context.
 */
#include "Bench/ScriptPanelHelper.h"

#include "Bench/PanelBase.h"

#include "Util/Scripting/ScriptSession.h"

namespace Bench
{

namespace
{

const char* const PanelScriptLanguage = "lua";

} // namespace

ScriptPanelHelper::ScriptPanelHelper(PanelBase& panel)
    : _panel(panel), _script("Script", &panel.properties()), _run("Run", &panel.properties())
{
    // Set before the text, so that a text read later is parsed at once.
    _script.setCallback(
        Weft::Core::AbstractProperty::ChangeCallback(this, &ScriptPanelHelper::onScriptChanged));
    _script.setLanguage(PanelScriptLanguage);
    _run.setCallback(
        Weft::Core::AbstractProperty::ChangeCallback(this, &ScriptPanelHelper::runImpl));
}

ScriptPanelHelper::~ScriptPanelHelper() = default;

// Calls the function parsed last, without parsing the text again, and returns the outcome that
// runImpl drops.
bool ScriptPanelHelper::tryRun() const
{
    Util::Scripting::ScriptSession session(_context, "Script panel " + _panel.getName());
    return session.call(_function);
}

void ScriptPanelHelper::onScriptChanged()
{
    _function.parse(_script.get(), PanelScriptLanguage);
}

void ScriptPanelHelper::runImpl()
{
    tryRun();
}

} // namespace Bench
