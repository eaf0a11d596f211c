// The tool bar's device selection: the project's device plug-ins in the
// device-type menu, the current one (the only one kept loaded), the device
// check that finds, judges and adopts the device block, and the switch to
// another plug-in that migrates the project's blocks. What hangs on the
// device block is its listener's. GUI thread only.
#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

class QAction;
class QMenu;
class QToolButton;
class QWidget;

namespace Bench
{

class FilterElement;
class FilterPluginElement;
class SdkChoice;

class DeviceSelection : public QObject
{
    Q_OBJECT

public:
    // Told of each change as it happens, on the GUI thread.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        // The current device plug-in changed; null for none.
        virtual void devicePluginChanged(FilterPluginElement* plugin) = 0;
        // The block was adopted; a throw undoes the adoption and reaches the caller.
        virtual void deviceBlockAdopted(FilterElement* block) = 0;
        // The device check found the block adopted before.
        virtual void deviceBlockChecked(FilterElement* block) = 0;
        // The adopted block was given up.
        virtual void deviceBlockReset() = 0;
        // A switch moved the project's blocks; block is the adopted device block.
        virtual void deviceMigrated(FilterElement* block, bool otherChip) = 0;
    };

    // The button and menu belong to the tool bar; owner parents the boxes shown.
    DeviceSelection(QToolButton* button, QMenu* menu, SdkChoice& sdk, Listener& listener,
                    QWidget* owner);

    FilterPluginElement* getDevicePlugin() const { return _pDevicePlugin; }
    const QList<FilterPluginElement*>& getDevicePlugins() const { return _devicePlugins; }
    // The adopted device block; null until a check adopts one.
    FilterElement* getDeviceBlock() const { return _pDeviceBlock; }
    // While a switch moves blocks: their events are the switch's own.
    bool isMigrating() const { return _bMigrating; }

    // Finds, judges and adopts the device block; throws the message that
    // tells the user what to change.
    void checkDevice();
    // The adopted block after a check, or null on any exception; shows nothing.
    FilterElement* tryGetDeviceBlock();

    // The required plug-in, else the KX5170, else the first.
    FilterPluginElement* getDefaultDevicePlugin() const;
    // Keeps only the plug-in loaded and publishes its default SDK.
    void setDevicePlugin(FilterPluginElement* plugin);
    // The project's device plug-ins again, each with its default SDK.
    void rebuildDeviceTypeMenu();
    // While a project loads, its blocks come one by one: the menu waits for
    // the load's end. blockPlugin is the plug-in of a block created or moved
    // meanwhile (null for a plug-in element); the last one that the menu
    // lists then becomes current, as it would have at once.
    void deferRebuild(FilterPluginElement* blockPlugin);
    bool isRebuildDeferred() const { return _bRebuildDeferred; }
    // The menu rebuilt once the load has ended, and the plug-in noted last
    // made current when the menu lists it.
    void rebuildAfterLoad();
    // A plug-in element that goes away is no longer noted.
    void forget(const FilterPluginElement* plugin);
    void updateDeviceTypeMenu();
    // The first enabled block of the current plug-in that is connected, else its first block.
    FilterElement* findDeviceBlock() const;
    void resetDeviceBlock();

    // An entry of the device-type menu: asks, then switches and migrates.
    void chooseDeviceType(QAction* entry);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void adoptDeviceBlock(FilterElement* element);
    void migrateDevicePlugin(FilterPluginElement* previous, FilterPluginElement* next,
                             QStringList& errors);

    QToolButton* _pButton;
    QMenu* _pMenu;
    SdkChoice& _sdk;
    Listener& _listener;
    QWidget* _pOwner;
    QList<FilterPluginElement*> _devicePlugins;
    FilterPluginElement* _pDevicePlugin = nullptr;
    FilterElement* _pDeviceBlock = nullptr;
    bool _bMigrating = false;
    bool _bRebuildDeferred = false;
    FilterPluginElement* _pNotedPlugin = nullptr;
};

} // namespace Bench
