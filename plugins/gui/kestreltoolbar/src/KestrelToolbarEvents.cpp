// How the tool bar follows the project: device plug-ins and blocks coming,
// going, enabled and disabled; the device's flow started and stopped; the
// SDK of the device changed; the project loaded, created, renamed or reset.
#include "Bench/KestrelToolbar.h"

#include "Bench/ElementEvent.h"
#include "Bench/ElementEvents.h"
#include "Bench/ElementRole.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/KestrelHelper.h"
#include "Bench/MainWindow.h"
#include "Bench/PopupAsyncPropertyUpdater.h"
#include "Bench/Project.h"
#include "Bench/PropertyElement.h"
#include "Bench/PropertySetters.h"
#include "Bench/SdkChoice.h"

#include "Hub/BlockDeviceBase.h"
#include "Util/System/ExceptionText.h"
#include "Weft/Core/Synchronizer.h"
#include "Weft/Core/ValueProperty.h"
#include "Weft/Core/Weft.h"

#include <QtDebug>

#include <exception>

namespace Bench
{

namespace
{

// Serves the log line of elementEvent() only. The default keeps that line usable for event types
// not listed here.
const char* kindOf(unsigned type)
{
    switch (type)
    {
    case CreateEventType:
        return "Create";
    case DestroyEventType:
        return "Destroy";
    case ChangeEventType:
        return "Change";
    case RenameEventType:
        return "Rename";
    case ResetEventType:
        return "Reset";
    case DisablingEventType:
        return "Disabling";
    case EnabledEventType:
        return "Enabled";
    case ChangeFactoryEventType:
        return "ChangeFactory";
    default:
        return "Unknown";
    }
}

// Gives null for a block without a factory, and callers have to expect that. The cast is unchecked
// and relies on a block's factory belonging to a filter plug-in.
FilterPluginElement* pluginOf(const FilterElement* block)
{
    const FilterFactoryElement* factory = block->getFactory();
    return factory ? static_cast<FilterPluginElement*>(factory->getPlugin()) : nullptr;
}

// Read under the lock of the property's flow: the worker may be changing it.
template <class T> T lockedValue(const Weft::Core::AbstractProperty& property)
{
    // T must be the property's exact value type, such as bool for "Started". With another type the
    // reference cast throws std::bad_cast, which onFlowStarted() catches and logs.
    const auto& typed = dynamic_cast<const Weft::Core::ValueProperty<T>&>(property);
    Weft::Core::Synchronizer::DisablerLocker lock(property.getSynchronizer(), nullptr);
    // The value is copied into the result before the lock is released, so the caller works on a
    // copy the worker cannot change.
    return typed.get();
}

// Rebuilt per block, the menu and its icons would take most of a large
// project's load: while one loads, only notes that the menu is stale and
// which device plug-in the block belongs to. True when the caller leaves the
// rest to the load's end; else a menu left stale is rebuilt first.
bool deferWhileLoading(DeviceSelection& devices, FilterPluginElement* blockPlugin)
{
    if (MainWindow::instance().isLoadingProject())
    {
        devices.deferRebuild(blockPlugin);
        return true;
    }
    // The first event after the load catches up on the rebuild, so the caller compares against a
    // current plug-in list.
    if (devices.isRebuildDeferred())
        devices.rebuildAfterLoad();
    return false;
}

} // namespace

void KestrelToolbar::elementEvent(const ElementEvent& event)
{
    // An exception leaving here would stop the delivery to the observers
    // after this one and break the edit that raised the event.
    try
    {
        onElementEvent(event);
    }
    catch (...)
    {
        qWarning().noquote() << QString("Exception on %1Element event from Kestrel toolbar")
                                    .arg(kindOf(event.type()))
                             << Util::System::describeException(std::current_exception()).c_str();
    }
}

// Sorts the events by kind and passes them to the device selection. Exceptions may leave this
// method, since elementEvent() catches them.
void KestrelToolbar::onElementEvent(const ElementEvent& event)
{
    ElementBase* source = event.getElement();
    if (!source)
        return;
    DeviceSelection& devices = *_pDevices;
    const QList<FilterPluginElement*>& plugins = devices.getDevicePlugins();
    switch (event.type())
    {
    case CreateEventType:
        // The kind of element is tested before the deferral, so other elements created during a
        // load do not mark the menu as stale. While a migration runs, new blocks and plug-ins do
        // not change the selection.
        if (devices.isMigrating() ||
            !(source->is(ElementType::FilterPlugin) || source->is(ElementType::Filter)))
            return;
        // A block hands over its plug-in so that the load's end knows which one was used; a
        // plug-in that is itself created hands over null.
        if (deferWhileLoading(devices, source->is(ElementType::Filter)
                                           ? pluginOf(static_cast<FilterElement*>(source))
                                           : nullptr))
            return;
        if (source->is(ElementType::FilterPlugin))
        {
            if (!plugins.contains(static_cast<FilterPluginElement*>(source)))
                devices.rebuildDeviceTypeMenu();
        }
        else if (source->is(ElementType::Filter))
        {
            FilterPluginElement* plugin = pluginOf(static_cast<FilterElement*>(source));
            if (!plugin)
                return;
            // Only a device plug-in can be missing from the menu; rebuilt for
            // every other block, the menu and its icons would take most of
            // an undo or a paste of many blocks.
            if (KestrelHelper::isDevicePlugin(plugin) && !plugins.contains(plugin))
                devices.rebuildDeviceTypeMenu();
            // A new block of a listed device plug-in also makes that plug-in the chosen one;
            // blocks of other plug-ins leave the choice alone.
            if (plugins.contains(plugin))
                devices.setDevicePlugin(plugin);
        }
        break;
    case DestroyEventType:
        if (source->is(ElementType::FilterPlugin))
        {
            // Done for every destroyed plug-in, listed or not, and before the menu is rebuilt.
            devices.forget(static_cast<FilterPluginElement*>(source));
            if (source == devices.getDevicePlugin())
            {
                // The menu is renewed before the default is asked for, so the replacement for the
                // destroyed plug-in is chosen after the rebuild.
                devices.rebuildDeviceTypeMenu();
                devices.setDevicePlugin(devices.getDefaultDevicePlugin());
            }
            else if (plugins.contains(static_cast<FilterPluginElement*>(source)))
                devices.rebuildDeviceTypeMenu();
        }
        else if (source->is(ElementType::Filter))
        {
            auto* block = static_cast<FilterElement*>(source);
            // The selection has to let go of the block now, as its pointer would be left dangling
            // once the element is gone.
            if (block == devices.getDeviceBlock())
                devices.resetDeviceBlock();
            if (devices.getDevicePlugin() && pluginOf(block) == devices.getDevicePlugin() &&
                !devices.getDevicePlugin()->isRequired())
                devices.updateDeviceTypeMenu();
        }
        break;
    // Disabling the device block is handled like removing it: the adopted block is given up, and
    // with it what was built for it.
    case DisablingEventType:
        if (source->is(ElementType::Filter) && source == devices.getDeviceBlock())
            devices.resetDeviceBlock();
        break;
    case EnabledEventType:
        // Compared with findDeviceBlock() and not with the adopted block, because disabling has
        // given that one up. checkDevice() then runs for the enabled block.
        if (source->is(ElementType::Filter) && source == devices.findDeviceBlock())
            checkDevice();
        break;
    // A factory change made by a migration is left to the migration. Otherwise a block moved to a
    // listed device plug-in selects that plug-in, as a newly created block does.
    case ChangeFactoryEventType:
        if (devices.isMigrating())
            return;
        if (source->is(ElementType::Filter))
        {
            FilterPluginElement* plugin = pluginOf(static_cast<FilterElement*>(source));
            if (deferWhileLoading(devices, plugin))
                return;
            if (plugins.contains(plugin))
                devices.setDevicePlugin(plugin);
        }
        break;
    case ChangeEventType:
        onChangeEvent(static_cast<const ChangeElementEvent&>(event));
        break;
    // Only a rename of the project itself counts; the source files watched so far are then no
    // longer followed.
    case RenameEventType:
        if (source == Project::instancePtr())
            unwatchFiles();
        break;
    case ResetEventType:
        if (source == Project::instancePtr())
            devices.resetDeviceBlock();
        break;
    default:
        break;
    }
}

void KestrelToolbar::onChangeEvent(const ChangeElementEvent& event)
{
    ElementBase* source = event.getElement();
    DeviceSelection& devices = *_pDevices;
    if (source->is(ElementType::FilterPlugin))
    {
        // A changed plug-in needs only a refresh of the menu, not the costlier rebuild.
        if (devices.getDevicePlugins().contains(static_cast<FilterPluginElement*>(source)))
            devices.updateDeviceTypeMenu();
        return;
    }
    if (source->is(ElementType::PanelPlugin))
    {
        const auto* plugin = static_cast<const PluginElement*>(source);
        // The device may have been adopted before Lua was loaded, when attachBuildSymbol() found
        // no engine and did nothing. The symbol is attached now instead; if it was there already,
        // it is simply replaced.
        if (plugin->getElementName() == "Lua" && plugin->isLoaded())
            attachBuildSymbol();
        return;
    }
    // This test has to stay before the cast below: static_cast checks nothing, and only events
    // with this hint are taken as property events.
    if (event.hint() != PropertyChangeHint)
        return;
    const auto& change = static_cast<const PropertyElementEvent&>(event);
    ElementBase* owner = change.getElement()->getParent();
    const QString property = change.getPropertyName();
    if (owner->is(ElementType::Filter))
    {
        const auto* block = static_cast<const FilterElement*>(owner);
        FilterElement* device = devices.getDeviceBlock();
        // The factory names are compared, not the blocks, so a new SDK name on another block of
        // the device's factory renews the environment as well.
        if (device && property == "DeviceSdkName" &&
            block->getFactory()->getElementName() == device->getFactory()->getElementName())
        {
            // The update leaves "build" detached, so it has to be attached again right after, now
            // to the new configuration.
            updateSdkEnvironment();
            attachBuildSymbol();
            _pSdk->refreshMenu(device);
        }
    }
    else if (owner->is(ElementType::FilterManager) && property == "Started")
        onFlowStarted(static_cast<FilterManagerElement*>(owner), *change.getElement());
}

// Lets the device follow its flow: the new value of "Started" is passed on, so a start switches
// the target property on and a stop switches it off.
void KestrelToolbar::onFlowStarted(FilterManagerElement* flow, const PropertyElement& started)
{
    // Flows other than the one holding the device are ignored, and so is the case without any
    // usable device.
    FilterElement* element = tryGetDeviceElement();
    if (!element || element->getFilterManager() != flow)
        return;
    if (!started.getInternal())
        return;
    try
    {
        const bool running = lockedValue<bool>(*started.getInternal());
        const auto* device =
            dynamic_cast<const Hub::BlockDeviceBase*>(KestrelHelper::asDeviceBlock(element));
        if (!device)
            return;
        // Picks the property to switch. With 0 and a starting flow the connected property is set
        // to true, and to false when the flow stops; with 1 the same happens to "Replay". For any
        // other value, such as 2, target stays null and nothing is updated.
        const unsigned source = lockedValue<unsigned int>(device->getProperty("DataSource"));
        AsyncPropertyUpdater::Options options;
        options.mode = 1;
        PropertyElement* target = nullptr;
        if (source == 0)
        {
            target = &element->getProperty(
                QString::fromStdString(device->getConnectedProperty().getName()));
            options.title = "Connecting " + element->getElementName() + " device";
        }
        else if (source == 1)
        {
            target = &element->getProperty("Replay");
            options.title = "Opening sensor data file";
        }
        if (!target)
            return;
        MainWindow::instance().getPropertyUpdater()->safeUpdate(
            element, ValuePropertySetter<Weft::Core::ValueProperty<bool>>(*target, running),
            options);
    }
    catch (...)
    {
        // This runs in reply to an event and not to a tool bar action, so a failure goes to the
        // log without a box.
        Weft::Core::Weft::log().error()
            << Util::System::describeException(std::current_exception());
    }
}

// The rebuild comes first, because it makes up for what deferWhileLoading() put off. The default
// plug-in is set only if no plug-in is chosen after that, so a choice that came from the project's
// blocks is kept.
void KestrelToolbar::onProjectLoaded()
{
    _pDevices->rebuildAfterLoad();
    if (!_pDevices->getDevicePlugin())
        _pDevices->setDevicePlugin(_pDevices->getDefaultDevicePlugin());
    // Comes last, since the device can be looked up only after the plug-in is settled. Without a
    // device there are no designers to reset.
    if (FilterElement* element = tryGetDeviceElement())
        resetCustomSensorDesigners(element);
}

// Same catching up as after a load, but the custom designers are not reset.
void KestrelToolbar::onProjectCreated()
{
    _pDevices->rebuildAfterLoad();
    if (!_pDevices->getDevicePlugin())
        _pDevices->setDevicePlugin(_pDevices->getDefaultDevicePlugin());
}

} // namespace Bench
