// What the desktop application remembers between runs about its window and
// its plug-ins: window state and geometry, the dock and tool-bar layout, the
// loaded plug-ins and the recently opened projects, kept in Bench::Settings.
#pragma once

#include "Bench/Export.h"

#include <QStringList>

#include <functional>
#include <memory>

class QMainWindow;

namespace Bench
{

class PluginConfigReader;
class Project;

// The parts of the main window the configuration reads into and writes from.
struct UserConfigWindow
{
    QMainWindow* frame = nullptr;
    Project* project = nullptr;
    QStringList* recentProjects = nullptr;
    std::function<void()> applySettings;
    std::function<void()> refreshWelcomeScreen;
};

class BENCH_CORE_API UserConfigReader
{
public:
    explicit UserConfigReader(const UserConfigWindow& window);
    UserConfigReader(const UserConfigReader&) = delete;
    // The plug-in list reader passes from other to this reader.
    UserConfigReader& operator=(UserConfigReader& other);
    virtual ~UserConfigReader();

    // False makes readPlugins do nothing.
    void setPluginAllowed(bool allowed) { _pluginAllowed = allowed; }
    // Window state and geometry, the window's settings, plug-in
    // synchronisation and the recent projects whose files still exist.
    void readGlobal();
    // True when at least one remembered plug-in was loaded without error.
    bool readPlugins();
    // True when a stored layout was applied.
    bool readDockState();
    // What the three reads recorded, in order.
    QStringList getErrors() const { return _errors; }

private:
    void restoreGeometry();
    void synchronizePlugins();

    UserConfigWindow _window;
    QStringList _errors;
    std::unique_ptr<PluginConfigReader> _pluginReader;
    bool _pluginAllowed = true;
};

class BENCH_CORE_API UserConfigWriter
{
public:
    explicit UserConfigWriter(const UserConfigWindow& window) : _window(window) {}
    virtual ~UserConfigWriter() = default;

    // Nothing without a window; the settings' failures pass unchanged.
    void write();

private:
    UserConfigWindow _window;
};

} // namespace Bench
