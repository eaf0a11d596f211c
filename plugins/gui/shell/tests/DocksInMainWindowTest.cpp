// Both dock plug-ins loaded into the application's own main window, as the
// application loads them: the window's selection and its help and
// current-property signals reach the help dock, its loggers the logger dock,
// the sample's trace lines reach the console, and so does the line of an
// attitude block left without some of its inputs.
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
#include <QStringList>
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

    // Opens a project in the shown window with its console, and the script
    // engine without which its flows do not start.
    void openShown(const QString& path)
    {
        PanelPluginElement* lua =
            project->createPanelPlugin("Lua", Weft::Core::ComponentVersion(QB_BENCH_VERSION));
        lua->setPath(QCoreApplication::applicationDirPath() + "/BenchPluginLua-" QB_BENCH_VERSION
                                                              ".so");
        lua->load();
        plugins.append(lua);
        window->openFile(path);
        window->resize(1280, 800);
        window->show();
        dock("LoggerDock")->show();
    }

    QStringList consoleLines() const
    {
        const QListWidget* list = dock("LoggerDock")->findChild<QListWidget*>("logwidget");
        QStringList lines;
        for (int row = 0; row < list->count(); ++row)
            lines << list->item(row)->text();
        return lines;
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
    openShown(QCoreApplication::applicationDirPath() + "/samples/demo.flow");
    ASSERT_TRUE(window->get_opened());
    // Script failures of the start are answered as a user would.
    QAction* startStop = window->findChild<QAction*>("actionStartStop");
    ASSERT_NE(startStop, nullptr);
    presenter.answerButton(QMessageBox::Ok);
    startStop->trigger();
    const auto traced = [this]
    {
        for (const QString& line : consoleLines())
            if (line.contains("[Debug]") && line.contains("data input is available"))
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

// An attitude block fed on one of its three inputs, in a flow of two passes
// a second: the console names the two inputs left without a value as soon
// as the block tells, not after a count of passes that takes this flow
// half a minute; and once more in each run, when the flow is stopped and
// started again.
TEST_F(DocksInMainWindowTest, AnAttitudeBlockFedOnOneInputNamesTheOthersInTheConsoleEachRun)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("attitude.flow");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "<Project format=\"3.0.0\"><Plugins>"
        "<Plugin name=\"TypeArrayInternal\" type=\"Filter\" version=\"1.3.4\"/>"
        "<Plugin name=\"OrientationInternal\" type=\"Filter\" version=\"1.3.1\"/>"
        "<Plugin name=\"Lua\" type=\"Panel\" version=\"" QB_BENCH_VERSION "\"/></Plugins>"
        "<FilterManager color=\"#4488cc\" minPeriod=\"500\" name=\"Main\">"
        "<Filter name=\"Generator\" pluginName=\"TypeArrayInternal\" pluginVersion=\"1.3.4\" "
        "shortName=\"Generator\" type=\"FilterConstantGenerator\" x=\"4800\" y=\"4950\"/>"
        "<Filter name=\"AGM\" pluginName=\"OrientationInternal\" pluginVersion=\"1.3.1\" "
        "shortName=\"AGM\" type=\"FilterAGMAttitude_v5\" x=\"5000\" y=\"4950\"/>"
        "<ScopedLink inFilter=\"AGM\" inPin=\"3a\" outFilter=\"Generator\" outPin=\"out\" "
        "synchronous=\"true\"/></FilterManager>"
        "<Slides><Slide name=\"Slide 1\"/></Slides></Project>");
    file.close();
    openShown(path);
    ASSERT_TRUE(window->get_opened());
    QAction* startStop = window->findChild<QAction*>("actionStartStop");
    ASSERT_NE(startStop, nullptr);
    const auto named = [this] { return consoleLines().filter("no value on input"); };
    for (int run = 1; run <= 2; ++run)
    {
        SCOPED_TRACE("run " + std::to_string(run));
        startStop->trigger();
        ASSERT_TRUE(FlowRunControl::isAnyStarted(*project));
        // Only a watchdog: the block tells a second after the start.
        EXPECT_TRUE(QTest::qWaitFor([&named, run] { return named().size() >= run; }, 10000));
        if (run == 1)
        {
            QDir().mkpath(SCREENSHOT_FOLDER);
            EXPECT_TRUE(window->grab().save(QString(SCREENSHOT_FOLDER) + "/attitude-console.png"));
        }
        startStop->trigger();
        EXPECT_FALSE(FlowRunControl::isAnyStarted(*project));
        ASSERT_EQ(named().size(), run) << named().join('\n').toStdString();
        EXPECT_TRUE(named().back().endsWith(": AGM: no value on input '3g', '3m', this block "
                                            "needs 3g, 3a and 3m together; no output until "
                                            "every one is fed"))
            << named().back().toStdString();
    }
    for (const auto& shown : presenter.presented())
        ADD_FAILURE() << shown.title.toStdString() << ": " << shown.text.toStdString();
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
