#include "Bench/KestrelToolbar.h"

#include "Bench/BuildConfiguration.h"
#include "Bench/BuildDebugger.h"
#include "Bench/BuildEnvironment.h"
#include "Bench/DialogPresenter.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/KestrelHelper.h"
#include "Bench/MainWindow.h"
#include "Bench/Project.h"
#include "Bench/SdkChoice.h"
#include "Bench/SerialPortChoice.h"
#include "Bench/SettingsDialog.h"
#include "Bench/ToolbarItemUserData.h"

#include "Hub/BlockDeviceBase.h"
#include "Weft/Core/Weft.h"

#include <Poco/Environment.h>

#include <QAction>
#include <QEvent>
#include <QFile>
#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QToolTip>

namespace Bench
{

namespace
{

QToolButton* addSelector(KestrelToolbar* bar, QMenu* menu, const char* name, const QString& text,
                         const char* icon, const QString& toolTip)
{
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    button->setText(text);
    button->setIcon(QIcon(icon));
    button->setToolTip(toolTip);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setMenu(menu);
    button->setEnabled(false);
    bar->addWidget(button);
    return button;
}

QAction* makeAction(KestrelToolbar* bar, const char* name, const QString& text, const char* icon,
                    const char* shortcut, bool enabled)
{
    auto* action = new QAction(bar);
    action->setObjectName(name);
    action->setText(text);
    if (icon)
        action->setIcon(QIcon(icon));
    if (shortcut)
        action->setShortcut(QKeySequence(shortcut));
    action->setEnabled(enabled);
    return action;
}

} // namespace

KestrelToolbar::KestrelToolbar(QWidget* parent)
    : QToolBar(tr("Device toolbar"), parent), _handler(*this, Project::instancePtr()),
      _pDebugger(new BuildDebugger)
{
    Weft::Core::Weft::logger().setLevel("trace");
    setObjectName("KestrelToolbar");
    createControls();
    setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);

    // Nothing of an earlier tool bar's device stays published.
    Poco::Environment::set("VLTN_DEFAULT_SDK_PATH", "");
    Poco::Environment::set("VLTN_CURRENT_SDK_PATH", "");
    rebuildDeviceTypeMenu();
    setDevicePlugin(getDefaultDevicePlugin());
    _pSerialPorts->refresh(_pDeviceBlock);
    _pSdk->refreshMenu(_pDeviceBlock);

    MainWindow& window = MainWindow::instance();
    QMenuBar* menuBar = window.getMainMenuBar();
    auto* deviceMenu = new QMenu(tr("Device"), menuBar);
    deviceMenu->addAction(_pInfoAction);
    deviceMenu->addSeparator();
    deviceMenu->addAction(_pFlashAction);
    deviceMenu->addSeparator();
    deviceMenu->addAction(_pBuildAction);
    deviceMenu->addAction(_pDebugAction);
    deviceMenu->addAction(_pSettingsAction);
    deviceMenu->addAction(_pSdkManagerAction);
    const QList<QAction*> menus = menuBar->actions();
    if (menus.isEmpty())
        menuBar->addMenu(deviceMenu);
    else
        menuBar->insertMenu(menus.last(), deviceMenu);
    _deviceMenu = deviceMenu;

    QFile css(":/KestrelToolbar/Css");
    if (css.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromLatin1(css.readAll()));

    connect(&_watcher, &QFileSystemWatcher::fileChanged, this, &KestrelToolbar::onFileChanged);
    connect(&window, &MainWindow::projectLoaded, this, &KestrelToolbar::onProjectLoaded);
    connect(&window, &MainWindow::projectCreated, this, &KestrelToolbar::onProjectCreated);
    QMetaObject::connectSlotsByName(this);

    try
    {
        checkDevice();
    }
    catch (...)
    {
        // No usable device block yet: the tool bar starts without one.
    }
}

