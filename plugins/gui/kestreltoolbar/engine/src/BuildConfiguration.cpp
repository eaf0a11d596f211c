/*
 * Holds the choices behind a firmware build (device element, designers, embeddable groups, option
 * values, name and suffix) and derives the build folder, output folder and image paths from them.
 * initialize() ties the object to a device and fills the candidate and selected lists; calling it
 * again for the same device refreshes them, and reset() makes the next call start over. The paths
 * are worked out on every call from the open project and the SDK properties, so they follow a
 * change in either. Blocks, groups and elements are held by plain pointers and never deleted here.
 */
#include "Bench/BuildConfiguration.h"

#include "Bench/BuildEnvironment.h"
#include "Bench/EmbeddableGroupElement.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/KestrelHelper.h"
#include "Bench/Project.h"
#include "Bench/SensorBlockHelper.h"
#include "Hub/BlockDesignerBase.h"
#include "Hub/BlockDeviceBase.h"
#include "Hub/BlockSensorBase.h"
#include "Hub/SdkPropertiesReader.h"
#include "Weft/Core/ObjectLiveness.h"

#include <Poco/Exception.h>
#include <Poco/Path.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

namespace Bench
{

namespace
{

// Lengths count bytes. formatName() cuts to the name limit and checkFirmwareName() refuses
// anything beyond it, so both must use the same constant.
const std::size_t sMaxNameLength = 60;
const std::size_t sMaxSuffixLength = 7;

// ASCII ranges are spelled out so that the locale has no say; the bytes of a non-ASCII UTF-8
// character all fail.
bool isNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}

void checkText(const std::string& text, const char* what, std::size_t maxLength)
{
    if (text.empty())
        throw Poco::SyntaxException(std::string("Firmware ") + what + " is empty");
    if (text.size() > maxLength || !std::all_of(text.begin(), text.end(), isNameCharacter))
        throw Poco::SyntaxException(std::string("Firmware ") + what +
                                    " can only contain alpha-numeric characters (letters, "
                                    "numbers), dashes (-) and underscores (_).");
}

// A path that names a folder, without its trailing "/": what QFileInfo compares.
QString folderOf(const std::string& path)
{
    // canonicalFilePath() resolves symbolic links but is empty for a path that does not exist,
    // hence the fallback to the cleaned absolute path. Comparing resolved paths lets
    // cleanBinaryDir() judge a linked folder by where it really lies.
    QFileInfo info(QString::fromStdString(path));
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// The candidates become current; a selection keeps its entries still
// current, in order, and selects each candidate not known before.
template <class List, class Current>
void refreshList(List& candidates, List& selected, const Current& current)
{
    // Compares addresses and never dereferences, so a stale entry whose block or group has been
    // destroyed can still be looked up.
    const auto contains = [](const auto& list, const auto* item)
    { return std::find(list.begin(), list.end(), item) != list.end(); };
    // With candidates A, B, selection B and current B, C, the first loop keeps B and the second
    // adds C, giving selection B, C. Had B been known but deselected, it would stay deselected.
    List kept;
    for (auto* item : selected)
        if (contains(current, item))
            kept.push_back(item);
    for (auto* item : current)
        if (!contains(candidates, item))
            kept.push_back(item);
    // Overwritten only now, because the loop above needs the old candidates to tell a new item
    // from one the user deselected.
    candidates.assign(current.begin(), current.end());
    selected = std::move(kept);
}

} // namespace

// The temporary folder is made up front, even if the project turns out to have a folder of its
// own, so that getBuildDirPath() can fall back on it without failing. QTemporaryDir deletes it
// with its content when the configuration is destroyed.
BuildConfiguration::BuildConfiguration(BuildEnvironment* environment)
    : _pEnvironment(environment),
      _pTemporaryDir(std::make_unique<QTemporaryDir>(QDir::tempPath() + "/bench-build_XXXXXX"))
{
    if (!_pTemporaryDir->isValid())
        throw Poco::CreateFileException("Cannot create a temporary build directory",
                                        _pTemporaryDir->errorString().toStdString());
}

BuildConfiguration::~BuildConfiguration()
{
    // Done while the members still exist; they are destroyed after this body.
    Weft::Core::ObjectLiveness::leave(this);
}

void BuildConfiguration::initialize(FilterElement* deviceBlockElement)
{
    poco_check_ptr(deviceBlockElement);
    // An element without an engine block gives null, which the cast passes on, so both that and a
    // block of another kind end in the exception below. Nothing has been changed by then.
    auto* device =
        dynamic_cast<Hub::BlockDeviceBase*>(KestrelHelper::asDeviceBlock(deviceBlockElement));
    if (!device)
        throw Poco::IllegalStateException(deviceBlockElement->getElementName().toStdString() +
                                          " holds no device block");
    if (_initialized && deviceBlockElement == _pDeviceBlockElement)
    {
        // The project may have lost designers or groups since: the user's
        // choices stay for those still there, and nothing points at one gone.
        readProjectLists(*device);
        // Option values, name and suffix stay as they are: the sensor options below are switched
        // on only for another device element, after reset(), or after a failed option load.
        return;
    }
    _pDeviceBlockElement = deviceBlockElement;
    // Marked only once the options are read, so that a later call reads
    // them again instead of building without them.
    _initialized = false;
    _pEnvironment->loadOptions();
    _initialized = true;

    // With the candidates emptied, refreshList() takes every designer and group for new, so a
    // newly chosen device starts with all of them selected.
    clearDesignerBlocks();
    clearGroupsEmbeddable();
    _sensorTypes.clear();

    // A sensor used in a flow switches its option on.
    SensorBlockHelper::BlockSensorList sensors;
    SensorBlockHelper::getSensorBlocks(*device, sensors);
    // Sensors without a matching option are skipped. The enabled value replaces any value stored
    // earlier under that option's name.
    for (const Hub::BlockSensorBase* sensor : sensors)
        if (const SensorOption* option =
                _pEnvironment->findSensorOptionByType(static_cast<int>(sensor->getSensorType())))
            _sensorOptionValues[option->name] = option->getEnabledValue();

    readProjectLists(*device);

    // A suffix already set wins over the device's own; the fallback "custom" has six characters
    // and so fits the limit of seven.
    if (_firmwareSuffix.empty())
    {
        _firmwareSuffix = device->getFirmwareSuffixProperty().get();
        if (_firmwareSuffix.empty())
            _firmwareSuffix = "custom";
    }
}

// Brings both candidate lists and their selections up to date. Designers come from what the device
// is linked to, groups from every flow of the project, nested groups included.
void BuildConfiguration::readProjectLists(Hub::BlockDeviceBase& device)
{
    SensorBlockHelper::BlockDesignerList designers;
    SensorBlockHelper::getDesignerBlocks(device, designers);
    refreshList(_designerBlocks, _selectedDesignerBlocks, designers);

    EmbeddableGroupList embeddables;
    for (const FilterManagerElement* flow : Project::instance().getFilterManagers())
    {
        QList<FilterGroupElement*> groups;
        flow->getRecursiveGroups(&groups);
        // The type check is what makes the static_cast valid, as the list holds groups of all
        // kinds.
        for (FilterGroupElement* group : groups)
            if (group->is(EmbeddableGroupElement::Type))
                embeddables.push_back(static_cast<EmbeddableGroupElement*>(group));
    }
    refreshList(_groupsEmbeddable, _selectedGroupsEmbeddable, embeddables);
}

void BuildConfiguration::reset()
{
    _initialized = false;
    _pDeviceBlockElement = nullptr;
    _firmwareName.clear();
    _firmwareSuffix.clear();
    clearDesignerBlocks();
    clearGroupsEmbeddable();
    _sensorOptionValues.clear();
    _firmwareOptionValues.clear();
    _sensorTypes.clear();
}

// Looked up on each call instead of stored; null before initialize(), after reset(), or while the
// element has no engine block.
Weft::Core::Filter* BuildConfiguration::getDeviceBlock() const
{
    return _pDeviceBlockElement ? KestrelHelper::asDeviceBlock(_pDeviceBlockElement) : nullptr;
}

void BuildConfiguration::clearDesignerBlocks()
{
    _designerBlocks.clear();
    _selectedDesignerBlocks.clear();
}

// Adds a candidate without selecting it. Since it then counts as known, a later refresh for the
// same device does not select it either.
void BuildConfiguration::addDesignerBlock(Hub::BlockDesignerBase* block)
{
    _designerBlocks.push_back(block);
}

void BuildConfiguration::clearSelectedDesignerBlocks()
{
    _selectedDesignerBlocks.clear();
}

// Does not look for duplicates: a block added twice is listed twice, and
// removeSelectedDesignerBlock() takes out both entries.
void BuildConfiguration::addSelectedDesignerBlock(Hub::BlockDesignerBase* block)
{
    _selectedDesignerBlocks.push_back(block);
}

void BuildConfiguration::removeSelectedDesignerBlock(Hub::BlockDesignerBase* block)
{
    _selectedDesignerBlocks.remove(block);
}

bool BuildConfiguration::isDesignerBlockSelected(const Hub::BlockDesignerBase* block) const
{
    return std::find(_selectedDesignerBlocks.begin(), _selectedDesignerBlocks.end(), block) !=
           _selectedDesignerBlocks.end();
}

void BuildConfiguration::clearGroupsEmbeddable()
{
    _groupsEmbeddable.clear();
    _selectedGroupsEmbeddable.clear();
}

void BuildConfiguration::addGroupEmbeddable(EmbeddableGroupElement* group)
{
    _groupsEmbeddable.push_back(group);
}

void BuildConfiguration::clearSelectedGroupsEmbeddable()
{
    _selectedGroupsEmbeddable.clear();
}

void BuildConfiguration::addSelectedGroupEmbeddable(EmbeddableGroupElement* group)
{
    _selectedGroupsEmbeddable.push_back(group);
}

bool BuildConfiguration::isGroupEmbeddableSelected(const EmbeddableGroupElement* group) const
{
    return std::find(_selectedGroupsEmbeddable.begin(), _selectedGroupsEmbeddable.end(), group) !=
           _selectedGroupsEmbeddable.end();
}

// The fallback serves only an id with no stored value; a stored empty text is returned as it is.
std::string BuildConfiguration::getSensorOption(const std::string& id,
                                                const std::string& fallback) const
{
    const auto found = _sensorOptionValues.find(id);
    return found == _sensorOptionValues.end() ? fallback : found->second;
}

std::string BuildConfiguration::getFirmwareOption(const std::string& id,
                                                  const std::string& fallback) const
{
    const auto found = _firmwareOptionValues.find(id);
    return found == _firmwareOptionValues.end() ? fallback : found->second;
}

void BuildConfiguration::setSensorOption(const std::string& id, const std::string& value)
{
    _sensorOptionValues[id] = value;
}

void BuildConfiguration::setFirmwareOption(const std::string& id, const std::string& value)
{
    _firmwareOptionValues[id] = value;
}

std::string BuildConfiguration::getFirmwareName() const
{
    return _firmwareName.empty() ? getDefaultFirmwareName() : _firmwareName;
}

// The default name is stored as empty, so getFirmwareName() keeps following the project's file
// name if that changes later.
void BuildConfiguration::setFirmwareName(const std::string& name)
{
    if (name == getDefaultFirmwareName())
        _firmwareName.clear();
    else
        _firmwareName = name;
}

// Replaces byte by byte: "my hub.v2" becomes "my_hub_v2", and a two-byte UTF-8 letter becomes two
// underscores. Empty text stays empty.
std::string BuildConfiguration::formatName(const std::string& text)
{
    std::string name = text.substr(0, sMaxNameLength);
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !isNameCharacter(c); }, '_');
    return name;
}

