/*
 * Keeps a live value beside a Default for each value type and carries changes of a Default over to
 * its value. The transfer hangs on the validators of the Defaults, used here as change hooks, with
 * one more callback for the items of the enumeration. It goes one way: these hooks leave the
 * Default alone when a value is set.
 */
#include "Bench/ScriptPanelValues.h"

#include "Weft/Core/AbstractCallback.h"

#include <memory>

namespace Bench
{

namespace
{

// T is deduced from the hook's parameter, so onDoubleDefault(const double&) yields a validator for
// a ValueProperty<double>.
template <class T, class Owner>
typename Weft::Core::ValueProperty<T>::Validator validator(Owner* owner,
                                                           void (Owner::*hook)(const T&))
{
    return typename Weft::Core::ValueProperty<T>::Validator(owner, hook);
}

} // namespace

ScriptPanelValues::ScriptPanelValues()
{
    // Only the Defaults are saved.
    string.value.setIsSerializable(false);
    real.value.setIsSerializable(false);
    integer.value.setIsSerializable(false);
    boolean.value.setIsSerializable(false);
    enumeration.value.setIsSerializable(false);
    matrix.value.setIsSerializable(false);
    // The hooks hold the address of this object, so they are of use only while it stays in place.
    string.defaultValue.setValidator(validator(this, &ScriptPanelValues::onStringDefault));
    real.defaultValue.setValidator(validator(this, &ScriptPanelValues::onDoubleDefault));
    integer.defaultValue.setValidator(validator(this, &ScriptPanelValues::onIntegerDefault));
    boolean.defaultValue.setValidator(validator(this, &ScriptPanelValues::onBooleanDefault));
    matrix.defaultValue.setValidator(validator(this, &ScriptPanelValues::onMatrixDefault));
    enumeration.defaultValue.setValidator(validator(this, &ScriptPanelValues::onEnumerationIndex));
    enumeration.defaultValue.setEnumChangedCallback(
        std::make_unique<Weft::Core::Callback<ScriptPanelValues>>(
            this, &ScriptPanelValues::onEnumerationItems));
}

void ScriptPanelValues::onStringDefault(const std::string& value)
{
    string.value.set(value);
}

void ScriptPanelValues::onDoubleDefault(const double& value)
{
    real.value.set(value);
}

void ScriptPanelValues::onIntegerDefault(const int& value)
{
    integer.value.set(value);
}

void ScriptPanelValues::onBooleanDefault(const bool& value)
{
    boolean.value.set(value);
}

void ScriptPanelValues::onMatrixDefault(const CvxMatrixXd& value)
{
    matrix.value.set(value);
}

// Carries over the index alone; a change of the items takes the route through
// onEnumerationItems().
void ScriptPanelValues::onEnumerationIndex(const unsigned int& index)
{
    enumeration.value.set(index);
}

// The items belong to the value: the whole Default goes over in its text form.
void ScriptPanelValues::onEnumerationItems()
{
    enumeration.value.deSerialize(enumeration.defaultValue.serialize());
}

} // namespace Bench
