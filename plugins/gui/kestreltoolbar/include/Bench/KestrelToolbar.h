// The device tool bar: the desktop front of the firmware kit. It lays out
// and wires the device selection, the serial-port choice and the SDK choice,
// holds the build model of the adopted device block, and starts device
// information, firmware build, flash and debug; it also puts the "Device"
// menu into the main window. It follows the project through its element
// events. GUI thread only.
#pragma once

#include "Bench/DeviceSelection.h"
#include "Bench/ElementObserver.h"
#include "Bench/ElementObserverHandler.h"
#include "Bench/SdkMap.h"

#include <QFileSystemWatcher>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QToolBar>

#include <string>

class QAction;
class QMenu;

namespace Bench
{

class BuildConfiguration;
class BuildDebugger;
class BuildEnvironment;
class ChangeElementEvent;
class FilterElement;
class FilterManagerElement;
class FilterPluginElement;
class PluginElement;
class PropertyElement;
class SdkChoice;
class SerialPortChoice;

class KestrelToolbar : public QToolBar, public ElementObserver, private DeviceSelection::Listener
{
    Q_OBJECT

public:
    explicit KestrelToolbar(QWidget* parent = nullptr);
    ~KestrelToolbar() override;

    // The device check: finds, judges and adopts the device block; throws
    // the message that tells the user what to change.
    void checkDevice();
    // checkDevice, then the member it guarantees (never null).
    FilterElement* getDeviceElement();
    BuildEnvironment* getBuildEnvironment();
    BuildConfiguration* getBuildConfiguration();
    // getDeviceElement, or null on any exception; shows nothing.
    FilterElement* tryGetDeviceElement();

    FilterPluginElement* getDevicePlugin() const;
    const QList<FilterPluginElement*>& getDevicePlugins() const;
    const std::string& getKestrelHome() const;
    const QString& getSerialPort() const;
    const SdkMap& getSdkRegistry() const;
    // The generated sources followed for outside edits.
    QStringList getWatchedFiles() const { return _watcher.files(); }

    std::string getDefaultSdkName(const PluginElement* plugin, std::string* path = nullptr) const;
    std::string getDefaultSdkPath(const PluginElement* plugin) const;

public slots:
    void showAutoFlash();
    void showFlash(bool bAutoStart);
    void showBuild();
    void showBuildConfig();
    void onFileGenerated(QString file, bool editable);
    void onFileChanged(QString path);
    void onProjectLoaded();
    void onProjectCreated();
    void on_DeviceType_triggered(QAction* pAction);
    void on_SerialPort_triggered(QAction* pAction);
    void on_SdkSelector_triggered(QAction* pAction);
    void on_InfoAction_triggered();
    void on_BuildAction_triggered();
    void on_FlashAction_triggered();
    void on_DebugAction_triggered();
    void on_SettingsAction_triggered();
    void on_SdkManagerAction_triggered();

protected:
    void elementEvent(const ElementEvent& event) override;

private:
    void createControls();
    void onElementEvent(const ElementEvent& event);
    void onChangeEvent(const ChangeElementEvent& event);
    void onFlowStarted(FilterManagerElement* flow, const PropertyElement& started);

    void devicePluginChanged(FilterPluginElement* plugin) override;
    void deviceBlockAdopted(FilterElement* block) override;
    void deviceBlockChecked(FilterElement* block) override;
    void deviceBlockReset() override;
    void deviceMigrated(FilterElement* block, bool otherChip) override;

    // Publishes the device block's SDK and builds the build environment and
    // configuration for it.
    void updateSdkEnvironment();

    void attachBuildSymbol();
    void detachBuildSymbol();
    void resetCustomSensorDesigners(FilterElement* element);

    void unwatchFiles();
    // The firmware tools run on what a project names: a restricted project
    // asks the trust question first ("Trust and run" trusts it as the trust
    // bar does). True when the project is trusted.
    bool confirmTrust();

    ElementObserverHandler _handler;
    BuildEnvironment* _pBuildEnvironment = nullptr;     // owned
    BuildConfiguration* _pBuildConfiguration = nullptr; // owned; the scripts' "build"
    BuildDebugger* _pDebugger = nullptr;                // owned
    SdkChoice* _pSdk = nullptr;                         // a child
    SerialPortChoice* _pSerialPorts = nullptr;          // a child
    DeviceSelection* _pDevices = nullptr;               // a child
    QAction* _pSettingsAction = nullptr;
    QAction* _pBuildAction = nullptr;
    QAction* _pFlashAction = nullptr;
    QAction* _pDebugAction = nullptr;
    QAction* _pInfoAction = nullptr;
    QAction* _pSdkManagerAction = nullptr;
    QPointer<QMenu> _deviceMenu; // null once the menu bar deleted it
    QFileSystemWatcher _watcher;
};

} // namespace Bench
