// "Script": one typed parameter ("Type") that the user edits in the panel's
// view, and a Lua script run after every edit, on "Run", and on every tick in
// Timer mode. Before each run the script gets getValue(), getCustom<name>(),
// getInput() and getInput<name>(): the value, and the first element of the
// matrix taken from "input#1" for this run. GUI thread only; flows only push
// into "input#1".
#pragma once

#include "Bench/ScriptPanelValues.h"
#include "Bench/ScriptTimerPanel.h"

#include "Util/Scripting/ScriptValue.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/EnumEnumProperty.h"
#include "Weft/Core/InputPin.h"

#include <string>
#include <vector>

namespace Bench
{

class ScriptPanel : public ScriptTimerPanel
{
public:
    static constexpr const char* TypeName = "Script";

    enum InputType
    {
        None = 0,
        Button = 1,
        String = 2,
        Double = 3,
        Integer = 4,
        Boolean = 5,
        Enumeration = 6,
        Timer = 7,
        Matrix = 8
    };

    explicit ScriptPanel(const std::string& name);
    ~ScriptPanel() override;

    void processData() override;
    std::string getType() const override { return TypeName; }
    WidgetPanelView* createWidgetView() override;
    void clearInputs() override;

    InputType getInputType() const { return static_cast<InputType>(_type.get()); }
    std::string getLabel() const { return _label.get(); }
    // The pairs, registered or not; the view edits the Values.
    const ScriptPanelValues& values() const { return _values; }
    // Runs the script once, as "Run" does.
    void run() const { _run.execute(); }

private:
    void onTypeChanged();
    void onTimerEnabledChanged();
    void registerPair(Weft::Core::AbstractProperty& value, Weft::Core::AbstractProperty& defaults);
    // The value and the custom value the prelude hands over, by type.
    std::vector<Util::Scripting::ScriptValue> currentValues() const;
    // The first element of one value taken from "input#1", else nothing.
    Util::Scripting::ScriptValue takeInput();

    Weft::Core::InputPin<CvxMatrixXd> _input{"input#1", this};
    Weft::Core::CommandProperty _run{"Run", &properties()};
    Weft::Core::ValueProperty<std::string> _label{"Label", &properties()};
    Weft::Core::EnumEnumProperty<InputType, std::string> _type{"Type", &properties()};
    ScriptPanelValues _values;
    const Weft::Core::AbstractProperty* _pRegisteredValue = nullptr;
    const Weft::Core::AbstractProperty* _pRegisteredDefault = nullptr;
    double _lastDataTime = 0.0;
};

} // namespace Bench
