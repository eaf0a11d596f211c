// What hangs on the adopted device block: the build environment and
// configuration of its SDK, the scripts' "build" symbol, the serial port and
// SDK shown for it, and the reset of its custom designers.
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
#include "Bench/SerialPortChoice.h"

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

void KestrelToolbar::checkDevice()
{
    _pDevices->checkDevice();
}

// Checks first and reads second, so the block returned is the one the check has settled on. An
// exception from the check goes to the caller; tryGetDeviceElement() is the variant that turns it
// into null.
FilterElement* KestrelToolbar::getDeviceElement()
{
    checkDevice();
    return _pDevices->getDeviceBlock();
}

// The pointer is only lent: updateSdkEnvironment() and deviceBlockReset() delete the object, so do
// not hold it across calls that can lead there.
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

// For callers that react to events, where having no usable device is normal and not worth a
// message. The reason of the failure is dropped.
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

// The three actions depend on a device plug-in being chosen, not on a block being present; the
// block is looked for when an action runs.
void KestrelToolbar::devicePluginChanged(FilterPluginElement* plugin)
{
    _pBuildAction->setEnabled(plugin != nullptr);
    _pFlashAction->setEnabled(plugin != nullptr);
    _pDebugAction->setEnabled(plugin != nullptr);
}

// The order matters: updateSdkEnvironment() replaces the configuration and detaches "build", so
// the symbol can be attached only after it. Attached earlier, it would be gone again when this
// method ends.
void KestrelToolbar::deviceBlockAdopted(FilterElement* block)
{
    unwatchFiles();
    _pSerialPorts->updateProperty(block);
    updateSdkEnvironment();
    attachBuildSymbol();
    _pSdk->refreshMenu(block);
}

// The lighter counterpart of the adoption: only the shown port and SDK are refreshed, so the
// environment, the configuration and the scripts' symbol stay as they are.
void KestrelToolbar::deviceBlockChecked(FilterElement* block)
{
    _pSerialPorts->updateProperty(block);
    _pSdk->refreshMenu(block);
}

// The symbol goes first, because the script context was given the raw configuration pointer. The
// configuration was built on the environment and is deleted before it. Both members end as null,
// which attachBuildSymbol() tests for and which a later delete accepts.
void KestrelToolbar::deviceBlockReset()
{
    detachBuildSymbol();
    _pSerialPorts->updateProperty(nullptr);
    updateSdkEnvironment();
    delete _pBuildConfiguration;
    _pBuildConfiguration = nullptr;
    delete _pBuildEnvironment;
    _pBuildEnvironment = nullptr;
}

// The flash image is set to the environment's default for the migrated block. The serial port
// choice is dropped only when the chip differs; otherwise it is kept.
void KestrelToolbar::deviceMigrated(FilterElement* block, bool otherChip)
{
    BuildEnvironment* environment = getBuildEnvironment();
    KestrelHelper::updateFlashImage(block, *environment, environment->getDefaultFirmwarePath());
    if (otherChip)
        _pSerialPorts->chooseNone(block);
}

void KestrelToolbar::updateSdkEnvironment()
{
    FilterElement* block = _pDevices->getDeviceBlock();
    // The SDK is published even without a block. In that case the method ends right after and
    // leaves the present environment and configuration untouched.
    const std::string folder = _pSdk->publishCurrentSdk(block, _pDevices->getDevicePlugin());
    if (!block)
        return;
    auto* device = dynamic_cast<Hub::BlockDeviceBase*>(KestrelHelper::asDeviceBlock(block));
    if (!device)
        throw Poco::IllegalStateException("The device block '" +
                                          block->getElementName().toStdString() +
                                          "' is not a sensor-hub device block");
    // Both new objects are complete before the old pair is touched. If either constructor throws,
    // the members still point to the old pair and the unique_ptr frees what was already built.
    auto environment = std::make_unique<BuildEnvironment>(
        device->getFirmwareGenerator(), _pSdk->getKestrelHome(),
        device->getFirmwareImagePathProperty().getFilter(), folder);
    // The configuration gets a plain pointer to the environment, so the environment has to outlive
    // it.
    auto configuration = std::make_unique<BuildConfiguration>(environment.get());
    // The scripts' "build" names the old configuration until the caller
    // attaches it again; the old configuration goes before its environment.
    detachBuildSymbol();
    delete _pBuildConfiguration;
    delete _pBuildEnvironment;
    _pBuildEnvironment = environment.release();
    _pBuildConfiguration = configuration.release();
}

// Detaching first lets this be called repeatedly, and also means that "build" is undefined for
// scripts when there is no project, no Lua engine or no configuration.
void KestrelToolbar::attachBuildSymbol()
{
    detachBuildSymbol();
    Project* project = Project::instancePtr();
    if (!project || !project->hasScriptEngine("lua") || !_pBuildConfiguration)
        return;
    // A failure here is logged and not passed on: the device can be adopted or its SDK changed
    // even if the scripts get no "build".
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

// A block of another type is skipped silently here, while updateSdkEnvironment() throws for it.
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
        // The try stands inside the loop, so one designer that fails does not keep the next ones
        // from being reset. The handler for an unsupported property must come before the one for
        // its base Poco::Exception; it makes a designer without "Reset" a warning instead of an
        // error.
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
