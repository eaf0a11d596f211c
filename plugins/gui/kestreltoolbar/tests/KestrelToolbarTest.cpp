// The device tool bar in the main window: the plug-in as the application
// loads it, the controls and the "Device" menu, the device plug-in chosen and
// kept loaded, and what a project without any device plug-in shows.
#include "ToolbarWindowFixture.h"

#include "Bench/PanelPluginElement.h"
#include "Bench/Project.h"

#include <Poco/Exception.h>

#include <QCoreApplication>
#include <QFont>
#include <QHelpEvent>
#include <QMetaMethod>
#include <QToolTip>

namespace Bench
{
namespace
{

class KestrelToolbarTest : public Testing::ToolbarWindowFixture
{
};

TEST_F(KestrelToolbarTest, ThePluginInstallsTheToolbarAndItsMenuAndTakesThemBack)
{
    const int menusBefore = _window.getMainMenuBar()->actions().size();
    ASSERT_GT(menusBefore, 1);
    const QString last = _window.getMainMenuBar()->actions().last()->text();
    PanelPluginElement* plugin =
        _project->createPanelPlugin("KestrelToolbar", Weft::Core::ComponentVersion("3.2.0-dev1"));
    plugin->setPath(QCoreApplication::applicationDirPath() +
                    "/BenchPluginKestrelToolbar-3.2.0-dev1.so");
    plugin->load();

    // The plug-in's tool bar class is its own copy: found as a tool bar.
    auto* bar = _window.findChild<QToolBar*>("KestrelToolbar");
    ASSERT_NE(nullptr, bar);
    EXPECT_EQ("Device toolbar", bar->windowTitle());
    EXPECT_EQ(Qt::TopToolBarArea, _window.toolBarArea(bar));
    // Its style sheet and pictures come with the plug-in.
    EXPECT_TRUE(bar->styleSheet().startsWith("QToolBar#KestrelToolbar {"));
    EXPECT_FALSE(bar->findChild<QToolButton*>("DeviceType")->icon().isNull());

    const QList<QAction*> menus = _window.getMainMenuBar()->actions();
    ASSERT_EQ(menusBefore + 1, menus.size());
    EXPECT_EQ("Device", menus[menus.size() - 2]->text());
    EXPECT_EQ(last, menus.last()->text());
    EXPECT_EQ(
        (QStringList{"Device information...", "-", "Flash device...", "-", "Build firmware...",
                     "Debug firmware...", "Debug settings...", "SDK Manager..."}),
        texts(menus[menus.size() - 2]->menu()));

    plugin->unload();
    EXPECT_EQ(nullptr, _window.findChild<QToolBar*>("KestrelToolbar"));
    EXPECT_EQ(menusBefore, _window.getMainMenuBar()->actions().size());
}

TEST_F(KestrelToolbarTest, ControlsSlotsAndTheStateWithoutADevicePlugin)
{
    Poco::Environment::set("VLTN_CURRENT_SDK_PATH", "/stale");
    KestrelToolbar& bar = toolbar();
    EXPECT_EQ("KestrelToolbar", bar.objectName());

    struct Row
    {
        const char* name;
        QString text;
        QString shortcut;
        bool enabled;
        bool onToolbar;
    };
    const Row rows[] = {
        {"InfoAction", "Device information...", "Ctrl+Shift+I", true, true},
        {"BuildAction", "Build firmware...", "Ctrl+Shift+C", false, true},
        {"FlashAction", "Flash device...", "Ctrl+Shift+U", false, true},
        {"DebugAction", "Debug firmware...", "Ctrl+Shift+D", false, true},
        {"SettingsAction", "Debug settings...", "", true, false},
        {"SdkManagerAction", "SDK Manager...", "", true, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        QAction& a = action(row.name);
        EXPECT_EQ(row.text, a.text());
        EXPECT_EQ(row.shortcut, a.shortcut().toString());
        EXPECT_EQ(row.enabled, a.isEnabled());
        EXPECT_EQ(row.onToolbar, bar.actions().contains(&a));
    }
    EXPECT_EQ("No device", button("DeviceType").text());
    EXPECT_EQ("Switch device type...", button("DeviceType").toolTip());
    EXPECT_FALSE(button("DeviceType").isEnabled());
    EXPECT_EQ("None", button("SerialPort").text());
    EXPECT_FALSE(button("SerialPort").isEnabled());
    EXPECT_EQ("Default", button("SdkSelector").text());
    EXPECT_FALSE(button("SdkSelector").isEnabled());
    // The SDK selector is hidden until the user asks for it.
    for (QAction* placed : bar.actions())
        if (bar.widgetForAction(placed) == &button("SdkSelector"))
            EXPECT_FALSE(placed->isVisible());
    EXPECT_EQ("", variable("VLTN_DEFAULT_SDK_PATH").value_or("unset"));
    EXPECT_EQ("", variable("VLTN_CURRENT_SDK_PATH").value_or("unset"));

    const char* signatures[] = {"showAutoFlash()",
                                "showFlash(bool)",
                                "showBuild()",
                                "showBuildConfig()",
                                "onFileGenerated(QString,bool)",
                                "onFileChanged(QString)",
                                "onProjectLoaded()",
                                "onProjectCreated()",
                                "on_DeviceType_triggered(QAction*)",
                                "on_SerialPort_triggered(QAction*)",
                                "on_SdkSelector_triggered(QAction*)",
                                "on_InfoAction_triggered()",
                                "on_BuildAction_triggered()",
                                "on_FlashAction_triggered()",
                                "on_DebugAction_triggered()",
                                "on_SettingsAction_triggered()",
                                "on_SdkManagerAction_triggered()"};
    const QMetaObject* meta = bar.metaObject();
    ASSERT_EQ(17, meta->methodCount() - meta->methodOffset());
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(signatures[i],
                  meta->method(meta->methodOffset() + i).methodSignature().toStdString());

    try
    {
        bar.checkDevice();
        ADD_FAILURE() << "no refusal";
    }
    catch (const Poco::NotFoundException& e)
    {
        EXPECT_EQ("No device plugin found", e.message());
    }
    EXPECT_EQ(nullptr, bar.tryGetDeviceElement());
}

TEST_F(KestrelToolbarTest, TheDefaultDevicePluginIsTheOnlyOneKeptAndItsSdkIsPublished)
{
    devicePlugin("KX5130", "3.0.0");
    FilterPluginElement* kx5170 = devicePlugin("KX5170", "3.0.2");
    devicePlugin("Other", "1.0.0"); // no device plug-in: neither KX nor HBX
    KestrelToolbar& bar = toolbar();

    EXPECT_EQ(kx5170, bar.getDevicePlugin());
    EXPECT_EQ("KX5170", button("DeviceType").text());
    EXPECT_EQ("<html>Switch device type...<br/>Current version: <b>3.0.2</b>",
              button("DeviceType").toolTip());
    EXPECT_TRUE(action("BuildAction").isEnabled());
    const std::string sdk = _kit.getHome() + "devices/kx5170/3.0.2";
    EXPECT_EQ(sdk, variable("VLTN_DEFAULT_SDK_PATH"));
    EXPECT_EQ(sdk, variable("VLTN_CURRENT_SDK_PATH"));
    EXPECT_EQ(_kit.getHome() + "devices/kx5130/3.0.0", variable("VLTN_SDK_VLTN_KX5130_3_0_0_PATH"));

    // Two entries: the button offers them; neither library exists.
    ASSERT_TRUE(button("DeviceType").isEnabled());
    QMenu* menu = button("DeviceType").menu();
    EXPECT_EQ((QStringList{"KX5130", "KX5170"}), texts(menu));
    for (QAction* entry : menu->actions())
    {
        EXPECT_FALSE(entry->isEnabled()) << entry->text().toStdString();
        EXPECT_EQ(entry->text() == "KX5170", entry->font().bold());
    }
    // The pointer on the first entry (the style here makes no disabled entry active).
    menu->popup(QPoint(10, 10));
    menu->actions().first()->setEnabled(true);
    menu->setActiveAction(menu->actions().first());
    QHelpEvent tip(QEvent::ToolTip, QPoint(10, 10), QPoint(20, 20));
    EXPECT_TRUE(QCoreApplication::sendEvent(menu, &tip));
    EXPECT_EQ("<html>Device: <b>KX5130</b><br/>Version: <b>3.0.0</b><br/><span "
              "style=\"color:#c00\">Cannot load this plugin because it is not found.</span>",
              QToolTip::text());
    QToolTip::hideText();

    // The tool bar's own SDKs are published, never stored.
    dropToolbar();
    EXPECT_FALSE(variable("VLTN_SDK_VLTN_KX5130_3_0_0_PATH"));
}

TEST_F(KestrelToolbarTest, TheDeviceMenuIsNotDeletedTwiceWhenTheMenuBarGoesFirst)
{
    toolbar();
    QMenuBar* menuBar = _window.getMainMenuBar();
    QPointer<QMenu> device;
    for (QAction* entry : menuBar->actions())
        if (entry->text() == "Device")
            device = entry->menu();
    ASSERT_TRUE(device);
    _window.setMenuBar(new QMenuBar); // deletes the old bar and its menus
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(device);
    dropToolbar(); // would crash on a second delete
}

} // namespace
} // namespace Bench
