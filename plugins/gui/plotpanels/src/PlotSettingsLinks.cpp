/*
 * Carries property values to a plot. flag, number, range and autoScale each add a closure to
 * _links, and push runs them in the order they were added. take compares each value with the one
 * in _remembered, so setters run on a change, or regardless when all is true. The closures capture
 * this, so they must not outlive or be copied away from this object.
 */
#include "Bench/PlotSettingsLinks.h"

#include "Weft/Core/ValueProperty.h"

#include <Poco/Exception.h>

namespace Bench
{

template <class V> V PlotSettingsLinks::read(const std::string& name) const
{
    // The pointer form of the cast gives null on a type mismatch, so the error can name the
    // property.
    const auto* property =
        dynamic_cast<const Weft::Core::ValueProperty<V>*>(&_properties.get(name));
    if (!property)
        throw Poco::BadCastException("Property '" + name + "' is not of the plot's type");
    return property->get();
}

template <class V> bool PlotSettingsLinks::take(const std::string& name, V& value)
{
    value = read<V>(name);
    const auto known = _remembered.find(name);
    // A name not seen before counts as changed. Values are compared as doubles, a bool as 0 or 1.
    const bool changed = known == _remembered.end() || known->second != static_cast<double>(value);
    _remembered[name] = static_cast<double>(value);
    return changed;
}

void PlotSettingsLinks::push(bool all)
{
    for (const auto& link : _links)
        link(all);
}

void PlotSettingsLinks::flag(const std::string& name, Flag apply)
{
    _links.push_back(
        [this, name, apply](bool all)
        {
            bool on = false;
            // take stands first so that it also runs, and fills in the value, when all is true.
            if (take(name, on) || all)
                apply(on);
        });
}

void PlotSettingsLinks::number(const std::string& name, Number apply)
{
    _links.push_back(
        [this, name, apply](bool all)
        {
            int value = 0;
            if (take(name, value) || all)
                apply(value);
        });
}

void PlotSettingsLinks::range(const std::string& min, const std::string& max, Range apply,
                              const std::string& gate)
{
    _links.push_back(
        [this, min, max, apply, gate](bool all)
        {
            double low = 0.0;
            double high = 0.0;
            // Both are read and remembered, whichever changed.
            const bool lowChanged = take(min, low);
            const bool highChanged = take(max, high);
            if (!all && !lowChanged && !highChanged)
                return;
            // While the gate is on, changed limits are remembered but not applied. A gate not yet
            // remembered reads as 0 and lets them through.
            if (!all && !gate.empty() && _remembered[gate] != 0.0)
                return;
            apply(low, high);
        });
}

void PlotSettingsLinks::autoScale(const std::string& name, Flag apply, const std::string& min,
                                  const std::string& max, Range applyRange)
{
    _links.push_back(
        [this, name, apply, min, max, applyRange](bool all)
        {
            bool on = false;
            if (!take(name, on) && !all)
                return;
            apply(on);
            if (on)
                return;
            // With auto scale off, the limits are applied even if unchanged, since range may have
            // held them back while it was on.
            double low = 0.0;
            double high = 0.0;
            take(min, low);
            take(max, high);
            applyRange(low, high);
        });
}

} // namespace Bench
