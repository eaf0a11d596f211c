/*
 * Stands in for a code generator and firmware builder, so that tests can see what they were asked
 * to do. generate() describes the designers it gets and writes two small source files for each,
 * while the firmware calls build nothing: they record the request, and one hands back a preset
 * command. Records pile up in generated, configured and buildCommandsAsked, one entry per call.
 * What a test sets beforehand, the failure text or the build command, decides how later calls
 * answer.
 */
#include "Bench/Testing/GeneratorDouble.h"

#include "Hub/BlockDesignerBase.h"
#include "Hub/SensorIdProperty.h"
#include "Util/CIdentifier.h"
#include "Weft/Core/AbstractInputPin.h"
#include "Weft/Core/AbstractOutputPin.h"

#include <Poco/Exception.h>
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
    // Read as a directory even without a trailing separator, so setFileName() adds a name instead
    // of replacing the last part: "out" and "a.inc" give out/a.inc.
    path.parseDirectory(directory);
    path.setFileName(name);
    // Binary mode keeps the line ends as given, and trunc leaves nothing of a longer file from an
    // earlier run.
    Poco::FileOutputStream out(path.toString(), std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return path.toString();
}

GeneratorDouble::Designer describe(const Hub::BlockDesignerBase& designer)
{
    GeneratorDouble::Designer seen{designer.getName(),
                                   designer.getImplCodeProperty().get(),
                                   designer.getSensorIdProperty().get(),
                                   "",
                                   designer.getEnabledProperty().get(),
                                   {}};
    try
    {
        seen.format = designer.getProperty("Format").serialize();
    }
    catch (const Poco::Exception&)
    {
        // an auxiliary designer has no format
    }
    // The pins are numbered from 0 without gaps, and the first missing number ends the loop: with
    // #0, #1 and #3 present, only two dependencies are recorded.
    for (int index = 0; designer.hasInputPin("sensorHandle#" + std::to_string(index)); ++index)
    {
        const Weft::Core::AbstractOutputPin* source =
            designer.getInputPin("sensorHandle#" + std::to_string(index)).getSource();
        const Weft::Core::PinManager* owner = source ? source->getManager() : nullptr;
        // An unconnected pin still adds an entry, an empty name, so that dependencies[i] belongs
        // to the pin numbered i.
        seen.dependencies.push_back(owner ? owner->getName() : std::string());
    }
    return seen;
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
    // An unknown name gives 0, an id that no row of the table has.
    return 0;
}

std::string GeneratorDouble::getSensorDisplayName(int type) const
{
    for (const SensorType& known : _sensorTypes)
        if (known.id == type)
            return known.displayName;
    return std::string();
}

// generate() uses this name both for the file it writes and inside the wrapper's #include. Two
// designers whose names give the same identifier share one pair of files, and the later one's text
// stays.
std::string GeneratorDouble::getIncludeFileName(const Hub::BlockDesignerBase& designer) const
{
    return Util::toCIdentifier(designer.getName()) + ".inc";
}

void GeneratorDouble::generate(const Hub::BlockDesignerList& designers,
                               const std::string& outputDirectory, FileSet& files)
{
    std::vector<Designer> seen;
    for (const Hub::BlockDesignerBase* designer : designers)
        seen.push_back(describe(*designer));
    // Recorded before the failure check, so a call that is set to fail still shows what it was
    // given; it writes no file and leaves files as it was.
    generated.push_back(seen);
    if (!_generateFailure.empty())
        throw Poco::IllegalStateException(_generateFailure);
    for (const Hub::BlockDesignerBase* designer : designers)
    {
        const std::string include = getIncludeFileName(*designer);
        files.insert(writeFile(outputDirectory, include, designer->getImplCodeProperty().get()));
        // The bare name in the #include is found because both files lie in outputDirectory. A
        // designer whose identifier is Imu gets Imu.inc and Imu_wrap.c.
        files.insert(writeFile(outputDirectory,
                               Util::toCIdentifier(designer->getName()) + "_wrap.c",
                               "#include \"" + include + "\"\n"));
    }
}

void GeneratorDouble::configureFirmware(const std::string& projectName, const std::string& version,
                                        const std::string& sourceDirectory,
                                        const FirmwareOptionMap& options, const FileSet& sources,
                                        const FileList& includeDirectories,
                                        const FileSet& libraries)
{
    // The initializers go by position, so their order has to follow the fields of the recorded
    // type.
    configured.push_back(
        {projectName, version, sourceDirectory, options, sources, includeDirectories, libraries});
}

void GeneratorDouble::getFirmwareBuildCommand(const std::string& projectName,
                                              const std::string& /*sourceDirectory*/,
                                              std::string& executable, FileList& arguments,
                                              std::string& workingDirectory)
{
    // The project name is only noted: whatever the project, the answer is the command last given
    // to setBuildCommand().
    buildCommandsAsked.push_back(projectName);
    executable = _program;
    arguments = _arguments;
    workingDirectory = _workingDirectory;
}

} // namespace Testing
} // namespace Bench
