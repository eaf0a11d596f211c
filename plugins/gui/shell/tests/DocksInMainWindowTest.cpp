// Both dock plug-ins loaded into the application's own main window, as the
// application loads them: the window's selection and its help and
// current-property signals reach the help dock, its loggers the logger dock.
#include "Bench/FilterManagerElement.h"
#include "Bench/MainWindow.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/SelectionSynchronizer.h"
#include "Bench/Testing/AnsweringPresenter.h"
#include "Bench/Testing/TestProject.h"

#include "Weft/Core/ComponentVersion.h"

#include <Poco/Logger.h>
#include <QCoreApplication>
#include <QDockWidget>
#include <QLabel>
#include <QListWidget>
#include <gtest/gtest.h>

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
                project->createPanelPlugin(name, Weft::Core::ComponentVersion("3.6.0-dev1"));
            plugin->setPath(QCoreApplication::applicationDirPath() + "/BenchPlugin" + name +
                            "-3.6.0-dev1.so");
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
