// What a dock, tool-bar or script-engine plug-in makes inside its
// installPlugin: it puts dock widgets and tool bars into the main window and
// script engines into the project, owns all of them, and takes them out and
// deletes them when it uninstalls. GUI thread only.
#pragma once

#include "Bench/Export.h"

#include <QList>
#include <Qt>

class QDockWidget;
class QMainWindow;
class QToolBar;

namespace Util
{
namespace Scripting
{
class ScriptEngine;
}
} // namespace Util

namespace Bench
{

class BENCH_CORE_API PluginDockInstaller
{
public:
    PluginDockInstaller();
    PluginDockInstaller(const PluginDockInstaller&) = delete;
    PluginDockInstaller& operator=(const PluginDockInstaller&) = delete;
    // uninstall().
    virtual ~PluginDockInstaller();

    // Each takes what it is given on entry and deletes it when installing
    // fails, except a second install of one already installed, which raises
    // Poco::ExistsException and leaves it installed.
    void install(QDockWidget* dock, Qt::DockWidgetArea area);
    // Movable afterwards to the left and top areas only; never floating.
    void install(QToolBar* toolBar, Qt::ToolBarArea area);
    // Registered with the project under its language name.
    void install(Util::Scripting::ScriptEngine* engine);
    // Removes and deletes everything; a failing item does not stop the others.
    // Without a main window the docks and tool bars stay.
    void uninstall();

    // The application's main window; Poco::RuntimeException "Unexisting
    // MainWindow" when there is none.
    QMainWindow* getMainWindow() const;

private:
    QList<QDockWidget*> _docks;                           // owned, in order
    QList<QToolBar*> _toolBars;                           // owned, in order
    QList<Util::Scripting::ScriptEngine*> _scriptEngines; // owned, in order
};

} // namespace Bench
