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
#include "Weft/Core/AbstractInputPin.h"
#include "Weft/Core/AbstractOutputPin.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/Weft.h"

#include "TextFiles.h"

#include <Poco/Environment.h>
#include <Poco/Exception.h>
#include <Poco/File.h>

#include <QtGlobal>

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
    for (const auto& [group, designer] : _designers)
        _configuration.addSelectedDesignerBlock(designer);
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
    for (const EmbeddableGroupElement* group : _groups)
    {
        Weft::Core::Filter& block =
            engineFlowOf(*group).createFilter(getDesignerName(*group), type, pluginName,
                                              pluginVersion, Weft::Core::FactoryResolver::Exact);
        auto* designer = dynamic_cast<Hub::BlockDesignerBase*>(&block);
        if (!designer)
        {
            engineFlowOf(*group).destroyFilter(block.getName());
            throw Poco::AssertionViolationException(
                std::string("Cannot create designer block for ") + group);
        }
        _designers.emplace_back(group, designer);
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
    for (const auto& [group, designer] : _designers)
    {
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

Hub::BlockDesignerBase*
ScopedGroupDesigners::findDesigner(const EmbeddableGroupElement* group) const
{
    for (const auto& [made, designer] : _designers)
        if (made == group)
            return designer;
    return nullptr;
}

void ScopedGroupDesigners::setDesignerSources(const EmbeddableGroupElement& group,
                                              const std::string& includeFile)
{
    Weft::Core::Filter& designer = engineFlowOf(group).getFilter(getDesignerName(group));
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
        const auto [group, designer] = _designers.back();
        _designers.pop_back();
        _configuration.removeSelectedDesignerBlock(designer);
        try
        {
            engineFlowOf(*group).destroyFilter(getDesignerName(*group));
        }
        catch (const Poco::Exception& e)
        {
            Weft::Core::Weft::log().error()
                << "Cannot remove " << getDesignerName(*group) << ": " << e.displayText();
        }
    }
}

} // namespace Bench
