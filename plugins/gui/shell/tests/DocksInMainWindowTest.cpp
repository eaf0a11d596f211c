// Both dock plug-ins loaded into the application's own main window, as the
// application loads them: the window's selection and its help and
// current-property signals reach the help dock, its loggers the logger dock,
// and the sample's trace lines reach the console.
#include "Bench/FilterManagerElement.h"
#include "Bench/FlowRunControl.h"
#include "Bench/MainWindow.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/SelectionSynchronizer.h"
#include "Bench/Testing/AnsweringPresenter.h"
#include "Bench/Testing/TestProject.h"
#include "QuillbenchVersion.h"

#include "Weft/Core/ComponentVersion.h"

#include <Poco/Logger.h>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace Bench
{
namespace
{

class DocksInMainWindowTest : public ::testing::Test
{
protected:
    DocksInMainWindowTest()
    {
        for (const char* name : {"HelpDock", "LoggerDock"})
        {
            PanelPluginElement* plugin =
                project->createPanelPlugin(name, Weft::Core::ComponentVersion(QB_BENCH_VERSION));
            plugin->setPath(QCoreApplication::applicationDirPath() + "/BenchPlugin" + name +
                            "-" QB_BENCH_VERSION ".so");
            plugin->load();
            plugins.append(plugin);
        }
    }

    ~DocksInMainWindowTest() override
    {
        for (PanelPluginElement* plugin : plugins)
            plugin->unload();
    }

    QDockWidget* dock(const char* name) const { return window->findChild<QDockWidget*>(name); }
    QString helpTitle() const
    {
        return dock("HelpDock")->findChild<QLabel*>("titleWidget")->text();
    }

    Testing::TestProject project{"DocksInMainWindowTest"};
    Testing::AnsweringPresenter presenter;
    ScopedDialogPresenter scoped{presenter};
    std::unique_ptr<MainWindow> window = std::make_unique<MainWindow>(project.get(), nullptr);
    QList<PanelPluginElement*> plugins;
};

TEST_F(DocksInMainWindowTest, TheDocksTakeTheirPlaces)
{
    ASSERT_NE(dock("HelpDock"), nullptr);
    ASSERT_NE(dock("LoggerDock"), nullptr);
    EXPECT_EQ(window->dockWidgetArea(dock("HelpDock")), Qt::LeftDockWidgetArea);
    EXPECT_EQ(window->dockWidgetArea(dock("LoggerDock")), Qt::BottomDockWidgetArea);

    plugins.first()->unload();
    EXPECT_EQ(dock("HelpDock"), nullptr);
}

TEST_F(DocksInMainWindowTest, TheHelpDockFollowsTheWindow)
{
    FilterManagerElement* flow = project->createFilterManager("Main");
    window->getCurrentSelection()->synchronizeSelection({flow}, nullptr);
    EXPECT_EQ(helpTitle(), "<font color=\"white\">Main</font>");

    emit window->currentPropertyChanged(project->tryGetProperty("Author"));
    EXPECT_EQ(helpTitle(), "<font color=\"white\">Author</font>");
    emit window->currentPropertyChanged(nullptr);
    EXPECT_EQ(helpTitle(), "<font color=\"white\">New project</font>");

    dock("HelpDock")->hide();
    ASSERT_TRUE(QMetaObject::invokeMethod(window.get(), "showHelpTriggered"));
    EXPECT_FALSE(dock("HelpDock")->isHidden());
}

// Whatever the page showed before, an opened project shows its own page.
TEST_F(DocksInMainWindowTest, TheHelpDockShowsTheOpenedProject)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("opened.flow");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<Project><FilterManager name=\"Main\"/></Project>");
    file.close();
    struct Case
    {
        const char* name;
        std::function<void()> before;
    };
    const Case cases[] = {
        {"the page of a new project", [&] { window->createNewProject(true); }},
        {"the project's own page",
         [&] { window->getCurrentSelection()->synchronizeSelection({project.get()}, nullptr); }},
        {"a flow's page",
         [&]
         {
             window->getCurrentSelection()->synchronizeSelection(
                 {project->getFilterManagers().front()}, nullptr);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        window->createNewProject(true);
        c.before();
        window->openFile(path);
        // Nothing selected shows what is edited: the project, named after its file.
        EXPECT_EQ(helpTitle(), "<font color=\"white\">opened</font>");
    }
}

// The sample beside the application, run: its values show in the console.
TEST_F(DocksInMainWindowTest, TheSampleTracesIntoTheConsole)
{
    // Flows start only with the script engine of their scripts.
    PanelPluginElement* lua =
        project->createPanelPlugin("Lua", Weft::Core::ComponentVersion(QB_BENCH_VERSION));
    lua->setPath(QCoreApplication::applicationDirPath() + "/BenchPluginLua-" QB_BENCH_VERSION
                                                          ".so");
    lua->load();
    plugins.append(lua);
    window->openFile(QCoreApplication::applicationDirPath() + "/samples/demo.flow");
    ASSERT_TRUE(window->get_opened());
    window->resize(1280, 800);
    window->show();
    dock("LoggerDock")->show();
    // Script failures of the start are answered as a user would.
    QAction* startStop = window->findChild<QAction*>("actionStartStop");
    ASSERT_NE(startStop, nullptr);
    presenter.answerButton(QMessageBox::Ok);
    startStop->trigger();
    const QListWidget* list = dock("LoggerDock")->findChild<QListWidget*>("logwidget");
    const auto traced = [list]
    {
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->text().contains("[Debug]") &&
                list->item(row)->text().contains("data input is available"))
                return true;
        return false;
    };
    EXPECT_TRUE(FlowRunControl::isAnyStarted(*project));
    // The console takes its lines on a timer of the event loop.
    EXPECT_TRUE(QTest::qWaitFor(traced, 10000));
    window->grab().save(QString(SCREENSHOT_FOLDER) + "/sample-console.png");
    presenter.answerButton(QMessageBox::Ok);
    startStop->trigger();
    EXPECT_FALSE(FlowRunControl::isAnyStarted(*project));
}

TEST_F(DocksInMainWindowTest, TheLoggerDockShowsTheProjectsLoggers)
{
    Poco::Logger::get("Weft").information("from the engine");
    ASSERT_TRUE(QMetaObject::invokeMethod(dock("LoggerDock"), "onTimeout"));
    const QListWidget* list = dock("LoggerDock")->findChild<QListWidget*>("logwidget");
    ASSERT_EQ(list->count(), 1);
    EXPECT_TRUE(list->item(0)->text().endsWith(": from the engine"));
}

} // namespace
} // namespace Bench
