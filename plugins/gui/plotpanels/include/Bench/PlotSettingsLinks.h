// The panel properties a plot view pushes into its plot, in the order the
// view lists them. Each link remembers the values it pushed last, so that an
// update only calls the plot for what changed. A range can be gated by an
// autoscale flag: it reaches the plot only while that flag is off, and
// switching the flag off applies the current range. Values are read through
// the properties, under their disabler locks. GUI thread only.
#pragma once

#include "Weft/Core/PropertyBag.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Bench
{

class PlotSettingsLinks
{
public:
    using Flag = std::function<void(bool)>;
    using Number = std::function<void(int)>;
    using Range = std::function<void(double, double)>;

    explicit PlotSettingsLinks(const Weft::Core::PropertyBag& properties) : _properties(properties)
    {
    }

    void flag(const std::string& name, Flag apply);
    void number(const std::string& name, Number apply);
    // Without a gate, applied whenever either end changed.
    void range(const std::string& min, const std::string& max, Range apply,
               const std::string& gate = std::string());
    // The flag; when it is now off, also the range min/max through applyRange.
    void autoScale(const std::string& name, Flag apply, const std::string& min,
                   const std::string& max, Range applyRange);

    // Every link once, whatever was remembered; gates do not hold back.
    void pushAll() { push(true); }
    void pushChanged() { push(false); }

private:
    template <class V> V read(const std::string& name) const;
    // Reads a value; true when it differs from the remembered one, which it replaces.
    template <class V> bool take(const std::string& name, V& value);
    void push(bool all);

    const Weft::Core::PropertyBag& _properties;
    std::map<std::string, double> _remembered;
    std::vector<std::function<void(bool all)>> _links;
};

} // namespace Bench
