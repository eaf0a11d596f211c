// A read-only view of a JsonCpp value that remembers the member name or array
// index it was taken by, so that a conversion failure names the bad field.
// Every failure is a Json::syntax_exception; JsonCpp's own exceptions never
// leave this class. Copies share the document, which lives as long as any
// value taken from it.
#pragma once

#include "Bench/Export.h"
#include "Json/SyntaxException.h"

#include <json/value.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Json
{

class BENCH_CORE_API LocatedValue
{
public:
    // A null value.
    LocatedValue();
    // A value built by the program or a document's root: no location.
    explicit LocatedValue(Json::Value value);

    // Parses a whole document; raises syntax_exception with the parser's
    // errors when the text is no valid JSON.
    static LocatedValue parse(const std::string& text);

    // A missing member or index gives a null value that still knows its
    // name. Raises when this value is not an object (or array) nor null.
    LocatedValue operator[](const std::string& name) const;
    LocatedValue operator[](Json::ArrayIndex index) const;
    bool isMember(const std::string& name) const;
    std::vector<std::string> getMemberNames() const;
    Json::ArrayIndex size() const;

    const Json::Value& json() const { return *_value; }
    Json::ValueType type() const { return _value->type(); }
    bool isNull() const { return _value->isNull(); }
    bool isObject() const { return _value->isObject(); }
    bool isArray() const { return _value->isArray(); }
    bool isString() const { return _value->isString(); }

    bool hasName() const { return _location == Location::Name; }
    bool hasIndex() const { return _location == Location::Index; }
    const std::string& getName() const { return _name; }
    Json::ArrayIndex getIndex() const { return _index; }
    // "Invalid item <name>: ", "Invalid index item <index>: " or empty.
    std::string locationPrefix() const;

    // Numbers, booleans and null convert to text; arrays and objects raise.
    std::string asString() const;
    int asInt() const;
    unsigned asUInt() const;
    std::int64_t asInt64() const;
    std::uint64_t asUInt64() const;
    double asDouble() const;
    bool asBool() const;

private:
    enum class Location
    {
        None,
        Name,
        Index
    };

    LocatedValue(std::shared_ptr<const Json::Value> document, const Json::Value* value,
                 Location location, std::string name, Json::ArrayIndex index);
    [[noreturn]] void raiseNotConvertible(const char* target) const;

    std::shared_ptr<const Json::Value> _document; // keeps _value alive
    const Json::Value* _value;
    Location _location = Location::None;
    std::string _name;
    Json::ArrayIndex _index = 0;
};

} // namespace Json
