#include "Hub/SensorFile/RecordFileConfig.h"

#include <Poco/Exception.h>

namespace Hub
{
namespace SensorFile
{

const char* const RecordFileConfig::sDateTimeFormat = "%Y-%m-%dT%H:%M:%s%z";
const char* const RecordFileConfig::sDataColumns =
    "World timestamp uS (uint64);Entry timestamp uS (uint64);Entry Type;ID;Data";

RecordFileConfig::RecordFileConfig() = default;

void RecordFileConfig::addDescriptor(const SensorDescriptor& descriptor)
{
    if (!descriptor.isValid())
        throw Poco::InvalidArgumentException("Specified format '" + descriptor.getFormatText() +
                                             "' is invalid.");
    _descriptors.erase(descriptor.getId());
    _descriptors.emplace(descriptor.getId(), descriptor);
}

const SensorDescriptor& RecordFileConfig::getDescriptor(std::uint32_t id) const
{
    const auto found = _descriptors.find(id);
    if (found == _descriptors.end())
        throw Poco::NotFoundException("Descriptor for sensor id " + std::to_string(id) +
                                      " not found");
    return found->second;
}

} // namespace SensorFile
} // namespace Hub
