// Gives a panel a Lua script: the "Script" property holds the code, the "Run"
// command runs it. The panel decides when to run (a timer tick, an input
// change); the helper runs the script in a session named after the panel,
// with a script context of its own to which the panel attaches its objects.
// GUI thread only.
#pragma once

#include "Bench/Export.h"

#include "Util/Scripting/ScriptContext.h"
#include "Util/Scripting/ScriptFunction.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/ScriptProperty.h"

namespace Bench
{

class PanelBase;

class BENCH_CORE_API ScriptPanelHelper
{
public:
    // Appends "Script" and "Run" to the panel's properties.
    explicit ScriptPanelHelper(PanelBase& panel);
    virtual ~ScriptPanelHelper();

    ScriptPanelHelper(const ScriptPanelHelper&) = delete;
    ScriptPanelHelper& operator=(const ScriptPanelHelper&) = delete;

    // The panel returns it from its scriptContext().
    Util::Scripting::ScriptContext* context() { return &_context; }
    // Runs the script once. True when it ran without error or there is
    // nothing to run; script errors go to the script engine listener.
    bool tryRun() const;

protected:
    void onScriptChanged();
    void runImpl();

private:
    PanelBase& _panel; // not owned; owns the helper
    Weft::Core::ScriptProperty _script;
    Weft::Core::CommandProperty _run;
    Util::Scripting::ScriptContext _context{Util::Scripting::ScriptContext::Local};
    Util::Scripting::ScriptFunction _function; // the parsed form of _script
};

} // namespace Bench
