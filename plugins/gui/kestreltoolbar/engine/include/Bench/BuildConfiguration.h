// One firmware build of the current project for one device block: the
// designer blocks and embeddable groups that go in, the chosen option
// values, the firmware name, suffix and debug flag, and where the build
// happens and the image goes. Owns none of the blocks, groups, element or
// environment it lists. GUI thread (or the console runner's); the build
// threads read it while the GUI leaves it alone.
#pragma once

#include "Bench/KestrelBuildExport.h"
#include "Bench/SensorOption.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>

class QTemporaryDir;

namespace Weft
{
namespace Core
{
class Filter;
}
} // namespace Weft

namespace Hub
{
class BlockDesignerBase;
class BlockDeviceBase;
} // namespace Hub

namespace Bench
{

class BuildEnvironment;
class EmbeddableGroupElement;
class FilterElement;

using SensorTypeSet = std::set<int>;

class KESTREL_BUILD_API BuildConfiguration
{
public:
    using BlockDesignerList = std::list<Hub::BlockDesignerBase*>;
    using EmbeddableGroupList = std::list<EmbeddableGroupElement*>;
    using OptionValueMap = std::map<std::string, std::string>;

    // Makes a temporary build folder of its own, used while the project has
    // no file, removed with the configuration.
    explicit BuildConfiguration(BuildEnvironment* environment);
    virtual ~BuildConfiguration();
    BuildConfiguration(const BuildConfiguration&) = delete;
    BuildConfiguration& operator=(const BuildConfiguration&) = delete;

    // Reads the device block, its designers and the project's embeddable
    // groups, loading the options first. Again with the same element it
    // only reads the designers and groups again, keeping the selections of
    // those still in the project.
    void initialize(FilterElement* deviceBlockElement);
    // Back to a new configuration, keeping the debug flag and the folder.
    void reset();
    bool isInitialized() const { return _initialized; }
    BuildEnvironment* getEnvironment() const { return _pEnvironment; }
    FilterElement* getDeviceBlockElement() const { return _pDeviceBlockElement; }
    Weft::Core::Filter* getDeviceBlock() const;

    void clearDesignerBlocks();
    void addDesignerBlock(Hub::BlockDesignerBase* block);
    const BlockDesignerList& getDesignerBlocks() const { return _designerBlocks; }
    void clearSelectedDesignerBlocks();
    void addSelectedDesignerBlock(Hub::BlockDesignerBase* block);
    // Drops every entry of block (the build's temporary designers).
    void removeSelectedDesignerBlock(Hub::BlockDesignerBase* block);
    const BlockDesignerList& getSelectedDesignerBlocks() const { return _selectedDesignerBlocks; }
    bool isDesignerBlockSelected(const Hub::BlockDesignerBase* block) const;

    void clearGroupsEmbeddable();
    void addGroupEmbeddable(EmbeddableGroupElement* group);
    const EmbeddableGroupList& getGroupsEmbeddable() const { return _groupsEmbeddable; }
    void clearSelectedGroupsEmbeddable();
    void addSelectedGroupEmbeddable(EmbeddableGroupElement* group);
    const EmbeddableGroupList& getSelectedGroupsEmbeddable() const
    {
        return _selectedGroupsEmbeddable;
    }
    bool isGroupEmbeddableSelected(const EmbeddableGroupElement* group) const;

    // Values as plain texts; a missing one stands for the option's default.
    OptionValueMap& getSensorOptions() { return _sensorOptionValues; }
    OptionValueMap& getFirmwareOptions() { return _firmwareOptionValues; }
    std::string getSensorOption(const std::string& id, const std::string& fallback) const;
    std::string getFirmwareOption(const std::string& id, const std::string& fallback) const;
    void setSensorOption(const std::string& id, const std::string& value);
    void setFirmwareOption(const std::string& id, const std::string& value);
    SensorTypeSet& getSensorTypes() { return _sensorTypes; }
    // The sensor options a firmware does not build without: those of the
    // sensor types and of the sensor blocks that feed the given designers,
    // with all they require, and all that an option set on in chosen (values
    // by option name) requires, directly or not. Poco::IllegalStateException
    // "Missing dependency for the sensor '<name>'" for a designer input that
    // nothing feeds.
    SensorOption::SensorOptionSet getRequiredSensorOptions(const BlockDesignerList& designers,
                                                           const OptionValueMap& chosen) const;

    // The chosen name, else the default, which follows the project's name.
    std::string getFirmwareName() const;
    void setFirmwareName(const std::string& name);
    std::string getFirmwareSuffix() const { return _firmwareSuffix; }
    void setFirmwareSuffix(const std::string& suffix) { _firmwareSuffix = suffix; }
    bool isDebug() const { return _debug; }
    void setDebug(bool debug) { _debug = debug; }

    // The first 60 bytes, each not in [-a-zA-Z0-9_] as "_".
    static std::string formatName(const std::string& text);
    // True, or Poco::SyntaxException with what is wrong (a name never begins
    // with "-").
    static bool checkFirmwareName(const std::string& name);
    static bool checkFirmwareSuffix(const std::string& suffix);
    // formatName of the project's file name; "new-project" without one.
    static std::string getDefaultFirmwareName();

    // <project folder>/<name>-build, or the temporary folder without a file.
    std::string getBuildDirPath() const;
    // Ends with "/": sdk.project.output-dir, else <build folder>/bin/.
    std::string getBinaryDirPath() const;
    std::string getBuildFirmwarePath() const;
    // The build folder's mark of a build that has not succeeded: there from
    // the start of a build until it succeeds.
    std::string getUnfinishedBuildMarkPath() const;
    // getBuildFirmwarePath() when the last build in the build folder made it
    // and succeeded; empty while a build runs, after a failed one, or
    // without an image.
    std::string getCurrentBuildFirmwarePath() const;
    // <binary folder>/<name>.tmp, the image a KX51xx build measures.
    std::string getTemporaryImagePath() const;
    // Of getTemporaryImagePath(); 0 when it cannot be read.
    std::int64_t getTemporaryImageSize() const;
    // Removes the output folder with its content; Poco::IllegalStateException
    // when it does not lie inside the build folder.
    void cleanBinaryDir() const;

private:
    void readProjectLists(Hub::BlockDeviceBase& device);

    bool _initialized = false;
    FilterElement* _pDeviceBlockElement = nullptr;
    BuildEnvironment* _pEnvironment;
    std::string _firmwareName;
    std::string _firmwareSuffix;
    bool _debug = false;
    BlockDesignerList _designerBlocks;
    BlockDesignerList _selectedDesignerBlocks;
    EmbeddableGroupList _groupsEmbeddable;
    EmbeddableGroupList _selectedGroupsEmbeddable;
    OptionValueMap _sensorOptionValues;
    SensorTypeSet _sensorTypes;
    OptionValueMap _firmwareOptionValues;
    std::unique_ptr<QTemporaryDir> _pTemporaryDir;
};

} // namespace Bench
