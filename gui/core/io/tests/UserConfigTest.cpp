// The user configuration over a plain main window with a dock and a tool bar:
// what is written comes back on a new window, stored values that cannot be
// used are dropped, and plug-ins are reloaded from the stored lists. The test
// plug-ins are found in the configured plug-in folders, as a user adds them.
#include "Bench/UserConfig.h"

#include "Bench/PluginElement.h"
#include "Bench/Project.h"
#include "Bench/Settings.h"
#include "Bench/Testing/TestPlugins.h"
#include "Bench/Testing/TestProject.h"
#include "WeftTest/LogCapture.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QFile>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolBar>
#include <gtest/gtest.h>

namespace Bench
{
namespace
{

// "name version" per plug-in, joined by "; ".
std::string configNamesOf(const Settings::PluginList& plugins)
{
    QStringList names;
    for (const auto& plugin : plugins)
        names << plugin.first + " " + plugin.second;
    return names.join("; ").toStdString();
}

class UserConfigTest : public ::testing::Test
{
protected:
    UserConfigTest()
    {
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, store.path());
        Settings::instance().set_plugins_locations(
            {FIXTURE_PANELS_FOLDER, Testing::testPluginFolder()});
        Settings::instance().set_windows_dockState(QByteArray());
        Settings::instance().set_projets_mru({});
        Settings::instance().set_plugins_filter({});
        Settings::instance().set_plugins_panel({});
    }

    // A window as the application lays it out: a dock and a tool bar, each named.
    struct Window
    {
        Window()
        {
            frame.setCentralWidget(new QWidget);
            dock->setObjectName("dock");
            toolBar->setObjectName("tools");
            frame.addDockWidget(Qt::LeftDockWidgetArea, dock);
            frame.addToolBar(Qt::TopToolBarArea, toolBar);
        }
        QMainWindow frame;
        QDockWidget* dock = new QDockWidget("Dock");
        QToolBar* toolBar = new QToolBar("Tools");
        QStringList recent;
        int settingsApplied = 0;
        int welcomeRefreshed = 0;
    };

    UserConfigWindow configOf(Window& window)
    {
        UserConfigWindow config;
        config.frame = &window.frame;
        config.project = project.get();
        config.recentProjects = &window.recent;
        config.applySettings = [&window] { ++window.settingsApplied; };
        config.refreshWelcomeScreen = [&window] { ++window.welcomeRefreshed; };
        return config;
    }

