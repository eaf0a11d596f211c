// What the firmware build tools (the tool bar, the console build runner) ask
// of a sensor-hub device plug-in's firmware generator, reached through the
// device block. Standard library only, so that tools outside the block
// plug-ins include it without the engine.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Hub
{

class BlockDesignerBase;

// Designer blocks in the order the caller chose; not owned.
using BlockDesignerList = std::vector<BlockDesignerBase*>;

class FirmwareGeneratorBase
{
public:
    using FirmwareOptionMap = std::map<std::string, std::string>;
    using FileSet = std::set<std::string>;
    using FileList = std::vector<std::string>;

    virtual ~FirmwareGeneratorBase() = default;

    // The device type ("kx5170") and the plug-in's version.
    virtual const char* getDeviceName() const = 0;
    virtual const char* getVersion() const = 0;
    // A sensor type's short name ("ACCELEROMETER"), "" when it has none.
    virtual std::string getSensorTypeName(int type) const = 0;
    // The type of a short name; 0 for a name the generator does not know.
    virtual int getSensorTypeId(const std::string& name) const = 0;
    virtual std::string getSensorDisplayName(int type) const = 0;
    // The name of the file that holds the designer's own code ("<name>.inc").
    virtual std::string getIncludeFileName(const BlockDesignerBase& designer) const = 0;
    // Writes the designers' sources into outputDirectory and adds the path
    // of every file written to files. Throws at the first problem and leaves
    // what it wrote.
    virtual void generate(const BlockDesignerList& designers, const std::string& outputDirectory,
                          FileSet& files) = 0;
    // Writes the firmware project of a device built by its own SDK.
    virtual void configureFirmware(const std::string& projectName, const std::string& version,
                                   const std::string& sourceDirectory,
                                   const FirmwareOptionMap& options, const FileSet& sources,
                                   const FileList& includeDirectories,
                                   const FileSet& libraries) = 0;
    // The command that builds that project.
    virtual void getFirmwareBuildCommand(const std::string& projectName,
                                         const std::string& sourceDirectory,
                                         std::string& executable, FileList& arguments,
                                         std::string& workingDirectory) = 0;
};

} // namespace Hub
