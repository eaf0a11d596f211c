#include "Weft/Core/StringProperty.h"

#include <Poco/Environment.h>
#include <Poco/Exception.h>
#include <Poco/RegularExpression.h>

namespace Weft
{
namespace Core
{

namespace
{

// Poco::Environment guards getenv and its own set with one mutex; the project
// sets its variables through it, so reading here never races those writes.
std::string environmentValue(const std::string& name, const std::string& fallback)
{
    if (name.empty())
        return fallback;
    try
    {
        return Poco::Environment::get(name);
    }
    catch (const Poco::NotFoundException&)
    {
        return fallback;
    }
}

const Poco::RegularExpression& referencePattern()
{
    // An optional backslash, then "${", anything but braces, "}".
    static const Poco::RegularExpression pattern("\\\\?\\$\\{[^{}]*\\}");
    return pattern;
}

} // namespace

StringProperty::StringProperty(const std::string& name, PropertyBag* bag)
    : ValueProperty<std::string>(name, bag)
{
}

StringProperty::~StringProperty() = default;

void StringProperty::accept(Util::System::AbstractVisitor& visitor) const
{
    if (!visitIfHandled(*this, visitor))
        AbstractProperty::accept(visitor);
}

void StringProperty::serialize(std::string& text) const
{
    Synchronizer::DisablerLocker lock(getSynchronizer(), nullptr);
    text = _value;
}

void StringProperty::deSerialize(const std::string& text) const
{
    set(text);
}

void StringProperty::setExpandVariables(bool expand) const
{
    _expandVariables = expand;
    notifyAttributeChanged();
}

std::string StringProperty::get() const
{
    Synchronizer::DisablerLocker lock(getSynchronizer(), nullptr);
    return unsafeGet();
}

std::string StringProperty::unsafeGet() const
{
    return _expandVariables ? expandVariable(_value) : _value;
}

std::string StringProperty::getRaw() const
{
    Synchronizer::DisablerLocker lock(getSynchronizer(), nullptr);
    return _value;
}

void StringProperty::validate(const std::string& value) const
{
    validateWritable();
    callValidator(_expandVariables ? expandVariable(value) : value);
}

std::string StringProperty::expandVariable(const std::string& text)
{
    const Poco::RegularExpression& pattern = referencePattern();
    std::string result;
    std::string::size_type offset = 0;
    Poco::RegularExpression::Match match;
    while (pattern.match(text, offset, match) > 0)
    {
        result.append(text, offset, match.offset - offset);
        if (text[match.offset] == '\\')
        {
            result.append(text, match.offset + 1, match.length - 1);
        }
        else
        {
            // Between "${" and "}": the name, then an optional "|" and default.
            const std::string reference = text.substr(match.offset + 2, match.length - 3);
            const std::string::size_type bar = reference.find('|');
            const std::string name = reference.substr(0, bar);
            const std::string fallback =
                bar == std::string::npos ? std::string() : reference.substr(bar + 1);
            result += environmentValue(name, fallback);
        }
        offset = match.offset + match.length;
    }
    result.append(text, offset, std::string::npos);
    return result;
}

} // namespace Core
} // namespace Weft
