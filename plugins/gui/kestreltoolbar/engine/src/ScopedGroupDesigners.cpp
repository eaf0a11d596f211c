#include "Bench/ScopedGroupDesigners.h"

#include "Bench/ElementExceptionTexts.h"
#include "Bench/EmbeddableGroupElement.h"
#include "Bench/ExportPinElements.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FilterPluginElement.h"
#include "Hub/BlockDesignerBase.h"
#include "Hub/SensorIdProperty.h"
#include "Util/CIdentifier.h"
#include "Weft/Core/AbstractInputPin.h"
#include "Weft/Core/AbstractOutputPin.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/Weft.h"

#include "TextFiles.h"

#include <Poco/Environment.h>
#include <Poco/Exception.h>
#include <Poco/File.h>

#include <QtGlobal>

#include <set>

namespace Bench
{

namespace
{

Weft::Core::FilterManager& engineFlowOf(const EmbeddableGroupElement& group)
{
    FilterManagerElement* flow = group.getFilterManager();
    if (!flow || !flow->getInternalManager())
        throw Poco::IllegalStateException(std::string("No flow for ") + &group);
    return *flow->getInternalManager();
}

template <typename T>
void setValue(const Weft::Core::Filter& block, const char* name, const T& value)
{
    dynamic_cast<const Weft::Core::ValueProperty<T>&>(block.getProperty(name)).set(value);
}

} // namespace

ScopedGroupDesigners::ScopedGroupDesigners(BuildConfiguration& configuration,
                                           FilterElement* deviceBlockElement,
                                           const BuildConfiguration::EmbeddableGroupList& groups)
    : _configuration(configuration), _groups(groups)
{
    try
    {
        createDesigners(deviceBlockElement);
        linkDesigners();
    }
    catch (...)
    {
        destroyDesigners();
        throw;
    }
    for (const Made& made : _designers)
        _configuration.addSelectedDesignerBlock(made.designer);
}

ScopedGroupDesigners::~ScopedGroupDesigners()
{
    destroyDesigners();
}

std::string ScopedGroupDesigners::getDesignerName(const EmbeddableGroupElement& group)
{
    return "CsDesignerFromEmbGroup_" + group.getElementName().toStdString();
}

void ScopedGroupDesigners::createDesigners(FilterElement* deviceBlockElement)
{
    poco_check_ptr(deviceBlockElement);
    if (_groups.empty())
        return;
    FilterPluginElement* plugin = deviceBlockElement->getFactory()->getPlugin();
    const FilterFactoryElement* factory = plugin->getFactory("CustomSensorDesigner");
    const std::string type = factory->getFullName().toStdString();
    const std::string pluginName = plugin->getElementName().toStdString();
    const std::string pluginVersion = plugin->getVersionName().toStdString();
    // Two groups of one name in two flows, or names apart only in blanks or
    // punctuation, would give the device generator one C name twice.
    std::set<std::string> taken;
    for (const Hub::BlockDesignerBase* designer : _configuration.getSelectedDesignerBlocks())
        taken.insert(Util::toCIdentifier(designer->getName()));
    for (const EmbeddableGroupElement* group : _groups)
    {
        const std::string base = getDesignerName(*group);
        std::string name = base;
        // A group listed twice meets its own designer in its flow: refused
        // there as a block that exists.
        if (const Made* earlier = findMade(group))
            name = earlier->name;
        else
            for (int n = 0; !taken.insert(Util::toCIdentifier(name)).second; ++n)
                name = base + "_" + std::to_string(n);
        Weft::Core::Filter& block = engineFlowOf(*group).createFilter(
            name, type, pluginName, pluginVersion, Weft::Core::FactoryResolver::Exact);
        auto* designer = dynamic_cast<Hub::BlockDesignerBase*>(&block);
        if (!designer)
        {
            engineFlowOf(*group).destroyFilter(block.getName());
            throw Poco::AssertionViolationException(
                std::string("Cannot create designer block for ") + group);
        }
        _designers.push_back({group, designer, name});
        setValue<int>(*designer, "SensorDependencies", group->getInputPins().size());
        // A group in no custom-sensor row keeps the designer's own id.
        const int sensorId = group->getSensorIdProperty();
        if (sensorId >= 0)
            designer->getSensorIdProperty().set(static_cast<unsigned int>(sensorId));
        setValue<std::string>(*designer, "Format", group->getFormatProperty());
        designer->getEnabledProperty().set(false);
    }
}

void ScopedGroupDesigners::linkDesigners()
{
    for (const Made& made : _designers)
    {
        const EmbeddableGroupElement* group = made.group;
        Hub::BlockDesignerBase* designer = made.designer;
        int index = 0;
        for (ExportInputPinElement* pin : group->getInputPins())
        {
            Weft::Core::AbstractInputPin& target =
                designer->getInputPin("sensorHandle#" + std::to_string(index++));
            Weft::Core::AbstractOutputPin* source = nullptr;
            if (FilterElement* sensor = group->findSensorDependency(pin))
            {
                if (!sensor->getInternalFilter())
                    throw Poco::IllegalStateException(std::string("No block for ") + sensor);
                source = &sensor->getInternalFilter()->getOutputPin("sensorHandle");
            }
            else if (const EmbeddableGroupElement* other =
                         group->findEmbeddableGroupDependency(pin))
            {
                Hub::BlockDesignerBase* dependency = findDesigner(other);
                if (!dependency)
                    throw Poco::NotFoundException(std::string() + group +
                                                  " requires a dependency to " + other +
                                                  " but it is not built");
                source = &dependency->getOutputPin("sensorHandle");
            }
            if (source)
                source->addTarget(target);
        }
    }
}

const ScopedGroupDesigners::Made*
ScopedGroupDesigners::findMade(const EmbeddableGroupElement* group) const
{
    for (const Made& made : _designers)
        if (made.group == group)
            return &made;
    return nullptr;
}

Hub::BlockDesignerBase*
ScopedGroupDesigners::findDesigner(const EmbeddableGroupElement* group) const
{
    const Made* made = findMade(group);
    return made ? made->designer : nullptr;
}

void ScopedGroupDesigners::setDesignerSources(const EmbeddableGroupElement& group,
                                              const std::string& includeFile)
{
    Hub::BlockDesignerBase* made = findDesigner(&group);
    if (!made)
        throw Poco::NotFoundException("No designer was made for custom sensor flow",
                                      group.getElementName().toStdString());
    const Weft::Core::Filter& designer = *made;
    const std::string sdk = Poco::Environment::get("VLTN_CURRENT_SDK_PATH", "");
    if (!sdk.empty() && Poco::File(sdk + "/blocks").exists())
    {
        setValue<std::string>(designer, "SourceDir", sdk + "/blocks/release/lib");
        setValue<std::string>(designer, "IncludeDir", sdk + "/blocks/include");
    }
    else
    {
        qDebug("No embeddable blocks found in %s: the kit lacks the folder %s/blocks (its "
               "include/ and release/lib/ hold the blocks' headers and objects), so custom "
               "sensor flow '%s' is built without them",
               sdk.c_str(), sdk.c_str(), qUtf8Printable(group.getElementName()));
    }
    setValue<std::string>(designer, "ImplCode", TextFiles::read(includeFile));
}

void ScopedGroupDesigners::destroyDesigners()
{
    // Last made first; each also leaves the selection, so that nothing
    // reads a destroyed block there.
    while (!_designers.empty())
    {
        const Made made = _designers.back();
        _designers.pop_back();
        _configuration.removeSelectedDesignerBlock(made.designer);
        try
        {
            engineFlowOf(*made.group).destroyFilter(made.name);
        }
        catch (const Poco::Exception& e)
        {
            Weft::Core::Weft::log().error()
                << "Cannot remove " << made.name << ": " << e.displayText();
        }
    }
}

} // namespace Bench
