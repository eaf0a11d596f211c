/*
 * Answers questions about one sensor option from its list of values, where a first value that
 * means "off" makes the option one that can be disabled. Display and type names come from the
 * firmware generator when the environment has one.
 */
#include "Bench/SensorOption.h"

#include "Bench/BuildEnvironment.h"
#include "Hub/FirmwareGeneratorBase.h"
#include "Weft/Core/ObjectLiveness.h"

#include <algorithm>
#include <iterator>

namespace Bench
{

SensorOption::~SensorOption()
{
    Weft::Core::ObjectLiveness::leave(this);
}

// Only these three exact words mean off; "off" in lower case or an empty text counts as on.
bool SensorOption::asBoolean(const std::string& value)
{
    return value != "OFF" && value != "NO" && value != "DISABLED";
}

bool SensorOption::isFixed() const
{
    return values.size() == 1;
}

bool SensorOption::isFake() const
{
    return defName.empty();
}

bool SensorOption::isOptional() const
{
    return values.size() >= 2 && !asBoolean(values.front());
}

bool SensorOption::isBoolean() const
{
    return values.size() == 2 && !asBoolean(values.front());
}

const std::string& SensorOption::getDisabledValue() const
{
    // Needs at least one value: front() of an empty list is undefined.
    return values.front();
}

const std::string& SensorOption::getEnabledValue() const
{
    // With OFF;LOW;HIGH, default HIGH gives HIGH, while default OFF gives LOW, the second value.
    // The size test keeps std::next within the list.
    if (asBoolean(defaultValue) || values.size() < 2)
        return defaultValue;
    return *std::next(values.begin());
}

bool SensorOption::checkValue(const std::string& value) const
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

std::string SensorOption::getDisplayName() const
{
    if (!displayName.empty())
        return displayName;
    if (sensorType != 0 && _pEnvironment && _pEnvironment->getFirmwareGenerator())
        return _pEnvironment->getFirmwareGenerator()->getSensorDisplayName(sensorType);
    return name;
}

std::string SensorOption::getSensorTypeName() const
{
    if (sensorType == 0 || !_pEnvironment || !_pEnvironment->getFirmwareGenerator())
        return std::string();
    return _pEnvironment->getFirmwareGenerator()->getSensorTypeName(sensorType);
}

} // namespace Bench