void KestrelToolbar::createControls()
{
    _pDeviceTypeMenu = new QMenu(this);
    _pDeviceTypeMenu->installEventFilter(this);
    _pDeviceTypeButton = addSelector(this, nullptr, "DeviceType", tr("No device"),
                                     ":/KestrelToolbar/Chip", tr("Switch device type..."));
    auto* serialPortMenu = new QMenu(this);
    serialPortMenu->installEventFilter(this);
    QToolButton* serialPortButton =
        addSelector(this, serialPortMenu, "SerialPort", tr("None"), ":/KestrelToolbar/Connect",
                    tr("Switch serial port..."));
    addSeparator();
    auto* sdkMenu = new QMenu(this);
    QToolButton* sdkButton =
        addSelector(this, sdkMenu, "SdkSelector", tr("Default"), ":/KestrelToolbar/SDK",
                    tr("Select SDK for current device"));
    QAction* sdkButtonAction = actions().last();
    QAction* sdkSeparator = addSeparator();

    _pInfoAction = makeAction(this, "InfoAction", tr("Device information..."),
                              ":/KestrelToolbar/Info", "Ctrl+Shift+I", true);
    _pBuildAction = makeAction(this, "BuildAction", tr("Build firmware..."),
                               ":/KestrelToolbar/Build", "Ctrl+Shift+C", false);
    _pFlashAction = makeAction(this, "FlashAction", tr("Flash device..."), ":/KestrelToolbar/Flash",
                               "Ctrl+Shift+U", false);
    _pDebugAction = makeAction(this, "DebugAction", tr("Debug firmware..."),
                               ":/KestrelToolbar/Debug", "Ctrl+Shift+D", false);
    _pSettingsAction = makeAction(this, "SettingsAction", tr("Debug settings..."),
                                  ":/KestrelToolbar/Settings", nullptr, true);
    _pSdkManagerAction =
        makeAction(this, "SdkManagerAction", tr("SDK Manager..."), nullptr, nullptr, true);
    addAction(_pInfoAction);
    addAction(_pBuildAction);
    addAction(_pFlashAction);
    addAction(_pDebugAction);

    _pSerialPorts = new SerialPortChoice(serialPortButton, serialPortMenu, this);
    _pSdk = new SdkChoice(sdkButton, sdkMenu, sdkButtonAction, sdkSeparator, this);
}

KestrelToolbar::~KestrelToolbar()
{
    delete _deviceMenu.data();
    try
    {
        resetDeviceBlock();
    }
    catch (...)
    {
        // nothing to report to once the tool bar goes
    }
    delete _pDebugger;
    delete _pBuildConfiguration;
    delete _pBuildEnvironment;
}

FilterPluginElement* KestrelToolbar::getDefaultDevicePlugin() const
{
    for (FilterPluginElement* plugin : _devicePlugins)
        if (plugin->isRequired())
            return plugin;
    for (FilterPluginElement* plugin : _devicePlugins)
        if (plugin->getElementName() == "KX5170")
            return plugin;
    return _devicePlugins.isEmpty() ? nullptr : _devicePlugins.first();
}

void KestrelToolbar::setDevicePlugin(FilterPluginElement* plugin)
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
            const std::string sdk = _pSdk->getDefaultSdkPath(plugin);
            Poco::Environment::set("VLTN_DEFAULT_SDK_PATH", sdk);
            Poco::Environment::set("VLTN_CURRENT_SDK_PATH", sdk);
            _pDeviceTypeButton->setText(plugin->getElementName());
            _pDeviceTypeButton->setToolTip(
                tr("<html>Switch device type...<br/>Current version: <b>") +
                plugin->getVersionName() + "</b>");
            for (FilterPluginElement* other : _devicePlugins)
                if (other != plugin)
                    other->unload();
        }
        else
        {
            _pDevicePlugin = nullptr;
            _pDeviceTypeButton->setText(tr("No device"));
            _pDeviceTypeButton->setToolTip(tr("Switch device type..."));
            for (QAction* entry : _pDeviceTypeMenu->actions())
                entry->setFont(QFont());
            for (FilterPluginElement* other : _devicePlugins)
                other->unload();
            Poco::Environment::set("VLTN_DEFAULT_SDK_PATH", "");
            Poco::Environment::set("VLTN_CURRENT_SDK_PATH", "");
        }
        _pBuildAction->setEnabled(plugin != nullptr);
        _pFlashAction->setEnabled(plugin != nullptr);
        _pDebugAction->setEnabled(plugin != nullptr);
    }
    updateDeviceTypeMenu();
}

