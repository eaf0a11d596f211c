// The device-type menu of the tool bar: the project's device plug-ins, each
// with its default SDK registered, and the switch between them.
#include "Bench/KestrelToolbar.h"

#include "Bench/FilterPluginElement.h"
#include "Bench/KestrelHelper.h"
#include "Bench/Project.h"
#include "Bench/SdkChoice.h"
#include "Bench/ToolbarItemUserData.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include <algorithm>

namespace Bench
{

// Builds the list of device plug-ins first and the menu from it, so the entries appear in the
// sorted order. Both are emptied beforehand, which makes repeated calls give the same result for
// the same project.
void KestrelToolbar::rebuildDeviceTypeMenu()
{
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
    _pDeviceTypeMenu->clear();
    // Has to come before the loop: run after it, this would also drop the SDKs registered there.
    _pSdk->dropPluginSdks();
    for (FilterPluginElement* plugin : _devicePlugins)
    {
        QString text = plugin->getElementName();
        // Counts the plug-in itself too, so more than 1 means a shared name. Two plug-ins "Hub"
        // become "Hub (1.0)" and "Hub (2.0)", while a single one stays "Hub".
        const auto sameName = std::count_if(_devicePlugins.begin(), _devicePlugins.end(),
                                            [&text](const FilterPluginElement* other)
                                            { return other->getElementName() == text; });
        if (sameName > 1)
            text += " (" + plugin->getVersionName() + ")";
        QAction* entry = _pDeviceTypeMenu->addAction(QIcon(":/Bench/Plugin"), text);
        setDeviceTypeData(entry, plugin);
        entry->setEnabled(true);
        _pSdk->registerDefaultSdk(plugin);
    }
    // With no entry or one there is nothing to switch, so the button loses its menu and is
    // disabled; from two entries on it gets both.
    const bool choice = _pDeviceTypeMenu->actions().size() > 1;
    _pDeviceTypeButton->setMenu(choice ? _pDeviceTypeMenu : nullptr);
    _pDeviceTypeButton->setEnabled(choice);
    updateDeviceTypeMenu();
}

} // namespace Bench
