// The shell of the dock plug-ins, one row per plug-in: the file, its
// manifest, and the dock it installs into the main window when the project's
// GUI plug-in element loads it, as the application does.
#include "Bench/HelpEngine.h"
#include "Bench/MainWindow.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/SelectionSynchronizer.h"
#include "Bench/Testing/AnsweringPresenter.h"
#include "Bench/Testing/TestProject.h"
#include "QuillbenchVersion.h"

#include "Weft/Core/ComponentVersion.h"

#include <Poco/Exception.h>
#include <Poco/SharedLibrary.h>
#include <QApplication>
#include <QCoreApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QToolBar>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Bench
{
namespace
{

// Checks the built dock and tool-bar plug-ins against a table of expected values, each test
// running once per row. One test opens the library itself and calls its exported functions; the
// other two go through a project's plug-in element, with and without a main window. Widgets are
// found by object name and judged through Qt's meta-object, so no plug-in header is needed. A
// MainWindow has to exist before load() for the install to succeed, and a test that makes one
// unloads the element while that window is still alive.
struct DockPlugin
{
    const char* name;
    const char* file;
    const char* manifest;
    const char* widgetClass;
    const char* objectName;
    int area; // a Qt::DockWidgetArea, or a Qt::ToolBarArea for a tool bar
    bool followsSelection;
    bool toolBar = false;
};

// GoogleTest prints a row with this in its messages. It has to stand in the namespace of
// DockPlugin to be found by argument-dependent lookup; without it the row would show as raw bytes.
std::ostream& operator<<(std::ostream& out, const DockPlugin& plugin)
{
    return out << plugin.name;
}

// The manifest is compared as a whole, so line order and the final newline count. Plug-in and
// bench version are equal in each row, which is also what the shell's manifest() writes for a
// description whose version is null. The last field is left out for docks and defaults to false;
// only AlignToolbar sets it.
const DockPlugin dockPlugins[] = {
    {"HelpDock", "BenchPluginHelpDock-" QB_BENCH_VERSION ".so",
     "manifest.version: 1.0\nplugin.name: HelpDock\nplugin.version: " QB_BENCH_VERSION "\n"
     "bench.version: " QB_BENCH_VERSION "\nweft.version: " QB_WEFT_VERSION "\n",
     "Bench::HelpDock", "HelpDock", Qt::LeftDockWidgetArea, true},
    {"LoggerDock", "BenchPluginLoggerDock-" QB_BENCH_VERSION ".so",
     "manifest.version: 1.0\nplugin.name: LoggerDock\nplugin.version: " QB_BENCH_VERSION "\n"
     "bench.version: " QB_BENCH_VERSION "\nweft.version: " QB_WEFT_VERSION "\n",
     "Bench::LoggerDock", "LoggerDock", Qt::BottomDockWidgetArea, false},
    {"FlowDock", "BenchPluginFlowDock-" QB_BENCH_VERSION ".so",
     "manifest.version: 1.0\nplugin.name: FlowDock\nplugin.version: " QB_BENCH_VERSION "\n"
     "bench.version: " QB_BENCH_VERSION "\nweft.version: " QB_WEFT_VERSION "\n",
     "Bench::FlowDock", "FlowDock", Qt::RightDockWidgetArea, true},
    {"PoolDock", "BenchPluginPoolDock-" QB_BENCH_VERSION ".so",
     "manifest.version: 1.0\nplugin.name: PoolDock\nplugin.version: " QB_BENCH_VERSION "\n"
     "bench.version: " QB_BENCH_VERSION "\nweft.version: " QB_WEFT_VERSION "\n",
     "Bench::PoolDock", "PoolDock", Qt::LeftDockWidgetArea, true},
    {"HistoryDock", "BenchPluginHistoryDock-" QB_BENCH_VERSION ".so",
     "manifest.version: 1.0\nplugin.name: HistoryDock\nplugin.version: " QB_BENCH_VERSION "\n"
     "bench.version: " QB_BENCH_VERSION "\nweft.version: " QB_WEFT_VERSION "\n",
     "Bench::HistoryDock", "HistoryDock", Qt::LeftDockWidgetArea, false},
    {"PropertyDock", "BenchPluginPropertyDock-" QB_BENCH_VERSION ".so",
     "manifest.version: 1.0\nplugin.name: PropertyDock\nplugin.version: " QB_BENCH_VERSION "\n"
     "bench.version: " QB_BENCH_VERSION "\nweft.version: " QB_WEFT_VERSION "\n",
     "Bench::PropertyDock", "PropertyDock", Qt::RightDockWidgetArea, true},
    {"AlignToolbar", "BenchPluginAlignToolbar-" QB_BENCH_VERSION ".so",
     "manifest.version: 1.0\nplugin.name: AlignToolbar\nplugin.version: " QB_BENCH_VERSION "\n"
     "bench.version: " QB_BENCH_VERSION "\nweft.version: " QB_WEFT_VERSION "\n",
     "Bench::AlignToolbar", "AlignToolbar", Qt::TopToolBarArea, false, true},
};

QString pathOf(const DockPlugin& plugin)
{
    return QCoreApplication::applicationDirPath() + "/" + plugin.file;
}

// The docks and tool bars of that name.
QList<QWidget*> docksNamed(const char* objectName)
{
    QList<QWidget*> docks;
    // Searches the whole application, not the children of one window, so a widget left behind
    // without a parent is found too.
    for (QWidget* widget : QApplication::allWidgets())
    {
        if ((qobject_cast<QDockWidget*>(widget) || qobject_cast<QToolBar*>(widget)) &&
            widget->objectName() == objectName)
            docks.append(widget);
    }
    return docks;
}

class DockPluginShellTest : public ::testing::TestWithParam<DockPlugin>
{
protected:
    // An application folder of the test's own: no tutorial, templates or samples.
    DockPluginShellTest() { HelpEngine::setApplicationDirectory(applicationFolder.path()); }
    // The destructor body runs before the members are destroyed, so HelpEngine lets go of the
    // folder before QTemporaryDir removes it.
    ~DockPluginShellTest() override { HelpEngine::setApplicationDirectory(QString()); }

    PanelPluginElement* createElement()
    {
        // Asks for the bench version because the rows' manifests state it as the plug-in's own.
        // The element is returned unloaded; the test decides when to call load().
        PanelPluginElement* element = project->createPanelPlugin(
            GetParam().name, Weft::Core::ComponentVersion(QB_BENCH_VERSION));
        element->setPath(pathOf(GetParam()));
        return element;
    }

    QTemporaryDir applicationFolder;
    Testing::TestProject project{"DockPluginShellTest"};
    Testing::AnsweringPresenter presenter;
    // Refers to presenter, so it must be declared after it: members are destroyed in reverse
    // order, and this one goes first.
    ScopedDialogPresenter scoped{presenter};
};

TEST_P(DockPluginShellTest, EntryPointsAndManifest)
{
    Poco::SharedLibrary library(pathOf(GetParam()).toStdString());
    using Text = const char* (*)();
    using Call = void (*)();
    // Copied into a string at once: the returned pointer leads into a static string inside the
    // library, which is gone after unload().
    const std::string manifest = reinterpret_cast<Text>(library.getSymbol("pluginManifest"))();
    EXPECT_EQ(manifest, GetParam().manifest);
    // Nothing installed: uninstalling does nothing, however often.
    auto uninstall = reinterpret_cast<Call>(library.getSymbol("uninstallPlugin"));
    // With no installer the entry point returns before it reaches the plug-in's release hook, so
    // release never runs without an acquire before it.
    EXPECT_NO_THROW(uninstall());
    EXPECT_NO_THROW(uninstall());
    // Poco's SharedLibrary does not unload in its destructor, so this has to be explicit.
    library.unload();
}

TEST_P(DockPluginShellTest, TheElementLoadsTheDockIntoTheMainWindowAndTakesItOut)
{
    auto window = std::make_unique<MainWindow>(project.get(), nullptr);
    SelectionSynchronizer& selection = *window->getCurrentSelection();
    // A baseline taken before loading, since the window may have attachments of its own; the later
    // checks count only the difference.
    const int attached = selection.getAttachements().size();
    PanelPluginElement* element = createElement();
    element->load();

    const QList<QWidget*> docks = docksNamed(GetParam().objectName);
    ASSERT_EQ(docks.size(), 1);
    QWidget* dock = docks.first();
    // The meta-object gives the run-time class with its namespace, for example "Bench::HelpDock",
    // although the pointer is a plain QWidget.
    EXPECT_STREQ(dock->metaObject()->className(), GetParam().widgetClass);
    EXPECT_EQ(dock->parent(), window.get());
    if (auto* toolBar = qobject_cast<QToolBar*>(dock))
    {
        EXPECT_TRUE(GetParam().toolBar);
        EXPECT_EQ(window->toolBarArea(toolBar), GetParam().area);
        EXPECT_EQ(toolBar->allowedAreas(), Qt::LeftToolBarArea | Qt::TopToolBarArea);
        EXPECT_FALSE(toolBar->isFloatable());
    }
    else
    {
        EXPECT_FALSE(GetParam().toolBar);
        EXPECT_EQ(window->dockWidgetArea(qobject_cast<QDockWidget*>(dock)), GetParam().area);
    }
    // HelpDock, for example, raises the count by one, while LoggerDock and AlignToolbar leave it
    // at the baseline.
    EXPECT_EQ(selection.getAttachements().size(), attached + (GetParam().followsSelection ? 1 : 0));

    element->unload();
    // Searched anew, because the pointers in docks dangle once the unload has deleted the widget.
    EXPECT_TRUE(docksNamed(GetParam().objectName).isEmpty());
    EXPECT_EQ(selection.getAttachements().size(), attached);
}

// No MainWindow is made here, so the shell's installPlugin() throws at getMainWindow(), before the
// plug-in's own install function could build a widget.
TEST_P(DockPluginShellTest, WithoutAMainWindowNothingIsLeft)
{
    PanelPluginElement* element = createElement();
    try
    {
        element->load();
        FAIL() << "loaded without a main window";
    }
    catch (const Poco::RuntimeException& e)
    {
        EXPECT_EQ(e.message(), "Unexisting MainWindow");
    }
    EXPECT_FALSE(element->isLoaded());
    EXPECT_TRUE(docksNamed(GetParam().objectName).isEmpty());
}

// Seven rows times three tests give 21 cases, numbered from 0 in table order: a name ending in /6
// is AlignToolbar.
INSTANTIATE_TEST_SUITE_P(Table, DockPluginShellTest, ::testing::ValuesIn(dockPlugins));

} // namespace
} // namespace Bench
