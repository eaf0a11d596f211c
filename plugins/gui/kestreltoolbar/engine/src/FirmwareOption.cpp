#include "Bench/FirmwareOption.h"

#include "Weft/Core/ObjectLiveness.h"

#include <algorithm>

namespace Bench
{

FirmwareOption::~FirmwareOption()
{
    Weft::Core::ObjectLiveness::leave(this);
}

bool FirmwareOption::asBoolean(const std::string& value) const
{
    return value != falseValue;
}

const std::string& FirmwareOption::getEnabledValue() const
{
    if (asBoolean(defaultValue))
        return defaultValue;
    for (const std::string& value : values)
        if (asBoolean(value))
            return value;
    return defaultValue;
}

bool FirmwareOption::checkValue(const std::string& value) const
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

const std::string& FirmwareOption::getValueDisplayName(const std::string& value) const
{
    const auto found = valueDisplayNames.find(value);
    return found == valueDisplayNames.end() ? value : found->second;
}

} // namespace Bench
