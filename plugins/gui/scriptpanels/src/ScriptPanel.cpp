/*
 * Hands a value of a type chosen at run time, together with data from an input pin, to the panel's
 * Lua script. processData() gathers the value, its custom form and the input, and wraps them in
 * accessor functions for the script to call. A type change stops the tick and replaces the Value
 * and Default in the property bag. The two registered pointers remember which pair is in the bag,
 * for the next change and for the destructor.
 */
#include "Bench/ScriptPanel.h"

#include "Bench/Helpers.h"
#include "Bench/ScriptHandOver.h"
#include "Bench/ScriptWidgetPanelView.h"

#include "Util/Scripting/ScriptMatrix.h"

namespace Bench
{

namespace
{

// The choices are added in this order while the code selects and compares by enumerator, so the
// order has to agree with the input types. Counted from 0, Timer is choice 7.
const char* const TypeTexts[] = {"None",    "Button",      "String", "Double", "Integer",
                                 "Boolean", "Enumeration", "Timer",  "Matrix"};

const char* const Receiver = "_ScriptPanelHandOver";

// Fixed text: the only part that varies is the panel name made into an
// identifier. The values come in as arguments.
ScriptHandOver handOverFor(const std::string& panelName)
{
    const std::string name = Helpers::prepareScriptName(panelName);
    // The inner functions are closures over the receiver's parameters, so the values stay
    // reachable after the receiver has returned. They are assigned without local, which lets the
    // script find them by name. With a prepared name of Gain it can call getValue(),
    // getCustomGain(), getInput() and getInputGain().
    std::string prelude = std::string("function ") + Receiver + "(value, custom, input)\n";
    prelude += "getValue = function() return value end\n";
    prelude += "getCustom" + name + " = function() return custom end\n";
    prelude += "getInput = function() return input end\n";
    prelude += "getInput" + name + " = function() return input end\n";
    prelude += "end\n";
    return {prelude, Receiver};
}

Util::Scripting::ScriptMatrix toScript(const CvxMatrixXd& matrix)
{
    // Row-major on both sides.
    return Util::Scripting::ScriptMatrix(unsigned(matrix.rows()), unsigned(matrix.cols()),
                                         matrix.data());
}

} // namespace

ScriptPanel::ScriptPanel(const std::string& name) : ScriptTimerPanel(name, std::string())
{
    _label.set("Description");
    // Enabled, the label and the type get their first values before this constructor attaches its
    // callbacks to them, so building the panel does not go through the type change.
    enabledProperty().set(false);
    enabledProperty().setCallback(Callback(this, &ScriptPanel::onTimerEnabledChanged));
    // A run must not wait for data: takeInput() returns an empty value when none is there, and the
    // script still runs.
    _input.setIsBlocking(false);
    _run.setCallback(Callback(this, &ScriptPanel::processData));
    _label.setCallback(Callback(this, &ScriptPanel::onPropertyChanged));
    for (const char* text : TypeTexts)
        _type.addChoice(text);
    _type.set(None);
    _type.setCallback(Callback(this, &ScriptPanel::onTypeChanged));

    const Weft::Core::AbstractProperty* const valueProperties[] = {
        &_values.string.value,  &_values.real.value,        &_values.integer.value,
        &_values.boolean.value, &_values.enumeration.value, &_values.matrix.value};
    for (const Weft::Core::AbstractProperty* value : valueProperties)
        value->setCallback(Callback(this, &ScriptPanel::onPropertyChanged));
}

// The registered pair leaves the bag before its members go.
ScriptPanel::~ScriptPanel()
{
    // Both pointers are null after a change to None, Button or Timer, which register no pair.
    if (_pRegisteredValue)
        properties().unregisterProperty(*_pRegisteredValue);
    if (_pRegisteredDefault)
        properties().unregisterProperty(*_pRegisteredDefault);
}

WidgetPanelView* ScriptPanel::createWidgetView()
{
    return new ScriptWidgetPanelView(this, nullptr);
}

void ScriptPanel::clearInputs()
{
    _input.clearData();
}

void ScriptPanel::processData()
{
    // The order has to match the receiver's parameters: value, custom, input. For an enumeration
    // at index 1 of the items a and b, and an input matrix that starts with 2.5, the receiver gets
    // 1, "b" and 2.5.
    std::vector<Util::Scripting::ScriptValue> values = currentValues();
    values.push_back(takeInput());
    runScript(handOverFor(getName()), "Script panel " + getName(), values);
}

// Returns two entries for each type, so that the input added afterwards stays third. They differ
// only for an enumeration, which gives the index and the item's text.
std::vector<Util::Scripting::ScriptValue> ScriptPanel::currentValues() const
{
    using Util::Scripting::ScriptValue;
    switch (getInputType())
    {
    case String:
        return {ScriptValue(_values.string.value.get()), ScriptValue(_values.string.value.get())};
    case Double:
        return {ScriptValue(_values.real.value.get()), ScriptValue(_values.real.value.get())};
    case Integer:
        return {ScriptValue(_values.integer.value.get()), ScriptValue(_values.integer.value.get())};
    case Boolean:
        return {ScriptValue(_values.boolean.value.get()), ScriptValue(_values.boolean.value.get())};
    case Enumeration:
    {
        const QtUtil::CustomEnumProperty& value = _values.enumeration.value;
        // Index and items are read under one lock, so the index is not paired with a list that
        // changed in between.
        Weft::Core::Synchronizer::DisablerLocker lock(value.getSynchronizer(), nullptr);
        const unsigned int index = value.unsafeGet();
        const auto& items = value.getChoices();
        ScriptValue custom;
        // Without items the custom value stays empty. With two items, index 1 gives the second
        // text, while index 2 gives an empty text instead of reading past the end.
        if (!items.empty())
            custom = ScriptValue(index < items.size() ? items[index] : std::string());
        return {ScriptValue(int(index)), custom};
    }
    case Matrix:
    {
        const ScriptValue matrix(toScript(_values.matrix.value.get()));
        return {matrix, matrix};
    }
    case None:
    case Button:
    case Timer:
        break;
    }
    return {ScriptValue(), ScriptValue()};
}

Util::Scripting::ScriptValue ScriptPanel::takeInput()
{
    if (!_input.updateData())
        return Util::Scripting::ScriptValue();
    const CvxMatrixXd matrix = _input.data(true);
    _lastDataTime = _input.getWhen();
    // An empty matrix has no element (0, 0) and counts as no input, although its time is already
    // recorded. Of a larger matrix only the top left element reaches the script.
    if (matrix.size() == 0)
        return Util::Scripting::ScriptValue();
    return Util::Scripting::ScriptValue(matrix(0, 0));
}

void ScriptPanel::onTimerEnabledChanged()
{
    if (getInputType() == Timer)
        onEnabledChanged();
}

// The names Value and Default are the same for each type, so the former pair has to be
// unregistered first. Each pointer is set right after its registration: if the second one throws,
// the first is still known and can be removed.
void ScriptPanel::registerPair(Weft::Core::AbstractProperty& value,
                               Weft::Core::AbstractProperty& defaults)
{
    properties().registerProperty("Value", value);
    _pRegisteredValue = &value;
    properties().registerProperty("Default", defaults);
    _pRegisteredDefault = &defaults;
}

void ScriptPanel::onTypeChanged()
{
    // Enabled false stops the tick whatever the new type.
    enabledProperty().setIsWritable(true);
    enabledProperty().set(false);
    // Called directly because getInputType() already gives the new type here. When Timer gives way
    // to String, onTimerEnabledChanged() would skip the call.
    onEnabledChanged();
    enabledProperty().setIsWritable(false);
    refreshRateProperty().setIsWritable(false);

    if (_pRegisteredValue)
        properties().unregisterProperty(*_pRegisteredValue);
    if (_pRegisteredDefault)
        properties().unregisterProperty(*_pRegisteredDefault);
    _pRegisteredValue = _pRegisteredDefault = nullptr;

    {
        ScopedUpdateDisabler holdViews(*this);
        switch (getInputType())
        {
        case None:
        case Button:
            break;
        case String:
            registerPair(_values.string.value, _values.string.defaultValue);
            break;
        case Double:
            // The value starts again from the Default on a type change: an edited 4 with a Default
            // of 2.5 becomes 2.5.
            _values.real.value.set(_values.real.defaultValue.get());
            registerPair(_values.real.value, _values.real.defaultValue);
            break;
        case Integer:
            _values.integer.value.set(_values.integer.defaultValue.get());
            registerPair(_values.integer.value, _values.integer.defaultValue);
            break;
        case Boolean:
            _values.boolean.value.set(_values.boolean.defaultValue.get());
            registerPair(_values.boolean.value, _values.boolean.defaultValue);
            break;
        case Enumeration:
            _values.enumeration.value.set(_values.enumeration.defaultValue.get());
            registerPair(_values.enumeration.value, _values.enumeration.defaultValue);
            break;
        case Timer:
            enabledProperty().setIsWritable(true);
            refreshRateProperty().setIsWritable(true);
            break;
        case Matrix:
            _values.matrix.defaultValue.set(CvxMatrixXd::Constant(1, 1, 1.0));
            registerPair(_values.matrix.value, _values.matrix.defaultValue);
            break;
        }
    }
    onPropertyChanged();
}

} // namespace Bench