void KestrelToolbar::updateDeviceTypeMenu()
{
    for (QAction* entry : _pDeviceTypeMenu->actions())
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

FilterElement* KestrelToolbar::findDeviceBlock() const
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

void KestrelToolbar::resetDeviceBlock()
{
    if (!_pDeviceBlock)
        return;
    _pDeviceBlock = nullptr;
    detachBuildSymbol();
    updateSerialPortProperty();
    updateSdkEnvironment();
    delete _pBuildConfiguration;
    _pBuildConfiguration = nullptr;
    delete _pBuildEnvironment;
    _pBuildEnvironment = nullptr;
}

const QString& KestrelToolbar::getSerialPort() const
{
    return _pSerialPorts->getSerialPort();
}

void KestrelToolbar::on_SerialPort_triggered(QAction* pAction)
{
    _pSerialPorts->choose(pAction, _pDeviceBlock);
}

void KestrelToolbar::updateSerialPortProperty()
{
    _pSerialPorts->updateProperty(_pDeviceBlock);
}

void KestrelToolbar::onFileGenerated(QString file, bool editable)
{
    QFile generated(file);
    QFile::Permissions permissions = generated.permissions();
    if (editable)
        permissions |= QFile::WriteOwner | QFile::WriteUser;
    else
        permissions &=
            ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther);
    generated.setPermissions(permissions);
    _watcher.addPath(file);
}

void KestrelToolbar::unwatchFiles()
{
    const QStringList files = _watcher.files();
    if (!files.isEmpty())
        _watcher.removePaths(files);
}

void KestrelToolbar::on_SettingsAction_triggered()
{
    SettingsDialog dialog(_pDebugger, this);
    DialogPresenter::current().exec(dialog);
}

bool KestrelToolbar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip)
    {
        const QPoint at = static_cast<QHelpEvent*>(event)->globalPos();
        if (watched == _pDeviceTypeMenu && _pDeviceTypeMenu->activeAction())
        {
            if (FilterPluginElement* plugin = deviceTypeOf(_pDeviceTypeMenu->activeAction()))
            {
                QString text = QString("<html>Device: <b>%1</b><br/>Version: <b>%2</b>")
                                   .arg(plugin->getElementName(), plugin->getVersionName());
                if (!plugin->isFound())
                    text += tr("<br/><span style=\"color:#c00\">Cannot load this plugin because "
                               "it is not found.</span>");
                QToolTip::showText(at, text);
                return true;
            }
        }
    }
    return QToolBar::eventFilter(watched, event);
}

const std::string& KestrelToolbar::getKestrelHome() const
{
    return _pSdk->getKestrelHome();
}

const SdkMap& KestrelToolbar::getSdkRegistry() const
{
    return _pSdk->getSdkRegistry();
}

std::string KestrelToolbar::getDefaultSdkName(const PluginElement* plugin, std::string* path) const
{
    return _pSdk->getDefaultSdkName(plugin, path);
}

std::string KestrelToolbar::getDefaultSdkPath(const PluginElement* plugin) const
{
    return _pSdk->getDefaultSdkPath(plugin);
}

void KestrelToolbar::on_SdkSelector_triggered(QAction* pAction)
{
    _pSdk->select(pAction, _pDeviceBlock);
}

void KestrelToolbar::on_SdkManagerAction_triggered()
{
    _pSdk->manage(_pDeviceBlock);
}

} // namespace Bench
