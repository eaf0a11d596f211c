// The header of a record file: its version, its date and the descriptors of
// the recorded sensors, one per sensor id, in id order.
#pragma once

#include "Hub/SensorFile/SensorDescriptor.h"

#include <Poco/DateTime.h>

#include <cstdint>
#include <map>

namespace Hub
{
namespace SensorFile
{

struct RecordFileVersion
{
    unsigned major = 3;
    unsigned minor = 0;
    unsigned patch = 2;
};

class RecordFileConfig
{
public:
    using Descriptors = std::map<std::uint32_t, SensorDescriptor>;

    // Version 3.0.2, dated now (UTC).
    RecordFileConfig();

    // Poco::InvalidArgumentException "Specified format '<format>' is invalid."
    // for a descriptor without items; replaces one of the same id.
    void addDescriptor(const SensorDescriptor& descriptor);
    // Poco::NotFoundException "Descriptor for sensor id <id> not found".
    const SensorDescriptor& getDescriptor(std::uint32_t id) const;
    const Descriptors& getDescriptors() const { return _descriptors; }

    const RecordFileVersion& getVersion() const { return _version; }
    void setVersion(const RecordFileVersion& version) { _version = version; }
    const Poco::DateTime& getDateTime() const { return _dateTime; }
    void setDateTime(const Poco::DateTime& dateTime) { _dateTime = dateTime; }

    // The date and time form of the header: ISO 8601 with microseconds, UTC.
    static const char* const sDateTimeFormat;
    // The column line of the data section.
    static const char* const sDataColumns;

private:
    RecordFileVersion _version;
    Poco::DateTime _dateTime;
    Descriptors _descriptors;
};

} // namespace SensorFile
} // namespace Hub
