// The stored configuration of the window: the first run, the default layout
// and its reset, the "Layout" menu, refused and failing restores, and the
// user settings applied to the window. The program runs from a folder of its
// own, so the only plug-in it finds is the test plug-in that installs docks.
#include "MainWindowFixture.h"

#include "Bench/CentralView.h"
#include "Bench/ParsingErrorDialog.h"
#include "Bench/PluginElement.h"
#include "Bench/Project.h"
#include "Bench/PropertyElement.h"
#include "Bench/Settings.h"
#include "Bench/SlideElement.h"
#include "Bench/SlidePreviewStyle.h"

#include <QDockWidget>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QWidget>

#include <Poco/Exception.h>

#include <map>

namespace Bench
{
namespace
{

using Testing::MainWindowFixture;

class MainWindowLayoutTest : public MainWindowFixture
{
protected:
    MainWindowLayoutTest() { Settings::instance().set_plugins_locations({TEST_DOCKS_FOLDER}); }

    QDockWidget* dock(const char* name) { return window().findChild<QDockWidget*>(name); }

    // The area of each dock the test plug-in installs, "hidden" for a hidden one.
    std::map<std::string, std::string> docks()
    {
        std::map<std::string, std::string> areas;
        for (const char* name : {"PoolDock", "FlowDock", "HistoryDock", "PropertyDock", "HelpDock",
                                 "LoggerDock", "ScriptDock", "OtherDock"})
        {
            QDockWidget* found = dock(name);
            if (!found)
                continue;
            std::string area;
            switch (window().dockWidgetArea(found))
            {
            case Qt::LeftDockWidgetArea:
                area = "left";
                break;
            case Qt::RightDockWidgetArea:
                area = "right";
                break;
            case Qt::BottomDockWidgetArea:
                area = "bottom";
                break;
            default:
                area = "other";
            }
            areas[name] = found->isHidden() ? "hidden" : area;
        }
        return areas;
    }

    bool testDocksLoaded()
    {
        for (const PluginElement* plugin : project->getPlugins())
            if (plugin->getDisplayName().startsWith("TestDocks"))
                return plugin->isLoaded();
        return false;
    }

    // The errors of the one parsing error dialog shown, by its error role.
    void collectParserErrors(QStringList& errors)
    {
        presenter.answer(
            [&errors](QDialog& dialog)
            {
                auto* list = dialog.findChild<QListWidget*>();
                for (int row = 0; list && row < list->count(); ++row)
                    errors << list->item(row)->data(ParsingErrorDialog::ErrorRole).toString();
                return int(QDialog::Accepted);
            });
    }

