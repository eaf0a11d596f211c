#include "Json/LocatedValue.h"

#include <json/reader.h>

#include <limits>

namespace Json
{
namespace
{

template <class T> bool inRange(double value)
{
    // The upper bound is exclusive where the type's maximum has no exact
    // double (2^63, 2^64): converting those would overflow.
    constexpr double lowest = static_cast<double>(std::numeric_limits<T>::lowest());
    constexpr double limit = static_cast<double>(std::numeric_limits<T>::max());
    if (std::numeric_limits<T>::digits > std::numeric_limits<double>::digits)
        return value >= lowest && value < limit;
    return value >= lowest && value <= limit;
}

template <class T> bool inRange(Json::LargestInt value)
{
    return value >= static_cast<Json::LargestInt>(std::numeric_limits<T>::lowest()) &&
           (value < 0 || static_cast<Json::LargestUInt>(value) <=
                             static_cast<Json::LargestUInt>(std::numeric_limits<T>::max()));
}

template <class T> bool inRange(Json::LargestUInt value)
{
    return value <= static_cast<Json::LargestUInt>(std::numeric_limits<T>::max());
}

// The integer conversions share one shape; only the type and the texts differ.
template <class T> T toInteger(const Json::Value& value, const char* typeName, bool& convertible)
{
    convertible = true;
    const std::string range = std::string(" out of ") + typeName + " range";
    switch (value.type())
    {
    case Json::intValue:
        if (!inRange<T>(value.asLargestInt()))
            throw syntax_exception("LargestInt" + range);
        return static_cast<T>(value.asLargestInt());
    case Json::uintValue:
        if (!inRange<T>(value.asLargestUInt()))
            throw syntax_exception("LargestUInt" + range);
        return static_cast<T>(value.asLargestUInt());
    case Json::realValue:
        if (!inRange<T>(value.asDouble()))
            throw syntax_exception("double" + range);
        return static_cast<T>(value.asDouble());
    case Json::nullValue:
        return 0;
    case Json::booleanValue:
        return value.asBool() ? 1 : 0;
    default:
        convertible = false;
        return 0;
    }
}

} // namespace

LocatedValue::LocatedValue() : LocatedValue(Json::Value()) {}

LocatedValue::LocatedValue(Json::Value value)
    : _document(std::make_shared<const Json::Value>(std::move(value))), _value(_document.get())
{
}

LocatedValue::LocatedValue(std::shared_ptr<const Json::Value> document, const Json::Value* value,
                           Location location, std::string name, Json::ArrayIndex index)
    : _document(std::move(document)), _value(value), _location(location), _name(std::move(name)),
      _index(index)
{
}

LocatedValue LocatedValue::parse(const std::string& text)
{
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors))
        throw syntax_exception(errors);
    return LocatedValue(std::move(root));
}

LocatedValue LocatedValue::operator[](const std::string& name) const
{
    if (!_value->isObject() && !_value->isNull())
        throw syntax_exception(*this, "value is not an object");
    const Json::Value* member = _value->find(name.data(), name.data() + name.size());
    return LocatedValue(_document, member ? member : &Json::Value::nullSingleton(), Location::Name,
                        name, 0);
}

LocatedValue LocatedValue::operator[](Json::ArrayIndex index) const
{
    if (!_value->isArray() && !_value->isNull())
        throw syntax_exception(*this, "value is not an array");
    const Json::Value* item =
        index < _value->size() ? &(*_value)[index] : &Json::Value::nullSingleton();
    return LocatedValue(_document, item, Location::Index, std::string(), index);
}

bool LocatedValue::isMember(const std::string& name) const
{
    return _value->isObject() && _value->isMember(name);
}

std::vector<std::string> LocatedValue::getMemberNames() const
{
    if (!_value->isObject())
        return {};
    return _value->getMemberNames();
}

Json::ArrayIndex LocatedValue::size() const
{
    return _value->size();
}

std::string LocatedValue::locationPrefix() const
{
    switch (_location)
    {
    case Location::Name:
        return "Invalid item " + _name + ": ";
    case Location::Index:
        return "Invalid index item " + std::to_string(_index) + ": ";
    default:
        return std::string();
    }
}

void LocatedValue::raiseNotConvertible(const char* target) const
{
    throw syntax_exception(*this, std::string("value is not convertible to ") + target);
}

std::string LocatedValue::asString() const
{
    if (_value->isArray() || _value->isObject())
        raiseNotConvertible("string");
    return _value->asString();
}

int LocatedValue::asInt() const
{
    bool convertible;
    const int result = toInteger<int>(*_value, "Int", convertible);
    if (!convertible)
        raiseNotConvertible("Int");
    return result;
}

unsigned LocatedValue::asUInt() const
{
    bool convertible;
    const unsigned result = toInteger<unsigned>(*_value, "UInt", convertible);
    if (!convertible)
        raiseNotConvertible("UInt");
    return result;
}

std::int64_t LocatedValue::asInt64() const
{
    bool convertible;
    const std::int64_t result = toInteger<std::int64_t>(*_value, "Int64", convertible);
    if (!convertible)
        raiseNotConvertible("Int64");
    return result;
}

std::uint64_t LocatedValue::asUInt64() const
{
    bool convertible;
    const std::uint64_t result = toInteger<std::uint64_t>(*_value, "UInt64", convertible);
    if (!convertible)
        raiseNotConvertible("UInt64");
    return result;
}

double LocatedValue::asDouble() const
{
    switch (_value->type())
    {
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue:
    case Json::nullValue:
    case Json::booleanValue:
        return _value->asDouble();
    default:
        raiseNotConvertible("double");
    }
}

bool LocatedValue::asBool() const
{
    switch (_value->type())
    {
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue:
    case Json::nullValue:
    case Json::booleanValue:
        return _value->asBool();
    default:
        raiseNotConvertible("bool");
    }
}

} // namespace Json
