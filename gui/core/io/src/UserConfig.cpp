/*
 * Carries window geometry, dock layout, plug-in lists and recent projects between the Settings
 * instance and a running main window. The reader does this in separate calls, readGlobal(),
 * readPlugins() and readDockState(), and the last two collect messages in _errors. The writer
 * stores everything in a single write(). Project, recent list and callbacks are optional, and a
 * missing one just skips its step.
 */
#include "Bench/UserConfig.h"

#include "Bench/PluginConfigReader.h"
#include "Bench/PluginConfigWriter.h"
#include "Bench/PluginLocations.h"
#include "Bench/Project.h"
#include "Bench/Settings.h"

#include "Util/System/ExceptionText.h"
#include "Weft/Core/Weft.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

#include <Poco/Exception.h>

namespace Bench
{

namespace
{

// The screen holding the largest part of the window, as QDesktopWidget counts it.
bool liesOnAScreen(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    for (const QScreen* screen : QGuiApplication::screens())
    {
        // Rectangles that do not meet intersect in an empty one with area 0. A single shared pixel
        // is enough to count.
        const QRect shared = screen->geometry().intersected(frame);
        if (shared.width() * shared.height() > 0)
            return true;
    }
    return false;
}

} // namespace

UserConfigReader::UserConfigReader(const UserConfigWindow& window)
    : _window(window), _pluginReader(std::make_unique<PluginConfigReader>(window.project))
{
}

// Takes a non-const source because the plug-in reader is moved, not copied. The source is left
// without one, and its readPlugins() then returns false.
UserConfigReader& UserConfigReader::operator=(UserConfigReader& other)
{
    _window = other._window;
    _errors = other._errors;
    if (this != &other)
        _pluginReader = std::move(other._pluginReader);
    _pluginAllowed = other._pluginAllowed;
    return *this;
}

UserConfigReader::~UserConfigReader() = default;

void UserConfigReader::readGlobal()
{
    restoreGeometry();
    if (_window.applySettings)
        _window.applySettings();
    synchronizePlugins();

    if (_window.recentProjects)
    {
        // Paths that no longer exist are left out. The rest are appended to whatever the list
        // already holds, so reading twice would double them.
        for (const QString& path : Settings::instance().get_projets_mru())
            if (!path.isEmpty() && QFileInfo::exists(path))
                _window.recentProjects->append(path);
    }
    // Comes last, so that the welcome screen is refreshed after the recent list has been filled.
    if (_window.refreshWelcomeScreen)
        _window.refreshWelcomeScreen();
}

// Needs a frame, which is used unchecked here, whereas the writer returns without one.
void UserConfigReader::restoreGeometry()
{
    QMainWindow* frame = _window.frame;
    const Settings& settings = Settings::instance();
    const QRect rect = settings.get_windows_geometryRect();
    // A default QRect has its right edge at -1 and its left at 0, so it fails this test and the
    // frame keeps the geometry it has.
    if (rect.left() <= rect.right() && rect.top() <= rect.bottom())
        frame->setGeometry(rect);
    // Tested after the saved geometry is set, since that may lie on a screen that is no longer
    // attached.
    if (!liesOnAScreen(*frame))
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QRect available = screen ? screen->availableGeometry() : QRect();
        frame->move((available.width() - frame->width()) / 2,
                    (available.height() - frame->height()) / 2);
    }
    // Last: a geometry set afterwards would take a maximized state back.
    // A window is never restored minimized.
    frame->setWindowState(settings.get_windows_geometryState() & ~Qt::WindowMinimized);
}

void UserConfigReader::synchronizePlugins()
{
    if (!_window.project)
        return;
    // Reading goes on without the plug-ins found; the failure is only logged.
    try
    {
        Project& project = *_window.project;
        QStringList directories = ElementHelpers::pluginLocations(
            project, {QCoreApplication::applicationDirPath(), project.getDirPath()});
        directories += Settings::instance().get_plugins_locations();
        ElementHelpers::synchronizePlugins(project, directories);
    }
    catch (...)
    {
        Weft::Core::Weft::logger().warning(
            "Plugin synchronization failed while reading the configuration: " +
            Util::System::describeException(std::current_exception()));
    }
}

// Returns true once at least one plug-in was added, so true can come together with new entries in
// _errors. Blocks are added before panels, and a failure does not stop the rest.
bool UserConfigReader::readPlugins()
{
    if (!_pluginAllowed || !_pluginReader)
        return false;
    bool loaded = false;
    const Settings& settings = Settings::instance();
    const auto addAll = [&](const Settings::PluginList& plugins, bool isPanel)
    {
        for (const auto& plugin : plugins)
        {
            const QString error = _pluginReader->add(plugin.first, plugin.second, isPanel);
            if (error.isEmpty())
                loaded = true;
            else
                _errors << error;
        }
    };
    addAll(settings.get_plugins_filter(), false);
    addAll(settings.get_plugins_panel(), true);
    return loaded;
}

bool UserConfigReader::readDockState()
{
    const QByteArray state = Settings::instance().get_windows_dockState();
    // Having no saved state is not an error: the result is false, but no message is added.
    if (state.isEmpty())
        return false;
    // The version 0 must equal the one given to saveState() in write(), or Qt refuses the state.
    if (_window.frame->restoreState(state, 0))
        return true;
    _errors << "In 'state' node: the 'value' attribute is invalid.";
    return false;
}

void UserConfigWriter::write()
{
    QMainWindow* frame = _window.frame;
    if (!frame)
        return;
    Settings& settings = Settings::instance();
    settings.set_windows_geometryState(frame->windowState());
    // For a maximized window this is the rectangle it returns to, not the one it fills. The
    // maximized state is stored separately, and restoreGeometry() puts both back.
    settings.set_windows_geometryRect(frame->normalGeometry());
    // Without a project the stored plug-in lists stay as they were, rather than being emptied.
    if (_window.project)
    {
        PluginConfigWriter::Pairs guiPlugins;
        PluginConfigWriter::Pairs blockPlugins;
        PluginConfigWriter lister(_window.project);
        lister.setSaveOnlyRequired(false);
        lister.list(*_window.project, guiPlugins, blockPlugins);
        settings.set_plugins_panel(guiPlugins);
        settings.set_plugins_filter(blockPlugins);
    }
    if (_window.recentProjects)
        settings.set_projets_mru(*_window.recentProjects);
    settings.set_windows_dockState(frame->saveState(0));
}

} // namespace Bench
