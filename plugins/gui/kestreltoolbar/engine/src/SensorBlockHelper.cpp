/*
 * Finds the blocks a device works with by following pin links: from the device's handle pin to the
 * input pins it feeds, then from such a pin to its owning filter, which a cast and a type string
 * classify. Custom sensor designers are reached through a sensor's handle pin and on down chains
 * of designers, while auxiliary ones hang directly on the device. Other functions look through the
 * flows for device blocks, or pick source files and libraries out of a designer's folder by
 * extension. The get functions empty their output list first; the append functions add to what it
 * holds.
 */
#include "Bench/SensorBlockHelper.h"

#include "Hub/BlockDesignerBase.h"
#include "Hub/BlockDeviceBase.h"
#include "Hub/BlockSensorBase.h"
#include "Weft/Core/AbstractInputPin.h"
#include "Weft/Core/AbstractOutputPin.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/FlowManager.h"

#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Path.h>

#include <algorithm>
#include <vector>

namespace Bench
{

namespace
{

// Both kinds of designer are cast to the same class, BlockDesignerBase, so only the type string
// tells them apart.
const char* const sCustomDesignerType = "BlockCustomSensorDesigner";
const char* const sAuxiliaryDesignerType = "BlockAuxiliarySensorDesigner";

// The engine block that owns pin, or null.
Weft::Core::Filter* ownerOf(const Weft::Core::Pin& pin)
{
    // A pin without a manager and a manager that is not a filter both end as null here, so callers
    // need a single test.
    return dynamic_cast<Weft::Core::Filter*>(pin.getManager());
}

bool hasType(const Weft::Core::Filter& block, const char* type)
{
    return std::string(block.getType()) == type;
}

// Extensions are given without the dot and compared case-sensitively: "c" takes main.c but not
// MAIN.C. Subfolders are not searched, and a folder that cannot be listed raises Poco's file
// exception.
void appendFilesOf(const Hub::BlockDesignerBase& designer,
                   std::initializer_list<const char*> extensions, std::list<std::string>& files)
{
    const std::string folder = designer.getSourceDirProperty().get();
    // Without this return an empty folder would become the current directory, and its files would
    // be collected.
    if (folder.empty())
        return;
    // forDirectory ends the path with a separator, so a name can be appended directly: "/p/src"
    // becomes "/p/src/", then "/p/src/main.c".
    const std::string absolute = Poco::Path::forDirectory(folder).absolute().toString();
    std::vector<std::string> names;
    Poco::File(absolute).list(names);
    for (const std::string& name : names)
    {
        const std::string extension = Poco::Path(name).getExtension();
        if (std::find(extensions.begin(), extensions.end(), extension) != extensions.end())
            files.push_back(absolute + name);
    }
}

} // namespace

Hub::BlockSensorBase* SensorBlockHelper::asSensorBlock(Weft::Core::Filter* block)
{
    // A null block gives null, which lets getSensorBlocks pass on the result of ownerOf unchecked.
    return dynamic_cast<Hub::BlockSensorBase*>(block);
}

Hub::BlockDesignerBase* SensorBlockHelper::toCustomSensorDesigner(Weft::Core::Filter* block)
{
    // The type test and the error message below dereference block, so null has to stop here.
    poco_check_ptr(block);
    auto* designer = dynamic_cast<Hub::BlockDesignerBase*>(block);
    if (!designer || !hasType(*block, sCustomDesignerType))
        throw Poco::InvalidArgumentException("Cannot convert block '" + block->getName() +
                                             "' to a custom sensor designer block");
    return designer;
}

// The list gets one entry per linked pin; targets owned by other kinds of block are passed over.
void SensorBlockHelper::getSensorBlocks(Hub::BlockDeviceBase& device, BlockSensorList& out)
{
    out.clear();
    for (Weft::Core::AbstractInputPin* pin : device.getDeviceHandlePin().getTargets())
        if (Hub::BlockSensorBase* sensor = asSensorBlock(ownerOf(*pin)))
            out.push_back(sensor);
}

void SensorBlockHelper::getDesignerBlocks(Hub::BlockDeviceBase& device, BlockDesignerList& out)
{
    out.clear();
    for (Weft::Core::AbstractInputPin* pin : device.getDeviceHandlePin().getTargets())
    {
        Weft::Core::Filter* owner = ownerOf(*pin);
        if (!owner)
            continue;
        // A sensor contributes the designers behind it, not itself. They go through the one shared
        // list, so a designer fed by two sensors is listed once.
        if (Hub::BlockSensorBase* sensor = asSensorBlock(owner))
            appendCustomDesigners(out, sensor->getSensorHandlePin());
        else if (hasType(*owner, sAuxiliaryDesignerType))
            if (auto* designer = dynamic_cast<Hub::BlockDesignerBase*>(owner))
                out.push_back(designer);
    }
}

// Depth first: a designer is followed by those its output feeds, so D feeding E gives D, E. Any
// other kind of block on these pins makes toCustomSensorDesigner throw.
void SensorBlockHelper::appendCustomDesigners(BlockDesignerList& list,
                                              Weft::Core::AbstractOutputPin& from)
{
    for (Weft::Core::AbstractInputPin* pin : from.getTargets())
    {
        Weft::Core::Filter* owner = ownerOf(*pin);
        if (!owner)
            continue;
        Hub::BlockDesignerBase* designer = toCustomSensorDesigner(owner);
        if (std::find(list.begin(), list.end(), designer) != list.end())
            continue;
        // Added before the recursion, so that the search above also ends a loop of designers.
        list.push_back(designer);
        appendCustomDesigners(list, designer->getOutputPin());
    }
}

// Appends the block that feeds pin, without looking for duplicates. A pin with no source, or whose
// source has no filter as owner, throws and leaves the list as it was.
void SensorBlockHelper::appendSensorDependency(BlockFilterList& list,
                                               Weft::Core::AbstractInputPin& pin)
{
    if (Weft::Core::AbstractOutputPin* source = pin.getSource())
    {
        if (Weft::Core::Filter* owner = ownerOf(*source))
        {
            list.push_back(owner);
            return;
        }
    }
    const Weft::Core::PinManager* manager = pin.getManager();
    throw Poco::IllegalStateException("Missing dependency for the sensor '" +
                                      (manager ? manager->getName() : pin.getName()) + "'");
}

void SensorBlockHelper::getDeviceBlocks(BlockDeviceList& out, bool onlyConnected)
{
    out.clear();
    Weft::Core::FlowManager& flows = Weft::Core::FlowManager::instance();
    std::vector<std::string> flowNames;
    flows.enumerateFilterManagers(flowNames);
    for (const std::string& flowName : flowNames)
    {
        Weft::Core::FilterManager& flow = flows.getFilterManager(flowName);
        std::vector<std::string> blockNames;
        flow.enumerateFilters(blockNames);
        for (const std::string& blockName : blockNames)
        {
            auto* device = dynamic_cast<Hub::BlockDeviceBase*>(&flow.getFilter(blockName));
            // The connected property is read only when onlyConnected asks for it.
            if (device && (!onlyConnected || device->getConnectedProperty().get()))
                out.push_back(device);
        }
    }
}

Hub::BlockDeviceBase* SensorBlockHelper::findDeviceBlock(bool onlyConnected)
{
    BlockDeviceList devices;
    getDeviceBlocks(devices, onlyConnected);
    // The first in enumeration order, flow by flow; null when no device qualifies.
    return devices.empty() ? nullptr : devices.front();
}

void SensorBlockHelper::appendSourceFiles(const Hub::BlockDesignerBase& designer,
                                          std::list<std::string>& files)
{
    appendFilesOf(designer, {"c"}, files);
}

void SensorBlockHelper::appendLibraries(const Hub::BlockDesignerBase& designer,
                                        std::list<std::string>& files)
{
    appendFilesOf(designer, {"a", "lib"}, files);
}

} // namespace Bench