// Returns true or throws Poco::SyntaxException, never false. "hub-1" passes; "my hub" and "-hub"
// are refused.
bool BuildConfiguration::checkFirmwareName(const std::string& name)
{
    checkText(name, "name", sMaxNameLength);
    // The name is a word of its own in the kits' templates and commands.
    if (name.front() == '-')
        throw Poco::SyntaxException("Firmware name cannot begin with a dash (-)");
    return true;
}

bool BuildConfiguration::checkFirmwareSuffix(const std::string& suffix)
{
    checkText(suffix, "suffix", sMaxSuffixLength);
    return true;
}

std::string BuildConfiguration::getDefaultFirmwareName()
{
    const Project* project = Project::instancePtr();
    const std::string fileName = project ? project->getFileName().toStdString() : std::string();
    return fileName.empty() ? "new-project" : formatName(fileName);
}

std::string BuildConfiguration::getBuildDirPath() const
{
    const Project* project = Project::instancePtr();
    const std::string directory = project ? project->getDirPath().toStdString() : std::string();
    const std::string name =
        formatName(project ? project->getFileName().toStdString() : std::string());
    // A project without a folder or file name builds in the temporary folder. Otherwise
    // "/work/demo" and "hub" give "/work/demo/hub-build", with no trailing slash, which is why
    // callers use parseDirectory().
    if (directory.empty() || name.empty())
        return _pTemporaryDir->path().toStdString();
    Poco::Path path;
    path.parseDirectory(directory);
    path.setFileName(name + "-build");
    return path.toString();
}

