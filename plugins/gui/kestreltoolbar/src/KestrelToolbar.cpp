// The tool bar's construction: its controls laid out and handed to the
// device selection, the serial-port choice and the SDK choice, the "Device"
// menu, and the slots that forward to them.
#include "Bench/KestrelToolbar.h"

#include "Bench/BuildConfiguration.h"
#include "Bench/BuildDebugger.h"
#include "Bench/BuildEnvironment.h"
#include "Bench/DialogPresenter.h"
#include "Bench/MainWindow.h"
#include "Bench/Project.h"
#include "Bench/SdkChoice.h"
#include "Bench/SerialPortChoice.h"
#include "Bench/SettingsDialog.h"

#include "Weft/Core/Weft.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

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
    _pSdk->publishDefaultSdk(nullptr);
    _pDevices->rebuildDeviceTypeMenu();
    _pDevices->setDevicePlugin(_pDevices->getDefaultDevicePlugin());
    _pSerialPorts->refresh(_pDevices->getDeviceBlock());
    _pSdk->refreshMenu(_pDevices->getDeviceBlock());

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
    auto* deviceTypeMenu = new QMenu(this);
    QToolButton* deviceTypeButton =
        addSelector(this, nullptr, "DeviceType", tr("No device"), ":/KestrelToolbar/Chip",
                    tr("Switch device type..."));
    auto* serialPortMenu = new QMenu(this);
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

    _pSdk = new SdkChoice(sdkButton, sdkMenu, sdkButtonAction, sdkSeparator, this);
    _pSerialPorts = new SerialPortChoice(serialPortButton, serialPortMenu, this);
    _pDevices = new DeviceSelection(deviceTypeButton, deviceTypeMenu, *_pSdk, *this, this);
}

KestrelToolbar::~KestrelToolbar()
{
    delete _deviceMenu.data();
    try
    {
        _pDevices->resetDeviceBlock();
    }
    catch (...)
    {
        // nothing to report to once the tool bar goes
    }
    delete _pDebugger;
    delete _pBuildConfiguration;
    delete _pBuildEnvironment;
}

const QString& KestrelToolbar::getSerialPort() const
{
    return _pSerialPorts->getSerialPort();
}

FilterPluginElement* KestrelToolbar::getDevicePlugin() const
{
    return _pDevices->getDevicePlugin();
}

const QList<FilterPluginElement*>& KestrelToolbar::getDevicePlugins() const
{
    return _pDevices->getDevicePlugins();
}

void KestrelToolbar::on_DeviceType_triggered(QAction* pAction)
{
    _pDevices->chooseDeviceType(pAction);
}

void KestrelToolbar::on_SerialPort_triggered(QAction* pAction)
{
    _pSerialPorts->choose(pAction, _pDevices->getDeviceBlock());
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
    _pSdk->select(pAction, _pDevices->getDeviceBlock());
}

void KestrelToolbar::on_SdkManagerAction_triggered()
{
    _pSdk->manage(_pDevices->getDeviceBlock());
}

} // namespace Bench
