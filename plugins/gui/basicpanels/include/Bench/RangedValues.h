// What the four ranged panels share: a ranged list, a saved default and an
// unsaved current value, registered in that order. Setting the default shows
// it at once (its validator copies it into the current value); a tick looks
// its input up in the list and shows the entry's value, or the default.
#pragma once

#include "QtUtil/RangeValue.h"

#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/ValueProperty.h"

#include <string>

namespace Bench
{

// The first element of the pin's next value; false when there is none or it
// has no element. Either way the value is taken.
bool takeFirstElement(Weft::Core::InputPin<CvxMatrixXd>& pin, double& first);

template <class ListProperty, class ValueProperty> class RangedValues
{
public:
    using Value = typename ValueProperty::ValueType;
    using Entry = typename ListProperty::ValueType::value_type;

    RangedValues(Weft::Core::PropertyBag& bag, const std::string& kind,
                 const Weft::Core::AbstractProperty::ChangeCallback& onCurrentChanged)
        : list("Ranged" + kind + "s", &bag), defaultValue("Default" + kind, &bag),
          currentValue("Current" + kind, &bag)
    {
        currentValue.setSerializable(false);
        currentValue.setCallback(onCurrentChanged);
        defaultValue.setValidator(
            typename ValueProperty::Validator(this, &RangedValues::copyToCurrent));
    }

    // The value of the first entry holding v, else null.
    const Value* find(const std::vector<Entry>& entries, double v,
                      QtUtil::RangeRule rule = QtUtil::RangeRule::Bounds) const
    {
        const Entry* entry = QtUtil::findRange(entries, v, rule);
        return entry ? &entry->value : nullptr;
    }

    // Sets the current value when it differs; true when it did.
    bool show(const Value& value)
    {
        if (currentValue.get() == value)
            return false;
        currentValue.set(value);
        return true;
    }

    // Not copyable: the validator holds this object.
    RangedValues(const RangedValues&) = delete;
    RangedValues& operator=(const RangedValues&) = delete;

    ListProperty list;
    ValueProperty defaultValue;
    ValueProperty currentValue;

private:
    // Under the lock of the default's set.
    void copyToCurrent(const Value& value) { currentValue.unsafeSet(value); }
};

} // namespace Bench