// The result ends with "/", and the image paths rely on that when they append the file name
// directly.
std::string BuildConfiguration::getBinaryDirPath() const
{
    const std::string buildDir = getBuildDirPath();
    Poco::Path build;
    build.parseDirectory(buildDir);
    const Hub::SdkPropertiesReader* reader = _pEnvironment->getSdkProperties();
    if (!reader || !reader->hasKey("sdk.project.output-dir"))
    {
        build.pushDirectory("bin");
        return build.toString();
    }
    BuildEnvironment::VariableMap variables;
    BuildEnvironment::appendGlobalProjectVars(variables);
    // Set after the global variables, so these two values win over any of the same name.
    variables["_PROJECT_NAME_"] = getFirmwareName();
    variables["_PROJECT_SOURCE_DIR_"] = buildDir;
    Poco::Path output;
    output.parseDirectory(reader->getValue("sdk.project.output-dir", variables));
    // A relative folder counts from the build folder: "out" gives "/work/demo/hub-build/out/".
    return output.isAbsolute() ? output.toString() : build.resolve(output).toString();
}

std::string BuildConfiguration::getBuildFirmwarePath() const
{
    return getBinaryDirPath() + getFirmwareName() + "." + _pEnvironment->getFirmwareExtension();
}

std::string BuildConfiguration::getUnfinishedBuildMarkPath() const
{
    Poco::Path path;
    path.parseDirectory(getBuildDirPath());
    path.setFileName(".unfinished-build");
    return path.toString();
}

