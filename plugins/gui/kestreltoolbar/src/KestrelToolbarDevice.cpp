// The device check of the tool bar, the adoption of the device block, the
// scripts' "build" symbol and the reset of the device's designers.
#include "Bench/KestrelToolbar.h"

#include "Bench/BuildConfiguration.h"
#include "Bench/BuildEnvironment.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/KestrelHelper.h"
#include "Bench/Project.h"
#include "Bench/SdkChoice.h"
#include "Bench/SensorBlockHelper.h"

#include "Hub/BlockDesignerBase.h"
#include "Hub/BlockDeviceBase.h"
#include "Util/Scripting/ScriptEngine.h"
#include "Weft/Core/Weft.h"

#include <Poco/Exception.h>

#include <QtDebug>

#include <exception>
#include <memory>

namespace Bench
{

namespace
{

// The device blocks this tool bar was built for report this code.
const int sCompatibleTypeCode = 4;

std::string utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

} // namespace

void KestrelToolbar::checkDevice()
{
    if (_pDeviceBlock)
    {
        updateSerialPortProperty();
        _pSdk->refreshMenu(_pDeviceBlock);
        return;
    }
    if (!_pDevicePlugin)
        throw Poco::NotFoundException("No device plugin found");
    FilterElement* element = findDeviceBlock();
    if (!element)
    {
        const std::string display = utf8(_pDevicePlugin->getDisplayName());
        if (const Hub::BlockDeviceBase* other = SensorBlockHelper::findDeviceBlock(false))
            throw Poco::IllegalStateException(
                "The device block '" + other->getName() + "' is not from the plugin " + display +
                ".\nPlease drag & drop an " + display + " device block in your project.");
        const std::string name = utf8(_pDevicePlugin->getElementName());
        throw Poco::NotFoundException("Cannot find any " + name +
                                      " block from your project.\nPlease drag & drop an " + name +
                                      " device block in your project.");
    }
    if (!element->isEnabled())
        throw Poco::IllegalStateException(
            "The device plugin '" + utf8(_pDevicePlugin->getDisplayName()) +
            "' cannot be loaded.\nPlease select another compatible device plugin version for "
            "your project.");
    const auto* device =
        dynamic_cast<const Hub::BlockDeviceBase*>(KestrelHelper::asDeviceBlock(element));
    if (!device || device->getTypeCode() != sCompatibleTypeCode)
        throw Poco::IllegalStateException(
            "The device block '" + utf8(element->getElementName()) + "' with plugin version " +
            utf8(_pDevicePlugin->getVersionName()) +
            " is not compatible with this version of Device toolbar.\nPlease select another "
            "compatible device plugin version for your project.");
    adoptDeviceBlock(element);
}

void KestrelToolbar::adoptDeviceBlock(FilterElement* element)
{
    unwatchFiles();
    setDevicePlugin(static_cast<FilterPluginElement*>(element->getFactory()->getPlugin()));
    _pDeviceBlock = element;
    try
    {
        updateSerialPortProperty();
        updateSdkEnvironment();
        attachBuildSymbol();
        _pSdk->refreshMenu(_pDeviceBlock);
    }
    catch (...)
    {
        // Half adopted is not adopted: the next check tries again and reports.
        resetDeviceBlock();
        throw;
    }
}

FilterElement* KestrelToolbar::getDeviceElement()
{
    checkDevice();
    return _pDeviceBlock;
}

BuildEnvironment* KestrelToolbar::getBuildEnvironment()
{
    checkDevice();
    return _pBuildEnvironment;
}

BuildConfiguration* KestrelToolbar::getBuildConfiguration()
{
    checkDevice();
    return _pBuildConfiguration;
}

FilterElement* KestrelToolbar::tryGetDeviceElement()
{
    try
    {
        return getDeviceElement();
    }
    catch (...)
    {
        return nullptr;
    }
}

void KestrelToolbar::updateSdkEnvironment()
{
    const std::string folder = _pSdk->publishCurrentSdk(_pDeviceBlock, _pDevicePlugin);
    if (!_pDeviceBlock)
        return;
    auto* device = dynamic_cast<Hub::BlockDeviceBase*>(KestrelHelper::asDeviceBlock(_pDeviceBlock));
    if (!device)
        throw Poco::IllegalStateException("The device block '" +
                                          _pDeviceBlock->getElementName().toStdString() +
                                          "' is not a sensor-hub device block");
    auto environment = std::make_unique<BuildEnvironment>(
        device->getFirmwareGenerator(), _pSdk->getKestrelHome(),
        device->getFirmwareImagePathProperty().getFilter(), folder);
    auto configuration = std::make_unique<BuildConfiguration>(environment.get());
    // The scripts' "build" names the old configuration until the caller
    // attaches it again; the old configuration goes before its environment.
    detachBuildSymbol();
    delete _pBuildConfiguration;
    delete _pBuildEnvironment;
    _pBuildEnvironment = environment.release();
    _pBuildConfiguration = configuration.release();
}

void KestrelToolbar::attachBuildSymbol()
{
    detachBuildSymbol();
    Project* project = Project::instancePtr();
    if (!project || !project->hasScriptEngine("lua") || !_pBuildConfiguration)
        return;
    try
    {
        Util::Scripting::ScriptEngine* engine = project->createScriptEngine("lua");
        engine->loadModule("KestrelToolbar");
        project->scriptContext().attachElement(_pBuildConfiguration, typeid(BuildConfiguration*),
                                               "build");
    }
    catch (const Poco::Exception& e)
    {
        Weft::Core::Weft::log().warning() << "Cannot inject 'build' symbol to lua script engine:"
                                          << (e.message().empty() ? e.displayText() : e.message());
    }
    catch (const std::exception& e)
    {
        Weft::Core::Weft::log().warning()
            << "Cannot inject 'build' symbol to lua script engine:" << e.what();
    }
}

void KestrelToolbar::detachBuildSymbol()
{
    if (Project* project = Project::instancePtr())
        project->scriptContext().detachElement("build");
}

void KestrelToolbar::resetCustomSensorDesigners(FilterElement* element)
{
    auto* device = dynamic_cast<Hub::BlockDeviceBase*>(KestrelHelper::asDeviceBlock(element));
    if (!device)
        return;
    SensorBlockHelper::BlockDesignerList designers;
    SensorBlockHelper::getDesignerBlocks(*device, designers);
    for (Hub::BlockDesignerBase* designer : designers)
    {
        if (std::string(designer->getType()) != "BlockCustomSensorDesigner")
            continue;
        try
        {
            designer->getProperty("Reset").set();
        }
        catch (const Poco::PropertyNotSupportedException& e)
        {
            qWarning() << "Property not supported for block [" << designer->getName().c_str()
                       << "]: " << e.displayText().c_str();
        }
        catch (const Poco::Exception& e)
        {
            Weft::Core::Weft::log().error()
                << "[" + designer->getName() + "]"
                << "Fail to reset CustomSensorDesigner: " << e.displayText();
        }
        catch (const std::exception& e)
        {
            Weft::Core::Weft::log().error() << "[" + designer->getName() + "]"
                                            << "Fail to reset CustomSensorDesigner: " << e.what();
        }
    }
}

} // namespace Bench
