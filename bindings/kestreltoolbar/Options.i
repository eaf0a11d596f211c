// The SDK's sensor and firmware options, their data read and assigned as
// fields. A text field takes only a string; the containers are opaque,
// valid as long as their option, and refuse nil.
%{
namespace Bindings
{

inline int isLuaString(lua_State* L, int index)
{
    return lua_type(L, index) == LUA_TSTRING;
}

} // namespace Bindings
%}

%typemap(in, checkfn="Bindings::isLuaString") const std::string& STRICT_TEXT (std::string text)
%{
    text.assign(lua_tostring(L, $input), lua_objlen(L, $input));
    $1 = &text;
%}
%apply const std::string& STRICT_TEXT { const std::string& name, const std::string& defName,
                                        const std::string& displayName,
                                        const std::string& description,
                                        const std::string& defaultValue,
                                        const std::string& falseValue };

%naturalvar Bench::SensorOption::values;
%naturalvar Bench::SensorOption::dependencies;
%naturalvar Bench::FirmwareOption::values;
%naturalvar Bench::FirmwareOption::valueDisplayNames;

namespace Bench
{

class SensorOption
{
public:
    static bool asBoolean(const std::string& value);
    bool isFixed() const;
    bool isFake() const;
    bool isOptional() const;
    bool isBoolean() const;
    const std::string& getDisabledValue() const;
    const std::string& getEnabledValue() const;
    bool checkValue(const std::string& value) const;
    std::string getDisplayName() const;
    std::string getSensorTypeName() const;

    std::string name;
    std::string defName;
    std::string displayName;
    std::list<std::string> values;
    std::string defaultValue;
    std::set<const Bench::SensorOption*> dependencies;
    // An int in the model; sensor types are never negative.
    unsigned int sensorType;
    bool visible;
};

class FirmwareOption
{
public:
    bool asBoolean(const std::string& value) const;
    const std::string& getEnabledValue() const;
    const std::string& getValueDisplayName(const std::string& value) const;

    std::string name;
    std::string defName;
    std::string displayName;
    std::string description;
    std::list<std::string> values;
    std::string defaultValue;
    std::string falseValue;
    std::map<std::string, std::string> valueDisplayNames;
};

} // namespace Bench