// Empty unless the image is a regular file and no unfinished-build mark exists. The mark lies
// directly in the build folder, so cleanBinaryDir(), which removes only folders below it, leaves
// it in place.
std::string BuildConfiguration::getCurrentBuildFirmwarePath() const
{
    const std::string image = getBuildFirmwarePath();
    if (QFileInfo::exists(QString::fromStdString(getUnfinishedBuildMarkPath())) ||
        !QFileInfo(QString::fromStdString(image)).isFile())
        return std::string();
    return image;
}

std::string BuildConfiguration::getTemporaryImagePath() const
{
    return getBinaryDirPath() + getFirmwareName() + ".tmp";
}

// Zero stands for a missing or unreadable image as well as an empty one.
std::int64_t BuildConfiguration::getTemporaryImageSize() const
{
    QFile image(QString::fromStdString(getTemporaryImagePath()));
    if (!image.open(QIODevice::ReadOnly))
        return 0;
    return image.size();
}

void BuildConfiguration::cleanBinaryDir() const
{
    const std::string binaryDir = getBinaryDirPath();
    QDir output(QString::fromStdString(binaryDir));
    if (!output.exists())
        return;
    // An output folder can be any folder the SDK names: only one strictly
    // inside the build folder is removed with its content.
    const QString outputPath = folderOf(binaryDir);
    const QString buildPath = folderOf(getBuildDirPath());
    // The added "/" makes the test strict: for "/work/hub-build" it refuses that folder itself and
    // its neighbour "/work/hub-build-old", but accepts "/work/hub-build/bin".
    if (!outputPath.startsWith(buildPath + "/"))
        throw Poco::IllegalStateException("Refusing to delete '" + binaryDir +
                                          "': it is not inside the build directory");
    output.removeRecursively();
}

} // namespace Bench
