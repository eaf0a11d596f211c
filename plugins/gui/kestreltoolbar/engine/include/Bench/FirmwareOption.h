// One compile-time switch of an SDK's hub firmware: its allowed values with
// their display texts, the default and the value that means "off".
#pragma once

#include "Bench/KestrelBuildExport.h"

#include <list>
#include <map>
#include <string>

namespace Bench
{

class KESTREL_BUILD_API FirmwareOption
{
public:
    using ValueList = std::list<std::string>;
    using ValueDisplayNameMap = std::map<std::string, std::string>;

    // Leaves the script handles' liveness table.
    ~FirmwareOption();

    // Whether value differs from falseValue.
    bool asBoolean(const std::string& value) const;
    // The default when it is not the false value, else the first value that
    // is not; the default when every value is.
    const std::string& getEnabledValue() const;
    bool checkValue(const std::string& value) const;
    const std::string& getValueDisplayName(const std::string& value) const;

    std::string name;
    std::string defName;
    std::string displayName;
    std::string description;
    ValueList values;
    std::string defaultValue;
    std::string falseValue;
    ValueDisplayNameMap valueDisplayNames;
};

using FirmwareOptionMap = std::map<std::string, FirmwareOption>;

} // namespace Bench
