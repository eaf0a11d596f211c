#include "Bench/PluginDockInstaller.h"

#include "Bench/Project.h"
#include "Bench/SelectionSynchronizer.h"
#include "Bench/SelectionableObject.h"

#include "Util/Scripting/ScriptEngine.h"

#include <Poco/Bugcheck.h>
#include <Poco/Exception.h>
#include <QApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QToolBar>

#include <memory>

namespace Bench
{

namespace
{

// The main window is the GUI core's one window of that class; it is found
// by its class name so that this layer does not depend on the window's code.
const char* const MainWindowClass = "Bench::MainWindow";

template <class T> void deleteQuietly(T* object)
{
    try
    {
        delete object;
    }
    catch (...)
    {
        // The next item is handled anyway.
    }
}

} // namespace

PluginDockInstaller::PluginDockInstaller() = default;

PluginDockInstaller::~PluginDockInstaller()
{
    uninstall();
}

QMainWindow* PluginDockInstaller::getMainWindow() const
{
    if (qApp)
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
        {
            if (widget->inherits(MainWindowClass))
                return static_cast<QMainWindow*>(widget);
        }
    }
    throw Poco::RuntimeException("Unexisting MainWindow");
}

void PluginDockInstaller::install(QDockWidget* dock, Qt::DockWidgetArea area)
{
    poco_check_ptr(dock);
    if (_docks.contains(dock))
        throw Poco::ExistsException("Dock already installed");
    std::unique_ptr<QDockWidget> owned(dock);
    QMainWindow* window = getMainWindow();
    dock->setParent(window);
    window->addDockWidget(area, dock);
    if (auto* selectionable = dynamic_cast<SelectionableObject*>(dock))
    {
        auto* windowSelection = dynamic_cast<SelectionableObject*>(window);
        if (windowSelection && windowSelection->getCurrentSelection())
            windowSelection->getCurrentSelection()->attach(selectionable);
    }
    _docks.append(owned.release());
}

void PluginDockInstaller::install(QToolBar* toolBar, Qt::ToolBarArea area)
{
    poco_check_ptr(toolBar);
    if (_toolBars.contains(toolBar))
        throw Poco::ExistsException("Toolbar already installed");
    std::unique_ptr<QToolBar> owned(toolBar);
    QMainWindow* window = getMainWindow();
    toolBar->setAllowedAreas(Qt::LeftToolBarArea | Qt::TopToolBarArea);
    toolBar->setFloatable(false);
    window->addToolBar(area, toolBar);
    _toolBars.append(owned.release());
}

void PluginDockInstaller::install(Util::Scripting::ScriptEngine* engine)
{
    poco_check_ptr(engine);
    std::unique_ptr<Util::Scripting::ScriptEngine> owned(engine);
    Project::instance().registerScriptEngine(engine);
    _scriptEngines.append(owned.release());
}

void PluginDockInstaller::uninstall()
{
    QMainWindow* window = nullptr;
    try
    {
        window = getMainWindow();
    }
    catch (const Poco::Exception&)
    {
        // Without a main window the docks and tool bars stay.
    }
    if (window)
    {
        for (QDockWidget* dock : _docks)
        {
            window->removeDockWidget(dock);
            deleteQuietly(dock);
        }
        _docks.clear();
        for (QToolBar* toolBar : _toolBars)
        {
            window->removeToolBar(toolBar);
            deleteQuietly(toolBar);
        }
        _toolBars.clear();
    }
    Project* project = Project::instancePtr();
    for (Util::Scripting::ScriptEngine* engine : _scriptEngines)
    {
        try
        {
            // Only while the project holds this engine under its name.
            if (project && project->tryGetScriptEngine(engine->languageName()) == engine)
                project->unregisterScriptEngine(engine->languageName());
        }
        catch (...)
        {
            // The engine goes anyway.
        }
        deleteQuietly(engine);
    }
    _scriptEngines.clear();
}

} // namespace Bench
