/*
 * Runs a Lua script with a text from the input pin as the global data. Each run takes at most one
 * text and passes it as an argument to a fixed receiver, so its content is not parsed as Lua.
 * Without a text the script still runs with data as nil, which the default script checks for.
 */
#include "Bench/StringInputPinPanel.h"

#include "Bench/IconGraphicPanelView.h"
#include "Bench/IconWidgetPanelView.h"

#include "Util/Scripting/ScriptValue.h"

namespace Bench
{

namespace
{

const char* const DefaultStringScript = "if data ~= nil then\n\tprint(data)\nend";

const ScriptHandOver StringHandOver{"function _StringInputPinHandOver(value)\n"
                                    "    data = value\n"
                                    "end\n",
                                    "_StringInputPinHandOver"};

} // namespace

StringInputPinPanel::StringInputPinPanel(const std::string& name)
    : ScriptTimerPanel(name, DefaultStringScript)
{
    // The cast to a reference throws if Visible is not a bool property.
    dynamic_cast<const Weft::Core::ValueProperty<bool>&>(properties().get("Visible")).set(false);
    _run.setCallback(Callback(this, &StringInputPinPanel::processData));
}

StringInputPinPanel::~StringInputPinPanel() = default;

WidgetPanelView* StringInputPinPanel::createWidgetView()
{
    return new IconWidgetPanelView(this, ":/Script/Gear", nullptr);
}

GraphicPanelView* StringInputPinPanel::createGraphicView()
{
    return new IconGraphicPanelView(this, ":/Script/Gear", nullptr);
}

void StringInputPinPanel::clearInputs()
{
    _input.clearData();
}

void StringInputPinPanel::processData()
{
    // Leaves before the pin is read, so without a script no text is taken.
    if (!hasScript())
        return;
    Util::Scripting::ScriptValue text;
    if (_input.updateData())
    {
        text = Util::Scripting::ScriptValue(_input.data(true));
        _lastDataTime = _input.getWhen();
    }
    runScript(StringHandOver, "StringInputPin panel " + getName(), {text});
}

} // namespace Bench
