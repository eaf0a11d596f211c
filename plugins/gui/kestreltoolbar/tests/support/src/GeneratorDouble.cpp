#include "Bench/Testing/GeneratorDouble.h"

#include "Hub/BlockDesignerBase.h"

#include <Poco/File.h>
#include <Poco/FileStream.h>
#include <Poco/Path.h>

namespace Bench
{
namespace Testing
{

namespace
{

std::string writeFile(const std::string& directory, const std::string& name,
                      const std::string& text)
{
    Poco::Path path;
    path.parseDirectory(directory);
    path.setFileName(name);
    Poco::FileOutputStream out(path.toString(), std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return path.toString();
}

} // namespace

GeneratorDouble::GeneratorDouble(const std::string& deviceName, const std::string& version)
    : _deviceName(deviceName),
      _version(version), _sensorTypes{{1, "ACCELEROMETER", "Accelerometer"},
                                      {4, "GYROSCOPE", "Gyroscope"},
                                      {15, "GAME_ROTATION_VECTOR", "Game rotation vector"}}
{
}

void GeneratorDouble::setBuildCommand(const std::string& program, const FileList& arguments,
                                      const std::string& workingDirectory)
{
    _program = program;
    _arguments = arguments;
    _workingDirectory = workingDirectory;
}

std::string GeneratorDouble::getSensorTypeName(int type) const
{
    for (const SensorType& known : _sensorTypes)
        if (known.id == type)
            return known.name;
    return std::string();
}

int GeneratorDouble::getSensorTypeId(const std::string& name) const
{
    for (const SensorType& known : _sensorTypes)
        if (known.name == name)
            return known.id;
    return 0;
}

std::string GeneratorDouble::getSensorDisplayName(int type) const
{
    for (const SensorType& known : _sensorTypes)
        if (known.id == type)
            return known.displayName;
    return std::string();
}

std::string GeneratorDouble::getIncludeFileName(const Hub::BlockDesignerBase& designer) const
{
    return designer.getName() + ".inc";
}

void GeneratorDouble::generate(const Hub::BlockDesignerList& designers,
                               const std::string& outputDirectory, FileSet& files)
{
    std::vector<std::string> names;
    for (const Hub::BlockDesignerBase* designer : designers)
    {
        const std::string include = getIncludeFileName(*designer);
        files.insert(writeFile(outputDirectory, include, designer->getImplCodeProperty().get()));
        files.insert(writeFile(outputDirectory, designer->getName() + "_wrap.c",
                               "#include \"" + include + "\"\n"));
        names.push_back(designer->getName());
    }
    generated.push_back(names);
}

void GeneratorDouble::configureFirmware(const std::string& projectName, const std::string& version,
                                        const std::string& sourceDirectory,
                                        const FirmwareOptionMap& options, const FileSet& sources,
                                        const FileList& includeDirectories,
                                        const FileSet& libraries)
{
    configured.push_back(
        {projectName, version, sourceDirectory, options, sources, includeDirectories, libraries});
}

void GeneratorDouble::getFirmwareBuildCommand(const std::string& projectName,
                                              const std::string& /*sourceDirectory*/,
                                              std::string& executable, FileList& arguments,
                                              std::string& workingDirectory)
{
    buildCommandsAsked.push_back(projectName);
    executable = _program;
    arguments = _arguments;
    workingDirectory = _workingDirectory;
}

} // namespace Testing
} // namespace Bench
