/*
 * Wraps a JSON value together with the name or index it was reached by, so that an error can name
 * the item at fault. parse builds a document, and both index operators return a new wrapper that
 * shares it and points to a value inside, so the tree lives as long as a wrapper needs it. Absent
 * members and items become null values instead of errors. The integer conversions all go through
 * toInteger, which checks the range before it casts.
 */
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
    // An int has 31 digits against the 53 of a double, so its maximum is exact and allowed. For
    // 64-bit types the maximum rounds up to a power of two and must be excluded. NaN fails these
    // comparisons and counts as out of range.
    if (std::numeric_limits<T>::digits > std::numeric_limits<double>::digits)
        return value >= lowest && value < limit;
    return value >= lowest && value <= limit;
}

template <class T> bool inRange(Json::LargestInt value)
{
    // A negative value is below the maximum anyway, and casting it to unsigned would make it huge,
    // so the upper test is skipped for it. For an unsigned target, -1 already fails the lower
    // test.
    return value >= static_cast<Json::LargestInt>(std::numeric_limits<T>::lowest()) &&
           (value < 0 || static_cast<Json::LargestUInt>(value) <=
                             static_cast<Json::LargestUInt>(std::numeric_limits<T>::max()));
}

template <class T> bool inRange(Json::LargestUInt value)
{
    return value <= static_cast<Json::LargestUInt>(std::numeric_limits<T>::max());
}

// Lets null, booleans and numbers through.
bool isScalar(const Json::Value& value)
{
    return !value.isArray() && !value.isObject() && !value.isString();
}

// The integer conversions share one shape; only the type and the texts differ.
template <class T> T toInteger(const LocatedValue& located, const char* typeName)
{
    const Json::Value& value = located.json();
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
        // Must come before the cast, since converting a double outside the target's range is
        // undefined. Fractions are then cut off towards zero: 3.9 gives 3.
        if (!inRange<T>(value.asDouble()))
            throw syntax_exception("double" + range);
        return static_cast<T>(value.asDouble());
    // Null reads as zero, so an absent member does too.
    case Json::nullValue:
        return 0;
    case Json::booleanValue:
        return value.asBool() ? 1 : 0;
    // Strings land here as well: the text "12" is refused, not parsed.
    default:
        throw syntax_exception(located, std::string("value is not convertible to ") + typeName);
    }
}

} // namespace

LocatedValue::LocatedValue() : LocatedValue(Json::Value()) {}

// _value is taken from _document, so the class must declare _document first, as members are
// initialised in order of declaration.
LocatedValue::LocatedValue(Json::Value value)
    : _document(std::make_shared<const Json::Value>(std::move(value))), _value(_document.get())
{
}

// value must point into document or to an object that outlives the wrapper, such as the JSON
// library's null singleton.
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
    // Null is accepted like an empty object, so lookups can be chained: on {}, ["a"]["b"] gives
    // null instead of throwing.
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
    // A null value has size zero, so each index on it yields null.
    const Json::Value* item =
        index < _value->size() ? &(*_value)[index] : &Json::Value::nullSingleton();
    return LocatedValue(_document, item, Location::Index, std::string(), index);
}

// Tells an absent member from one stored as null, which operator[] cannot. Values that are not
// objects give false rather than an exception.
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
    // Arrays and objects give their number of entries; null and scalars give zero.
    return _value->size();
}

// Names only the last step, not the whole path: reaching "width" gives "Invalid item width: ", and
// index 2 gives "Invalid index item 2: ". A value not reached by name or index has no prefix.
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

// Always throws, and the conversions below rely on that to stop before they use an unsuitable
// value.
void LocatedValue::raiseNotConvertible(const char* target) const
{
    throw syntax_exception(*this, std::string("value is not convertible to ") + target);
}

std::string LocatedValue::asString() const
{
    // Numbers and booleans are turned into text, and null becomes an empty string.
    if (_value->isArray() || _value->isObject())
        raiseNotConvertible("string");
    return _value->asString();
}

int LocatedValue::asInt() const
{
    return toInteger<int>(*this, "Int");
}

unsigned LocatedValue::asUInt() const
{
    return toInteger<unsigned>(*this, "UInt");
}

std::int64_t LocatedValue::asInt64() const
{
    return toInteger<std::int64_t>(*this, "Int64");
}

std::uint64_t LocatedValue::asUInt64() const
{
    return toInteger<std::uint64_t>(*this, "UInt64");
}

double LocatedValue::asDouble() const
{
    // Strings are refused even if they hold a number; null gives 0.
    if (!isScalar(*_value))
        raiseNotConvertible("double");
    return _value->asDouble();
}

bool LocatedValue::asBool() const
{
    if (!isScalar(*_value))
        raiseNotConvertible("bool");
    return _value->asBool();
}

} // namespace Json