    QString touch(const QString& name) const
    {
        QFile file(files.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return file.fileName();
    }

    QTemporaryDir store;
    QTemporaryDir files;
    Testing::TestProject project{"UserConfigTest"};
};

TEST_F(UserConfigTest, StoredWindowPlacementIsRestoredWhereItCanBeUsed)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case
    {
        const char* name;
        Qt::WindowStates state;
        QRect stored;
        Qt::WindowStates expectedState;
        QRect expected;
    };
    const QRect start(40, 30, 200, 100);
    const Case cases[] = {
        {"plain", Qt::WindowNoState, QRect(10, 20, 300, 200), Qt::WindowNoState,
         QRect(10, 20, 300, 200)},
        {"never minimized", Qt::WindowMinimized | Qt::WindowMaximized, QRect(10, 20, 300, 200),
         Qt::WindowMaximized, QRect()},
        {"right before left", Qt::WindowNoState, QRect(QPoint(500, 100), QPoint(100, 400)),
         Qt::WindowNoState, start},
        {"on no screen", Qt::WindowNoState, QRect(20000, 20000, 300, 200), Qt::WindowNoState,
         QRect((screen.width() - 300) / 2, (screen.height() - 200) / 2, 300, 200)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Settings::instance().set_windows_geometryState(c.state);
        Settings::instance().set_windows_geometryRect(c.stored);
        Window window;
        window.frame.setGeometry(start);
        UserConfigReader reader(configOf(window));
        reader.readGlobal();
        EXPECT_EQ(window.frame.windowState(), c.expectedState);
        if (!c.expected.isNull())
            EXPECT_EQ(window.frame.geometry(), c.expected);
        EXPECT_EQ(window.settingsApplied, 1);
        EXPECT_EQ(window.welcomeRefreshed, 1);
        EXPECT_TRUE(reader.getErrors().isEmpty());
    }
}

TEST_F(UserConfigTest, WrittenWindowComesBackOnANewWindow)
{
    QByteArray layout;
    {
        Window window;
        window.frame.setGeometry(60, 50, 500, 400);
        window.frame.show();
        window.frame.addDockWidget(Qt::RightDockWidgetArea, window.dock);
        window.frame.addToolBar(Qt::BottomToolBarArea, window.toolBar);
        window.recent = QStringList{touch("a.flow"), touch("b.flow")};
        layout = window.frame.saveState(0);
        UserConfigWriter(configOf(window)).write();
    }
    Window window;
    UserConfigReader reader(configOf(window));
    reader.readGlobal();
    EXPECT_TRUE(reader.readDockState());
    EXPECT_EQ(window.frame.geometry().size(), QSize(500, 400));
    EXPECT_EQ(window.frame.normalGeometry(), Settings::instance().get_windows_geometryRect());
    EXPECT_EQ(window.frame.dockWidgetArea(window.dock), Qt::RightDockWidgetArea);
    EXPECT_EQ(window.frame.toolBarArea(window.toolBar), Qt::BottomToolBarArea);
    EXPECT_EQ(window.frame.saveState(0), layout);
    EXPECT_EQ(window.recent, (QStringList{files.filePath("a.flow"), files.filePath("b.flow")}));
    EXPECT_TRUE(reader.getErrors().isEmpty());
}

TEST_F(UserConfigTest, RecentProjectsWhoseFilesAreGoneAreDropped)
{
    const QString first = touch("first.flow");
    const QString gone = touch("gone.flow");
    const QString last = touch("last.flow");
    QFile::remove(gone);
    Settings::instance().set_projets_mru({first, gone, "", last});
    Window window;
    UserConfigReader(configOf(window)).readGlobal();
    EXPECT_EQ(window.recent, (QStringList{first, last}));
}

TEST_F(UserConfigTest, DockStateThatIsMissingOrRefused)
{
    Window window;
    UserConfigReader empty(configOf(window));
    EXPECT_FALSE(empty.readDockState());
    EXPECT_TRUE(empty.getErrors().isEmpty());

    Settings::instance().set_windows_dockState("not a layout");
    UserConfigReader invalid(configOf(window));
    EXPECT_FALSE(invalid.readDockState());
    EXPECT_EQ(invalid.getErrors(),
              QStringList{"In 'state' node: the 'value' attribute is invalid."});
}

TEST_F(UserConfigTest, RememberedPluginsAreLoadedAndEachFailureRecorded)
{
    Settings::instance().set_plugins_filter({{"PinTest", "1.0.0"}, {"Gone", "2.0.0"}});
    Settings::instance().set_plugins_panel({{"FixturePanels", "1.0.0"}});
    Window window;

    UserConfigReader refused(configOf(window));
    refused.setPluginAllowed(false);
    EXPECT_FALSE(refused.readPlugins());
    EXPECT_TRUE(refused.getErrors().isEmpty());
    EXPECT_TRUE(project->getPlugins().isEmpty());

    UserConfigReader reader(configOf(window));
    EXPECT_TRUE(reader.readPlugins());
    ASSERT_EQ(reader.getErrors().size(), 1) << reader.getErrors().join("\n").toStdString();
    EXPECT_TRUE(reader.getErrors().front().contains("Gone-2.0.0"))
        << reader.getErrors().front().toStdString();

    // Every loaded plug-in is remembered, whether the project uses it or not.
    Settings::instance().set_plugins_filter({});
    Settings::instance().set_plugins_panel({});
    UserConfigWriter(configOf(window)).write();
    EXPECT_EQ(configNamesOf(Settings::instance().get_plugins_filter()), "PinTest 1.0.0");
    EXPECT_EQ(configNamesOf(Settings::instance().get_plugins_panel()), "FixturePanels 1.0.0");
}

TEST_F(UserConfigTest, AssignmentHandsThePluginReaderOver)
{
    Settings::instance().set_plugins_filter({{"PinTest", "1.0.0"}});
    Window window;
    UserConfigReader first(configOf(window));
    UserConfigReader second(configOf(window));
    second.setPluginAllowed(false);
    second = first;
    EXPECT_FALSE(first.readPlugins());
    EXPECT_TRUE(second.readPlugins());
}

TEST_F(UserConfigTest, FailedPluginSynchronizationIsLoggedAndReadingGoesOn)
{
    QFile bad(files.filePath("WeftPluginA B-1.0.0.so"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    Settings::instance().set_plugins_locations({files.path()});
    Settings::instance().set_projets_mru({touch("kept.flow")});
    WeftTest::LogCapture log;
    Window window;
    UserConfigReader reader(configOf(window));
    reader.readGlobal();
    const auto lines = log.texts();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines.front().find("Invalid plugin name 'A B'"), std::string::npos) << lines.front();
    EXPECT_EQ(window.recent.size(), 1);
    EXPECT_EQ(window.welcomeRefreshed, 1);
}

} // namespace
} // namespace Bench
