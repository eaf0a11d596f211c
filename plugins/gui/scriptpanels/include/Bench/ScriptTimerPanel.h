// Base of the timer-driven panels that run a Lua "Script" of their own: the
// script property (first of the panel's own properties), the parsed function,
// the panel's script context, and a run that hands values over and disables
// the panel when it fails. GUI thread only.
#pragma once

#include "Bench/ScriptHandOver.h"
#include "Bench/TimerPanelBase.h"

#include "Util/Scripting/ScriptContext.h"
#include "Util/Scripting/ScriptFunction.h"
#include "Weft/Core/ScriptProperty.h"

#include <string>
#include <vector>

namespace Bench
{

class ScriptTimerPanel : public TimerPanelBase
{
public:
    ScriptTimerPanel(const std::string& name, const std::string& defaultScript);
    ~ScriptTimerPanel() override;

    Util::Scripting::ScriptContext* scriptContext() override { return &_context; }

protected:
    using Callback = Weft::Core::AbstractProperty::ChangeCallback;

    bool hasScript() const { return !_function.isEmpty(); }
    // A run that fails sets Enabled false, which stops the tick.
    bool runScript(const ScriptHandOver& handOver, const std::string& scopeName,
                   const std::vector<Util::Scripting::ScriptValue>& values);

private:
    void onScriptChanged();

    Weft::Core::ScriptProperty _script{"Script", &properties()};
    Util::Scripting::ScriptContext _context{Util::Scripting::ScriptContext::Local};
    Util::Scripting::ScriptFunction _function;
};

} // namespace Bench
