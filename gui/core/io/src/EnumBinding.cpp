/*
 * Translates between the texts of an enum and its int values through one map. Looking up a text
 * uses the map's key, while looking up a value walks the entries. Both directions throw
 * std::invalid_argument when nothing matches.
 */
#include "Bench/EnumBinding.h"

#include <stdexcept>

namespace Bench
{

namespace
{

std::string toUtf8(const std::string& text)
{
    return text;
}

std::string toUtf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

} // namespace

template <class Text> int EnumBinding<Text>::fromString(const Text& text) const
{
    const auto found = _map.find(text);
    if (found != _map.end())
        return found->second;
    std::string choices;
    for (const auto& entry : _map)
    {
        // Empty only before the first entry, so the result reads 'a', 'b' without a leading comma.
        if (!choices.empty())
            choices += ", ";
        choices += "'" + toUtf8(entry.first) + "'";
    }
    throw std::invalid_argument("value must contains a string among: " + choices);
}

template <class Text> const Text& EnumBinding<Text>::toString(int value) const
{
    // When two texts share a value, the first one in the map's order is returned.
    for (const auto& entry : _map)
    {
        if (entry.second == value)
            return entry.first;
    }
    throw std::invalid_argument("Unknown binding value for this enum item");
}

template class EnumBinding<QString>;
template class EnumBinding<std::string>;

} // namespace Bench
