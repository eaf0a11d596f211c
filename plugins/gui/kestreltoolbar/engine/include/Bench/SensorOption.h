// One sensor an SDK's firmware can hold: its allowed values, default and the
// options it requires, as read from the SDK's option files. Values are plain
// texts; a false word ("OFF", "NO", "DISABLED") means the sensor is left out.
#pragma once

#include "Bench/KestrelBuildExport.h"

#include <list>
#include <map>
#include <set>
#include <string>

namespace Bench
{

class BuildEnvironment;

class KESTREL_BUILD_API SensorOption
{
public:
    using ValueList = std::list<std::string>;
    using SensorOptionSet = std::set<const SensorOption*>;

    // False for exactly "OFF", "NO" or "DISABLED".
    static bool asBoolean(const std::string& value);

    // Leaves the script handles' liveness table.
    ~SensorOption();

    bool isFixed() const;
    // No preprocessor definition: the option only groups others.
    bool isFake() const;
    bool isOptional() const;
    bool isBoolean() const;
    const std::string& getDisabledValue() const;
    // The default when it is true, else the second value; the default when
    // there is no second value.
    const std::string& getEnabledValue() const;
    bool checkValue(const std::string& value) const;
    // displayName, else the generator's text for sensorType, else name.
    std::string getDisplayName() const;
    // Empty without a sensor type.
    std::string getSensorTypeName() const;

    std::string name;
    std::string defName;
    std::string displayName;
    ValueList values;
    std::string defaultValue;
    // Pointers into the environment's map, which owns the options.
    SensorOptionSet dependencies;
    int sensorType = 0;
    bool visible = false;
    const BuildEnvironment* _pEnvironment = nullptr;
};

using SensorOptionMap = std::map<std::string, SensorOption>;

} // namespace Bench
