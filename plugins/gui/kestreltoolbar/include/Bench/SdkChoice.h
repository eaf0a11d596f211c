// The tool bar's SDK choice: the kit root, each device plug-in's default
// SDK, the registry of the user's SDKs with its manager, the SDK the device
// block names (published as VLTN_CURRENT_SDK_PATH) and the selector's menu.
// GUI thread only.
#pragma once

#include "Bench/SdkMap.h"

#include <QObject>

#include <string>

class QAction;
class QMenu;
class QToolButton;
class QWidget;

namespace Bench
{

class FilterElement;
class PluginElement;

class SdkChoice : public QObject
{
    Q_OBJECT

public:
    // The selector's controls belong to the tool bar: its button, menu, the
    // button's place on the bar and the separator after it. owner parents
    // the boxes shown. Loads the registry and the kit root.
    SdkChoice(QToolButton* button, QMenu* menu, QAction* buttonAction, QAction* separator,
              QWidget* owner);

    const std::string& getKestrelHome() const { return _kestrelHome; }
    const SdkMap& getSdkRegistry() const { return _sdkRegistry; }

    std::string getDefaultSdkName(const PluginElement* plugin, std::string* path = nullptr) const;
    std::string getDefaultSdkPath(const PluginElement* plugin) const;
    // The plug-in's default SDK joins the registry, not to be saved.
    void registerDefaultSdk(const PluginElement* plugin);
    // Drops what registerDefaultSdk added.
    void dropPluginSdks();

    // The plug-in's default SDK as VLTN_DEFAULT_SDK_PATH and
    // VLTN_CURRENT_SDK_PATH; both empty without a plug-in.
    void publishDefaultSdk(const PluginElement* plugin);
    // The SDK folder the device block names (its plug-in's default SDK when
    // it names none), published as VLTN_CURRENT_SDK_PATH. Without a block
    // the default SDK is published and the result is empty.
    std::string publishCurrentSdk(FilterElement* deviceBlock, const PluginElement* plugin);

    void refreshMenu(FilterElement* deviceBlock);
    // An entry of the menu: writes its SDK name to the device block.
    void select(QAction* entry, FilterElement* deviceBlock);
    // The SDK manager; its accepted changes reach the registry and the settings.
    void manage(FilterElement* deviceBlock);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void initKestrelHome();
    // The folder of a "DeviceSdkName" text: a registered SDK's, or the text
    // when it names a folder of the kit; else empty (the default SDK).
    std::string chooseSdkFolder(const std::string& text);
    void showSelector(bool shown);

    QToolButton* _pButton;
    QMenu* _pMenu;
    QAction* _pButtonAction;
    QAction* _pSeparator;
    QWidget* _pOwner;
    std::string _kestrelHome;
    bool _showSdkMenu = false;
    std::string _refusedSdkText; // logged once
    SdkMap _sdkRegistry;
};

} // namespace Bench
