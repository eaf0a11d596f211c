#include "Bench/DeviceSelection.h"

#include "Bench/DeviceMigration.h"
#include "Bench/DialogPresenter.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/Helpers.h"
#include "Bench/KestrelHelper.h"
#include "Bench/MainWindow.h"
#include "Bench/Project.h"
#include "Bench/ScopedModifier.h"
#include "Bench/SdkChoice.h"
#include "Bench/SensorBlockHelper.h"
#include "Bench/ToolbarItemUserData.h"
#include "Bench/UndoEngine.h"

#include "Hub/BlockDeviceBase.h"
#include "Util/System/ExceptionText.h"

#include <Poco/Exception.h>

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>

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

DeviceSelection::DeviceSelection(QToolButton* button, QMenu* menu, SdkChoice& sdk,
                                 Listener& listener, QWidget* owner)
    : QObject(owner), _pButton(button), _pMenu(menu), _sdk(sdk), _listener(listener), _pOwner(owner)
{
    _pMenu->installEventFilter(this);
}

void DeviceSelection::checkDevice()
{
    if (_pDeviceBlock)
    {
        _listener.deviceBlockChecked(_pDeviceBlock);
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

void DeviceSelection::adoptDeviceBlock(FilterElement* element)
{
    setDevicePlugin(static_cast<FilterPluginElement*>(element->getFactory()->getPlugin()));
    _pDeviceBlock = element;
    try
    {
        _listener.deviceBlockAdopted(element);
    }
    catch (...)
    {
        // Half adopted is not adopted: the next check tries again and reports.
        resetDeviceBlock();
        throw;
    }
}

FilterElement* DeviceSelection::tryGetDeviceBlock()
{
    try
    {
        checkDevice();
        return _pDeviceBlock;
    }
    catch (...)
    {
        return nullptr;
    }
}

void DeviceSelection::resetDeviceBlock()
{
    if (!_pDeviceBlock)
        return;
    _pDeviceBlock = nullptr;
    _listener.deviceBlockReset();
}

FilterPluginElement* DeviceSelection::getDefaultDevicePlugin() const
{
    for (FilterPluginElement* plugin : _devicePlugins)
        if (plugin->isRequired())
            return plugin;
    for (FilterPluginElement* plugin : _devicePlugins)
        if (plugin->getElementName() == "KX5170")
            return plugin;
    return _devicePlugins.isEmpty() ? nullptr : _devicePlugins.first();
}

void DeviceSelection::setDevicePlugin(FilterPluginElement* plugin)
{
    if (plugin != _pDevicePlugin)
    {
        resetDeviceBlock();
        if (plugin)
        {
            try
            {
                plugin->load();
            }
            catch (...)
            {
                // Still current: the device check reports what is missing.
            }
            _pDevicePlugin = plugin;
            _sdk.publishDefaultSdk(plugin);
            _pButton->setText(plugin->getElementName());
            _pButton->setToolTip(tr("<html>Switch device type...<br/>Current version: <b>") +
                                 plugin->getVersionName() + "</b>");
            for (FilterPluginElement* other : _devicePlugins)
                if (other != plugin)
                    other->unload();
        }
        else
        {
            _pDevicePlugin = nullptr;
            _pButton->setText(tr("No device"));
            _pButton->setToolTip(tr("Switch device type..."));
            for (QAction* entry : _pMenu->actions())
                entry->setFont(QFont());
            for (FilterPluginElement* other : _devicePlugins)
                other->unload();
            _sdk.publishDefaultSdk(nullptr);
        }
        _listener.devicePluginChanged(plugin);
    }
    updateDeviceTypeMenu();
}

void DeviceSelection::deferRebuild(FilterPluginElement* blockPlugin)
{
    _bRebuildDeferred = true;
    if (blockPlugin && KestrelHelper::isDevicePlugin(blockPlugin))
        _pNotedPlugin = blockPlugin;
}

void DeviceSelection::rebuildAfterLoad()
{
    FilterPluginElement* noted = _pNotedPlugin;
    _pNotedPlugin = nullptr;
    rebuildDeviceTypeMenu();
    if (noted && _devicePlugins.contains(noted))
        setDevicePlugin(noted);
}

void DeviceSelection::forget(const FilterPluginElement* plugin)
{
    if (plugin == _pNotedPlugin)
        _pNotedPlugin = nullptr;
}

void DeviceSelection::rebuildDeviceTypeMenu()
{
    _bRebuildDeferred = false;
    _devicePlugins.clear();
    for (FilterPluginElement* plugin : Project::instance().getFilterPlugins())
        if (KestrelHelper::isDevicePlugin(plugin))
            _devicePlugins.append(plugin);
    // By name, then by version; plug-ins equal in both keep the project's order.
    std::stable_sort(_devicePlugins.begin(), _devicePlugins.end(),
                     [](const FilterPluginElement* a, const FilterPluginElement* b)
                     {
                         if (a->getElementName() != b->getElementName())
                             return a->getElementName() < b->getElementName();
                         return a->getVersion() < b->getVersion();
                     });
    _pMenu->clear();
    _sdk.dropPluginSdks();
    for (FilterPluginElement* plugin : _devicePlugins)
    {
        QString text = plugin->getElementName();
        const auto sameName = std::count_if(_devicePlugins.begin(), _devicePlugins.end(),
                                            [&text](const FilterPluginElement* other)
                                            { return other->getElementName() == text; });
        if (sameName > 1)
            text += " (" + plugin->getVersionName() + ")";
        QAction* entry = _pMenu->addAction(QIcon(":/Bench/Plugin"), text);
        setDeviceTypeData(entry, plugin);
        entry->setEnabled(true);
        _sdk.registerDefaultSdk(plugin);
    }
    const bool choice = _pMenu->actions().size() > 1;
    _pButton->setMenu(choice ? _pMenu : nullptr);
    _pButton->setEnabled(choice);
    updateDeviceTypeMenu();
}

void DeviceSelection::updateDeviceTypeMenu()
{
    for (QAction* entry : _pMenu->actions())
    {
        FilterPluginElement* plugin = deviceTypeOf(entry);
        if (!plugin)
            continue;
        QFont font;
        if (plugin == _pDevicePlugin)
            font.setWeight(QFont::Bold);
        entry->setFont(font);
        entry->setEnabled(plugin->isFound());
    }
}

FilterElement* DeviceSelection::findDeviceBlock() const
{
    if (!_pDevicePlugin || !_pDevicePlugin->isLoaded())
        return nullptr;
    const FilterFactoryElement* factory =
        _pDevicePlugin->getFactory(_pDevicePlugin->getElementName());
    QList<FilterElement*> blocks;
    for (PinManagerElement* instance : factory->getInstances())
        blocks.append(static_cast<FilterElement*>(instance));
    for (FilterElement* block : blocks)
    {
        if (!block->isEnabled())
            continue;
        const auto* device =
            dynamic_cast<const Hub::BlockDeviceBase*>(KestrelHelper::asDeviceBlock(block));
        if (device && device->getConnectedProperty().get())
            return block;
    }
    return blocks.isEmpty() ? nullptr : blocks.first();
}

// With blocks of the old plug-in in use, the project becomes a new, unsaved
// one named after the new chip.
void DeviceSelection::chooseDeviceType(QAction* entry)
{
    FilterPluginElement* next = deviceTypeOf(entry);
    FilterPluginElement* previous = _pDevicePlugin;
    if (!next || next == previous)
        return;
    try
    {
        if (!previous || !previous->isRequired())
        {
            setDevicePlugin(next);
            return;
        }
        const QString question =
            tr("<html>%3 will update current flow to use <b>%1</b> device instead of <b>%2</b>. As "
               "a result, a different flow will be created...")
                .arg(next->getElementName(), previous->getElementName(),
                     QCoreApplication::applicationName());
        if (DialogPresenter::information(_pOwner, tr("Device update"), question,
                                         QMessageBox::Ok | QMessageBox::Cancel,
                                         QMessageBox::Ok) != QMessageBox::Ok)
            return;
        MainWindow& window = MainWindow::instance();
        if (!window.checkProjectClosing())
            return;
        // Before anything changes: a plug-in whose library cannot be loaded
        // leaves the project and the current type as they were. Its blocks
        // that cannot be enabled yet (fed by the old device block) do not
        // refuse the switch.
        try
        {
            next->load();
        }
        catch (...)
        {
            if (!next->isLoaded())
                throw;
        }
        setDevicePlugin(next);

        const QString title =
            tr("Migrating %1 to %2").arg(previous->getElementName(), next->getElementName());
        Project& project = Project::instance();
        const QString chip = next->getElementName().toLower();
        project.setFileName(window.get_opened() ? project.getFileName() + "-" + chip
                                                : "New project - " + chip);
        window.updateAsNewProject();
        window.markModified();

        UndoEngine::ScopedLocker undoLock;
        QStringList errors;
        migrateDevicePlugin(previous, next, errors);
        Helpers::showParserErrors(_pOwner, title, errors, false);
    }
    catch (...)
    {
        DialogPresenter::warning(
            _pOwner, tr("Switching to %1 device type").arg(next->getDisplayName()),
            tr("Cannot migrate the current device '%1' to '%2': %3")
                .arg(previous ? previous->getElementName() : QString(), next->getDisplayName(),
                     QString::fromUtf8(
                         Util::System::describeException(std::current_exception()).c_str())));
    }
}

void DeviceSelection::migrateDevicePlugin(FilterPluginElement* previous, FilterPluginElement* next,
                                          QStringList& errors)
{
    next->load();
    ScopedModifier<sizeof(bool)> migrating(_bMigrating);
    DeviceMigration(previous, next).moveBlocks(errors);
    if (FilterElement* element = tryGetDeviceBlock())
        _listener.deviceMigrated(element, next->getElementName() != previous->getElementName());
    updateDeviceTypeMenu();
}

bool DeviceSelection::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip && watched == _pMenu && _pMenu->activeAction())
    {
        if (FilterPluginElement* plugin = deviceTypeOf(_pMenu->activeAction()))
        {
            QString text = QString("<html>Device: <b>%1</b><br/>Version: <b>%2</b>")
                               .arg(plugin->getElementName(), plugin->getVersionName());
            if (!plugin->isFound())
                text += tr("<br/><span style=\"color:#c00\">Cannot load this plugin because "
                           "it is not found.</span>");
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Bench