    const std::map<std::string, std::string> DefaultDocks = {
        {"PoolDock", "left"},      {"FlowDock", "left"},   {"HistoryDock", "hidden"},
        {"PropertyDock", "right"}, {"HelpDock", "right"},  {"LoggerDock", "right"},
        {"ScriptDock", "hidden"},  {"OtherDock", "bottom"}};
    // Where the plug-in itself puts its docks.
    const std::map<std::string, std::string> InstalledDocks = {
        {"PoolDock", "right"},    {"FlowDock", "right"},  {"HistoryDock", "right"},
        {"PropertyDock", "left"}, {"HelpDock", "left"},   {"LoggerDock", "left"},
        {"ScriptDock", "left"},   {"OtherDock", "bottom"}};
};

TEST_F(MainWindowLayoutTest, FirstRunLoadsFoundPluginsThenAppliesTheDefaultLayout)
{
    MainWindow& frame = window();
    ASSERT_TRUE(frame.restoreConfig(false));
    EXPECT_TRUE(testDocksLoaded());
    // The reset waits until the plug-ins' docks exist.
    EXPECT_EQ(docks(), InstalledDocks);
    QCoreApplication::processEvents();
    EXPECT_EQ(docks(), DefaultDocks);
    EXPECT_TRUE(frame.findChild<QToolBar*>("groupBar")->isHidden());
    EXPECT_TRUE(presenter.presented().empty());
}

TEST_F(MainWindowLayoutTest, ResetLayoutShowsAndHidesTheNamedDocksOnly)
{
    MainWindow& frame = window();
    ASSERT_TRUE(frame.restoreConfig(false));
    QCoreApplication::processEvents();
    frame.show();
    for (const char* name : {"PoolDock", "FlowDock", "PropertyDock", "HelpDock", "LoggerDock"})
        dock(name)->hide();
    for (const char* name : {"HistoryDock", "ScriptDock"})
        dock(name)->show();
    frame.findChild<QToolBar*>("groupBar")->show();
    frame.removeDockWidget(dock("PoolDock"));
    frame.addDockWidget(Qt::BottomDockWidgetArea, dock("PoolDock"));
    dock("OtherDock")->hide();

    frame.onActionResetLayoutTriggered();
    std::map<std::string, std::string> expected = DefaultDocks;
    expected["OtherDock"] = "hidden"; // not named: left as it was
    EXPECT_EQ(docks(), expected);
    EXPECT_TRUE(frame.findChild<QToolBar*>("groupBar")->isHidden());
    dock("OtherDock")->show();
    frame.onActionResetLayoutTriggered();
    EXPECT_EQ(docks(), DefaultDocks);
}

TEST_F(MainWindowLayoutTest, LayoutMenuListsEveryDockAndToolBarOnce)
{
    MainWindow& frame = window();
    ASSERT_TRUE(frame.restoreConfig(false));
    frame.show();
    QMenu* windowMenu = frame.getMainMenuBar()->findChild<QMenu*>("menuWindow");
    ASSERT_NE(windowMenu, nullptr);
    QMenu* layout = windowMenu->actions().first()->menu();
    ASSERT_NE(layout, nullptr);
    ASSERT_EQ(layout->title(), "Layout");
    QStringList first;
    for (int opening = 0; opening < 2; ++opening)
    {
        emit layout->aboutToShow();
        QStringList texts;
        for (const QAction* entry : layout->actions())
            if (!entry->isSeparator())
                texts << entry->text();
        if (opening == 0)
            first = texts;
        else
            EXPECT_EQ(texts, first);
    }
    EXPECT_EQ(first.removeDuplicates(), 0);
    // Eight docks, the description's six tool bars and the plug-in's one.
    EXPECT_EQ(first.size(), 15);
    EXPECT_TRUE(first.contains("PoolDock"));
    EXPECT_TRUE(first.contains("Group toolbar"));
    // The entries show and hide what they name.
    for (QAction* entry : layout->actions())
        if (entry->text() == "OtherDock")
            entry->trigger();
    EXPECT_TRUE(dock("OtherDock")->isHidden());
}

TEST_F(MainWindowLayoutTest, StoredLayoutAppliesAndNoPluginStillLoadsWhatIsFound)
{
    {
        MainWindow& first = window();
        ASSERT_TRUE(first.restoreConfig(false));
        QCoreApplication::processEvents();
        first.removeDockWidget(dock("PoolDock"));
        first.addDockWidget(Qt::BottomDockWidgetArea, dock("PoolDock"));
        dock("PoolDock")->show();
        ASSERT_TRUE(first.saveConfig());
        // One window per process: the plug-ins go with it, so that the next
        // window's restore installs their docks again.
        for (PluginElement* plugin : project->getPlugins())
            if (plugin->isLoaded())
                plugin->unload();
        destroyWindow();
    }
    // A stored list naming a plug-in that is not there: with noPlugin it is
    // not even tried, and every found plug-in loads instead.
    Settings::instance().set_plugins_panel({{"Missing", "1.0.0"}});
    MainWindow& second = window();
    ASSERT_TRUE(second.restoreConfig(true));
    EXPECT_TRUE(testDocksLoaded());
    QCoreApplication::processEvents();
    std::map<std::string, std::string> expected = DefaultDocks;
    expected["PoolDock"] = "bottom";
    EXPECT_EQ(docks(), expected);
    EXPECT_TRUE(presenter.presented().empty());
}

TEST_F(MainWindowLayoutTest, RefusedDockStateIsReportedAndReplacedByTheDefault)
{
    Settings::instance().set_windows_dockState(QByteArray("not a state"));
    MainWindow& frame = window();
    QStringList errors;
    collectParserErrors(errors);
    ASSERT_TRUE(frame.restoreConfig(false));
    ASSERT_EQ(presenter.presented().size(), 1u);
    EXPECT_EQ(presenter.presented()[0].className, "Bench::ParsingErrorDialog");
    EXPECT_EQ(errors, QStringList{"In 'state' node: the 'value' attribute is invalid."});
    QCoreApplication::processEvents();
    EXPECT_EQ(docks(), DefaultDocks);
}

// A restore that fails part way shows the warning and leaves the layout to
// the caller: no default layout follows. Nothing is stored while it runs.
TEST_F(MainWindowLayoutTest, FailingRestoreWarnsStoresNothingAndSchedulesNoReset)
{
    const QByteArray refused("not a state");
    Settings::instance().set_windows_dockState(refused);
    MainWindow& frame = window();
    bool savedWhileRestoring = true;
    presenter.answer(
        [&](QDialog&) -> int
        {
            savedWhileRestoring = frame.saveConfig();
            throw Poco::IOException("disk gone");
        });
    EXPECT_FALSE(frame.restoreConfig(false));
    EXPECT_FALSE(savedWhileRestoring);
    EXPECT_EQ(Settings::instance().get_windows_dockState(), refused);
    ASSERT_EQ(presenter.presented().size(), 2u);
    const Testing::PresentedDialog& warning = presenter.presented()[1];
    EXPECT_EQ(warning.className, "QMessageBox");
    EXPECT_EQ(warning.title, "Configuration file warning");
    EXPECT_EQ(warning.text, "Unable to load settings: I/O error: disk gone");
    EXPECT_EQ(warning.buttons, QStringList{"OK"});
    QCoreApplication::processEvents();
    EXPECT_EQ(docks(), InstalledDocks);
    // Once restoring ended, storing works again.
    EXPECT_TRUE(frame.saveConfig());
    EXPECT_NE(Settings::instance().get_windows_dockState(), refused);
}

TEST_F(MainWindowLayoutTest, AutosaveTimerFollowsTheSettings)
{
    MainWindow& frame = window();
    EXPECT_EQ(frame.autosaveTimer().interval(), 120000);
    EXPECT_TRUE(frame.autosaveTimer().isActive());

    struct Row
    {
        int minutes;
        bool on;
        int interval;
    };
    for (const Row& row : {Row{5, true, 300000}, Row{1, false, 60000}, Row{2, true, 120000}})
    {
        SCOPED_TRACE(row.minutes);
        presenter.answer(
            [&row](QDialog&)
            {
                Settings::instance().set_savefile_autosavePeriod(row.minutes);
                Settings::instance().set_savefile_autosave(row.on);
                return int(QDialog::Accepted);
            });
        frame.onActionSettingsTriggered();
        EXPECT_EQ(frame.autosaveTimer().interval(), row.interval);
        EXPECT_EQ(frame.autosaveTimer().isActive(), row.on);
    }
    // A rejected dialog applies nothing.
    Settings::instance().set_savefile_autosave(false);
    presenter.answerReject();
    frame.onActionSettingsTriggered();
    EXPECT_TRUE(frame.autosaveTimer().isActive());
}

TEST_F(MainWindowLayoutTest, EmptyAuthorTakesTheConfiguredOneAndASetOneStays)
{
    MainWindow& frame = window();
    Settings::instance().set_savefile_author("Configured");
    PropertyElement& author = project->getProperty("Author");
    author.set("");
    frame.applySettings();
    EXPECT_EQ(author.get(), "Configured");
    author.set("Ada");
    frame.applySettings();
    EXPECT_EQ(author.get(), "Ada");
}

TEST_F(MainWindowLayoutTest, SlidePreviewGivesTheCentralViewTheSlideLook)
{
    MainWindow& frame = window();
    CentralView* view = frame.get_centralView();
    SlideElement* slide = project->createSlide("Intro");
    slide->setProperty("StyleSheet", "Bench--SlideView { background: red; }");
    slide->setProperty("StyleSheetID", "intro");

    applySlidePreviewStyle(view, slide, true);
    EXPECT_EQ(view->objectName(), "intro");
    EXPECT_TRUE(view->styleSheet().endsWith("\nBench--CentralGraphicsView { background: red; }"))
        << view->styleSheet().toStdString();
    EXPECT_FALSE(view->styleSheet().contains("Bench--SlideView"));

    for (bool preview : {false, true})
    {
        // Outside preview, or with the flows edited, the view has no look of its own.
        applySlidePreviewStyle(view, slide, true);
        applySlidePreviewStyle(view, preview ? static_cast<ElementBase*>(project.get()) : slide,
                               preview);
        EXPECT_EQ(view->objectName(), "");
        EXPECT_EQ(view->styleSheet(), "");
    }
    applySlidePreviewStyle(view, slide, true);
    frame.set_preview(false);
    frame.applyStylesheet();
    EXPECT_EQ(view->objectName(), "");
    EXPECT_EQ(view->styleSheet(), "");
}

} // namespace
} // namespace Bench
