/*
 * Answers the lookups about the chip and its sensors that a firmware generator is asked for.
 * Device name and version come from the plug-in's configuration, sensor names and ids from the
 * sensor catalogue, and an include file's name from its designer. These lookups keep no state of
 * their own, so they can be called in any order.
 */
#include "Hub/VSensorFirmwareGenerator.h"

#include "Hub/BlockDesignerBase.h"
#include "Hub/PluginConfig.h"
#include "Hub/SensorCatalogue.h"
#include "Hub/sensor_types.h"
#include "Util/CIdentifier.h"

#include <Poco/Exception.h>

#include <cstdint>

namespace Hub
{

VSensorFirmwareGenerator::VSensorFirmwareGenerator() = default;

VSensorFirmwareGenerator::~VSensorFirmwareGenerator() = default;

const char* VSensorFirmwareGenerator::getDeviceName() const
{
    return Config::chipName;
}

const char* VSensorFirmwareGenerator::getVersion() const
{
    return Config::pluginVersion;
}

// The type is converted to unsigned for the catalogue, so a negative one arrives as a very large
// number: -1 becomes 4294967295.
std::string VSensorFirmwareGenerator::getSensorTypeName(int type) const
{
    return sensor_type_name(static_cast<std::uint32_t>(type));
}

int VSensorFirmwareGenerator::getSensorTypeId(const std::string& name) const
{
    return static_cast<int>(sensor_type_from_name(name.c_str()));
}

std::string VSensorFirmwareGenerator::getSensorDisplayName(int type) const
{
    return sensorDisplayName(type);
}

// The suffix is added after the conversion, because a dot cannot be part of a C identifier.
// Designers whose names convert to the same identifier get the same file name.
std::string VSensorFirmwareGenerator::getIncludeFileName(const BlockDesignerBase& designer) const
{
    return Util::toCIdentifier(designer.getName()) + ".inc";
}

void VSensorFirmwareGenerator::generate(const BlockDesignerList&, const std::string&, FileSet&)
{
    throw Poco::NotImplementedException("VSensorFirmwareGenerator::generate()");
}

void VSensorFirmwareGenerator::configureFirmware(const std::string&, const std::string&,
                                                 const std::string&, const FirmwareOptionMap&,
                                                 const FileSet&, const FileList&, const FileSet&)
{
    throw Poco::NotImplementedException("VSensorFirmwareGenerator::configureFirmware()");
}

void VSensorFirmwareGenerator::getFirmwareBuildCommand(const std::string&, const std::string&,
                                                       std::string&, FileList&, std::string&)
{
    throw Poco::NotImplementedException("VSensorFirmwareGenerator::getFirmwareBuildCommand()");
}

} // namespace Hub
