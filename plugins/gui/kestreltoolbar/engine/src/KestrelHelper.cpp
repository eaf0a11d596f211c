#include "Bench/KestrelHelper.h"

#include "Bench/BuildEnvironment.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/Project.h"
#include "Bench/SensorBlockHelper.h"
#include "Hub/BlockDesignerBase.h"
#include "Hub/BlockDeviceBase.h"
#include "Hub/FirmwareGeneratorBase.h"
#include "Weft/Core/Synchronizer.h"
#include "Weft/Core/ValueProperty.h"

#include <Poco/Environment.h>
#include <Poco/Exception.h>

#include <QDir>
#include <QtGlobal>

namespace Bench
{

namespace
{

FilterElement* findBlockElementInGroup(const FilterGroupElementBase& group,
                                       const Weft::Core::Filter& block)
{
    for (FilterElement* element : group.getFilters())
        if (element->getInternalFilter() == &block)
            return element;
    for (FilterGroupElement* child : group.getGroups())
        if (FilterElement* found = findBlockElementInGroup(*child, block))
            return found;
    return nullptr;
}

template <typename T>
const Weft::Core::ValueProperty<T>& valueProperty(const Weft::Core::Filter& block, const char* name)
{
    return dynamic_cast<const Weft::Core::ValueProperty<T>&>(block.getProperty(name));
}

void leaveReplayMode(const Weft::Core::Filter& block)
{
    try
    {
        const auto& record = valueProperty<bool>(block, "Record");
        const auto& replay = valueProperty<bool>(block, "Replay");
        const auto& dataSource = valueProperty<unsigned int>(block, "DataSource");
        if (dataSource.get() != 1)
            return;
        if (record.isWritable())
            record.set(false);
        if (replay.isWritable())
            replay.set(false);
        dataSource.set(0);
    }
    catch (const std::exception&)
    {
        // A device without recording; Poco::Exception is a std::exception.
        qWarning("No support of replay mode");
    }
}

} // namespace

bool KestrelHelper::isDevicePlugin(const FilterPluginElement* plugin)
{
    const QString name = plugin->getElementName();
    return name.startsWith("KX") || name.startsWith("HBX");
}

Weft::Core::Filter* KestrelHelper::asDeviceBlock(const FilterElement* element)
{
    return element->getInternalFilter();
}

FilterElement* KestrelHelper::asElement(const Weft::Core::Filter& block)
{
    for (FilterManagerElement* flow : Project::instance().getFilterManagers())
        if (FilterElement* found = findBlockElementInGroup(*flow, block))
            return found;
    throw Poco::IllegalStateException("Cannot find '" + block.getName() +
                                      "' block from current project");
}

std::string KestrelHelper::getDeviceType(const Hub::BlockDeviceBase& device)
{
    const std::string type = device.getType();
    return type.size() > 5 ? type.substr(5) : std::string();
}

Hub::BlockDesignerBase*
KestrelHelper::getDesignerBlockFromSourceFile(const Hub::BlockDeviceBase& device,
                                              const std::string& fileName)
{
    // The queries read pins and the generator, which the interface hands out
    // without const.
    auto& block = const_cast<Hub::BlockDeviceBase&>(device);
    SensorBlockHelper::BlockDesignerList designers;
    SensorBlockHelper::getDesignerBlocks(block, designers);
    Hub::FirmwareGeneratorBase* generator = block.getFirmwareGenerator();
    if (!generator)
        return nullptr;
    for (Hub::BlockDesignerBase* designer : designers)
        if (generator->getIncludeFileName(*designer) == fileName)
            return designer;
    return nullptr;
}

void KestrelHelper::updateFlashImage(FilterElement* element, const BuildEnvironment& environment,
                                     const std::string& imagePath)
{
    poco_check_ptr(element);
    auto* device = dynamic_cast<Hub::BlockDeviceBase*>(element->getInternalFilter());
    if (!device)
        throw Poco::IllegalStateException(std::string("No device block in ") +
                                          element->getElementName().toStdString());
    leaveReplayMode(*device);
    device->getConnectedProperty().set(false);
    if (imagePath.empty() || !environment.isFlashAvailable())
        return;
    const std::string sdk = Poco::Environment::get("VLTN_CURRENT_SDK_PATH");
    const QString relative =
        QDir(QString::fromStdString(sdk)).relativeFilePath(QString::fromStdString(imagePath));
    setStringPropertyIfChanged(device->getFirmwareImagePathProperty(),
                               "${VLTN_CURRENT_SDK_PATH}/" + relative.toStdString());
}

bool setStringPropertyIfChanged(const Weft::Core::ValueProperty<std::string>& property,
                                const std::string& value)
{
    // The stored text, never expanded, is what is compared.
    if (property.get() == value)
        return false;
    property.set(value);
    return true;
}

} // namespace Bench
