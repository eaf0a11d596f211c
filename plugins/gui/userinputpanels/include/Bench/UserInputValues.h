// Ties the "Default" and "Value" pair of a user-input panel: every store into
// Default stores the same value into Value first (so Value's checks refuse it
// for both), Value refreshes the panel's views and is not saved.
#pragma once

#include "Bench/PanelBase.h"

#include "Weft/Core/ValueProperty.h"

namespace Bench
{

template <class P> void tieDefaultToValue(PanelBase& panel, const P& defaultValue, const P& value)
{
    using T = typename P::ValueType;
    using Setter = void (Weft::Core::ValueProperty<T>::*)(const T&) const;
    value.setCallback(
        Weft::Core::AbstractProperty::ChangeCallback(&panel, &PanelBase::onPropertyChanged));
    value.setIsSerializable(false);
    defaultValue.setValidator(typename P::Validator(
        static_cast<const Weft::Core::ValueProperty<T>*>(&value), static_cast<Setter>(&P::set)));
}

} // namespace Bench
