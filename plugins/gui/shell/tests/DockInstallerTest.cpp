// The dock installer with a main window: where docks and tool bars go, which
// docks join the selection, a dock offered twice, and taking them out.
#include "Bench/PluginDockInstaller.h"

#include "Bench/SelectionSynchronizer.h"
#include "Bench/SelectionableObject.h"
#include "Bench/Testing/DockTestWindow.h"
#include "Bench/Testing/TestProject.h"

#include <Poco/Exception.h>
#include <QDockWidget>
#include <QMainWindow>
#include <QPointer>
#include <QToolBar>
#include <gtest/gtest.h>

#include <memory>

namespace Bench
{
namespace
{

// Runs PluginDockInstaller against a main window that the fixture builds for each test, with no
// plug-in library involved. Widgets go in through install() and leave through uninstall(), the
// installer's destruction or the window's own. The tests watch them through QPointer because each
// of these ways deletes them, which turns the pointer null. The test dock counts its selection
// callbacks, which tells a dock that joined the selection from a plain one.
class SelectionDock : public QDockWidget, public SelectionableObject
{
public:
    void onSelectionChanged(const QSet<ElementBase*>&) override { ++changes; }
    int changes = 0;
};

class DockInstallerTest : public ::testing::Test
{
protected:
    Testing::TestProject project{"DockInstallerTest"};
    // Declared after project, so it is destroyed first; held by pointer so that a test can drop it
    // early.
    std::unique_ptr<Testing::DockTestWindow> window = std::make_unique<Testing::DockTestWindow>();
};

TEST_F(DockInstallerTest, DocksAndToolBarsGoIntoTheMainWindowAndOut)
{
    auto installer = std::make_unique<PluginDockInstaller>();
    EXPECT_EQ(installer->getMainWindow(), window->window());
    QPointer<QDockWidget> plain(new QDockWidget);
    auto* selectionDock = new SelectionDock;
    QPointer<QDockWidget> selecting(selectionDock);
    QPointer<QToolBar> toolBar(new QToolBar);
    installer->install(plain.data(), Qt::RightDockWidgetArea);
    installer->install(selectionDock, Qt::BottomDockWidgetArea);
    installer->install(toolBar.data(), Qt::TopToolBarArea);

    EXPECT_EQ(plain->parent(), window->window());
    EXPECT_EQ(window->window()->dockWidgetArea(plain), Qt::RightDockWidgetArea);
    EXPECT_EQ(window->window()->dockWidgetArea(selecting), Qt::BottomDockWidgetArea);
    EXPECT_EQ(window->window()->toolBarArea(toolBar), Qt::TopToolBarArea);
    EXPECT_EQ(toolBar->allowedAreas(), Qt::LeftToolBarArea | Qt::TopToolBarArea);
    EXPECT_FALSE(toolBar->isFloatable());
    // Only the dock that follows the selection joins it.
    window->selection().synchronizeSelection({}, nullptr);
    EXPECT_EQ(selectionDock->changes, 1);
    // Two attachments: the one that is there without any dock, and selectionDock. Once the
    // installer is gone the count is back to 1.
    EXPECT_EQ(window->selection().getAttachements().size(), 2);

    installer.reset();
    EXPECT_TRUE(plain.isNull());
    EXPECT_TRUE(selecting.isNull());
    EXPECT_TRUE(toolBar.isNull());
    EXPECT_EQ(window->selection().getAttachements().size(), 1);
}

TEST_F(DockInstallerTest, ADockOfferedTwiceStaysInstalled)
{
    PluginDockInstaller installer;
    QPointer<QDockWidget> dock(new QDockWidget);
    installer.install(dock.data(), Qt::LeftDockWidgetArea);
    try
    {
        installer.install(dock.data(), Qt::RightDockWidgetArea);
        FAIL() << "installed twice";
    }
    catch (const Poco::ExistsException& e)
    {
        EXPECT_EQ(e.message(), "Dock already installed");
    }
    // The refused call must neither delete the dock nor move it: it still sits in the left area of
    // the first call, not in the right one of the second.
    ASSERT_FALSE(dock.isNull());
    EXPECT_EQ(window->window()->dockWidgetArea(dock), Qt::LeftDockWidgetArea);
    installer.uninstall();
    EXPECT_TRUE(dock.isNull());
}

TEST_F(DockInstallerTest, WithoutTheMainWindowTheDocksAreLeftToIt)
{
    QPointer<QDockWidget> dock(new QDockWidget);
    {
        // The inner scope makes the installer outlive the window: its destructor runs at the
        // closing brace, when the dock is already deleted, and must not delete it again.
        PluginDockInstaller installer;
        installer.install(dock.data(), Qt::LeftDockWidgetArea);
        // The window deletes its children as it goes.
        window.reset();
        EXPECT_TRUE(dock.isNull());
    }
}

} // namespace
} // namespace Bench
