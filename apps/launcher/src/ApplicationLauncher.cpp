/*
 * Brings up the desktop application, runs its event loop and returns the exit code. The first
 * stage parses the arguments and creates the splash, settings, project, window and signal
 * handling; the second restores or builds the configuration, opens a document, shows the window
 * and enters the loop. Each stage has its own catch block, as only the second can count on a
 * window to be the error box's parent. The autosave files are cleaned only at the very end, so a
 * failure or an early return leaves them for the next start.
 */
#include "Bench/ApplicationLauncher.h"

#include "CallerFolder.h"
#include "LaunchFailure.h"
#include "LauncherResources.h"
#include "SplashWindow.h"

#include "Bench/CommandLineParser.h"
#include "Bench/DialogPresenter.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/HelpEngine.h"
#include "Bench/MainWindow.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/PluginLocations.h"
#include "Bench/Project.h"
#include "Bench/ProjectTrust.h"
#include "Bench/QuitSignals.h"
#include "Bench/Settings.h"
#include "Bench/UndoEngine.h"

#include "Util/Scripting/ScriptSession.h"

#include <Poco/Exception.h>

#include <QApplication>
#include <QDockWidget>
#include <QMessageBox>
#include <QToolBar>

#include <memory>

namespace Bench
{
namespace Launcher
{
namespace
{

const QStringList DefaultDocks{"FlowDock", "PropertyDock", "PoolDock", "HelpDock", "HistoryDock"};

// Loads one plug-in element; a Poco or standard failure joins errors, any
// other failure leaves.
void loadCollecting(PluginElement* plugin, QStringList& errors)
{
    try
    {
        plugin->load();
    }
    catch (const Poco::Exception& e)
    {
        // For a Poco exception what() gives only the kind of failure; displayText adds its
        // message.
        errors.append(QString::fromStdString(e.displayText()));
    }
    catch (const std::exception& e)
    {
        errors.append(QString::fromUtf8(e.what()));
    }
}

// Every plug-in found beside the application, the default docks shown and
// every other dock hidden.
void buildDefaultConfiguration(MainWindow& window, Project& project)
{
    ElementHelpers::synchronizePlugins(project, {HelpEngine::getApplicationDirectory()});
    QStringList errors;
    for (FilterPluginElement* plugin : project.getFilterPlugins())
        loadCollecting(plugin, errors);
    // These docks load first, in the order of the list, and a name without a plug-in is passed
    // over. The next loop goes through all panel plug-ins, so it calls load on these again.
    for (const QString& name : DefaultDocks)
        if (PanelPluginElement* plugin =
                project.findPanelPlugin(name, Weft::Core::ComponentVersion()))
            loadCollecting(plugin, errors);
    for (PanelPluginElement* plugin : project.getPanelPlugins())
        loadCollecting(plugin, errors);

    // Hiding comes after loading, so that docks created by then are covered as well.
    for (QDockWidget* dock : window.findChildren<QDockWidget*>())
        if (!DefaultDocks.contains(dock->objectName(), Qt::CaseSensitive))
            dock->hide();
    if (QToolBar* layers = window.findChild<QToolBar*>("LayerToolbar"))
        layers->hide();

    // A failed load does not stop the start: its text was collected, and one box lists them all in
    // its details.
    if (errors.isEmpty())
        return;
    QMessageBox box(QMessageBox::Warning, "Plugin loading error",
                    "Some errors occurred while loading plugins...", QMessageBox::Ok);
    box.setDetailedText(errors.join("\n"));
    DialogPresenter::current().exec(box);
}

void createNewProject(MainWindow& window)
{
    // Needs its name: a temporary would be gone before the call below, while this one lasts until
    // the project is created.
    UndoEngine::ScopedLocker locker;
    window.createNewProject(true);
}

} // namespace

void setApplicationIdentity()
{
    setProcessIdentity("Quillbench", ":/Bench/MainIcon");
}

int runApplication(const QStringList& arguments)
{
    initLauncherResources();
    const CallerFolder caller;
    CommandLineParser parser;
    // Declared outside the try blocks so that both stages share them. They are destroyed in
    // reverse order: the signals first, then the window, then the project the window was given.
    std::unique_ptr<SplashWindow> splash;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<Project> project;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<QuitSignals> quitSignals;
    bool keepAutosaves = false;
    bool noSplash = false;
    try
    {
        // "--trust file.flow" and "file.flow --trust" both open the file.
        parser.setFlags({"trust"});
        parser.parse(arguments);
        noSplash = parser.hasOption("nosplash");
        splash = std::make_unique<SplashWindow>(":/Bench/SplashScreen", splashVersionText());
        if (!noSplash)
            splash->show();
        settings = std::make_unique<Settings>();
        project = std::make_unique<Project>();
        window = std::make_unique<MainWindow>(project.get(), nullptr);
        // Ctrl+C or kill from a terminal: no one may be there to answer the
        // save question, so unsaved changes go to the autosave.
        quitSignals = std::make_unique<QuitSignals>();
        // The call stands left of the ||, so a second signal still reaches the window when
        // keepAutosaves is already true. Once true it stays true, whatever a later call returns.
        QObject::connect(quitSignals.get(), &QuitSignals::received, window.get(),
                         [&] { keepAutosaves = window->quitKeepingChanges() || keepAutosaves; });
    }
    catch (...)
    {
        showFatalError(nullptr, std::current_exception());
        return 1;
    }

    try
    {
        const bool ignoreAutosave = parser.hasOption("ignore-autosave");
        // Set before the configuration is restored or built, since plug-ins are looked for and
        // loaded there.
        settings->set_plugins_forcedLocations(caller.absolute(parser.getValues("plugin-dir")));
        const bool noPlugin = parser.hasOption("noplugin");
        // With --noconfig the || skips restoreConfig, so --noplugin then has no effect. Without
        // it, a false return leads to the default configuration.
        if (parser.hasOption("noconfig") || !window->restoreConfig(noPlugin))
            buildDefaultConfiguration(*window, *project);

        if (parser.hasOption("trust"))
            ProjectTrust::setTrustEverything(true);
        // A signal that a start-up question's loop took ended only that
        // loop: the start goes no further, and the autosave it offered stays
        // for the next start.
        bool opened = !ignoreAutosave && window->tryOpenAutosaveFile();
        if (quitSignals->getReceived())
            return 0;
        // A restored autosave wins over the file named on the command line, which is then not
        // opened.
        const QString path = caller.absolute(parser.getValue(QString(), QString()));
        if (!opened && !path.isEmpty())
        {
            window->openFile(path);
            opened = true;
        }
        if (!opened)
            createNewProject(*window);

        if (!noSplash)
            splash->waitMinimumTime();
        splash->close();
        window->show();
        // opened is still false only for a new project, so neither a restored autosave nor a named
        // file brings up the welcome screen.
        if (!opened && settings->get_other_showWelcomeScreen())
            window->showWelcomeScreen();

        if (parser.hasValue("lua"))
        {
            if (!mayRunCommandLineScript())
                return 1;
            // The session is local to this block and ends before the event loop starts.
            Util::Scripting::ScriptSession session("Command line script", nullptr);
            if (!session.eval(parser.getValue("lua").toStdString(), "lua"))
                return 1; // the autosave files stay
        }

        // Likewise for the questions after it.
        const int result = quitSignals->getReceived() ? 0 : QApplication::exec();
        if (!ignoreAutosave && !keepAutosaves)
            window->cleanAutosaveFiles();
        return result;
    }
    catch (...)
    {
        showFatalError(window->isVisible() ? window.get() : nullptr, std::current_exception());
        return 1;
    }
}

} // namespace Launcher
} // namespace Bench
