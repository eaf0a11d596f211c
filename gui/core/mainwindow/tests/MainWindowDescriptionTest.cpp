// The window as its description builds it: every action with its texts and
// shortcut, the menus and tool bars in order, and when each action is enabled.
#include "MainWindowFixture.h"

#include "Bench/MainWindowState.h"

#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <map>
#include <set>
#include <vector>

namespace Bench
{
namespace
{

using Testing::MainWindowFixture;
using Names = std::set<std::string>;

// One expected action. name is the object name that action() looks it up by, and the other three
// fields are compared with the real action as exact strings.
struct ActionRow
{
    const char* name;
    // Compared as it stands, with the mnemonic sign kept: the reload action has to return
    // "&Reload", not "Reload".
    const char* text;
    // Written in Qt's portable form, so the same string holds on each platform. An empty string
    // means that the action must have no shortcut, because an empty key sequence converts to an
    // empty string.
    const char* shortcut;
    const char* toolTip;
};

// Serves two purposes: the first test compares each row with the real action, and enabledActions()
// asks just these names whether they are enabled. actionUndo and actionRedo stand in the menus but
// have no row, so the enabled sets say nothing about them.
const ActionRow Actions[] = {
    {"actionExit", "Exit", "Ctrl+Q", "Exit the application"},
    {"actionAbout", "About...", "Ctrl+,", "Show more informations about Bench"},
    {"actionSaveProject", "Save", "Ctrl+S", "Save the project"},
    {"actionOpenProject", "Open...", "Ctrl+O", "Open an existing project from file"},
    {"actionSaveAsProject", "Save As...", "Ctrl+Shift+S",
     "Save the project under another savefile"},
    {"actionNewProject", "New empty flow", "Ctrl+N", "Create a new empty project"},
    {"actionImportProject", "Import...", "",
     "Import a project file or a core file in the current project"},
    {"actionExportCore", "Export Core...", "",
     "Export current project in a .core file that is directly compatible with Weft"},
    {"actionStartStop", "Start/Stop", "F9", "Start/Stop all flows"},
    {"actionFitInView", "Fit in view", "Ctrl+F", "Fit all items from the scene in central view"},
    {"actionStepByStep", "Step by step", "F10", "Run step by step"},
    {"actionScreenshot", "Screenshot...", "", "Screenshot"},
    {"actionSettings", "Settings...", "", "Edit settings of Bench"},
    {"actionSlideViewer", "Slideshow", "F5",
     "Launch the demo (sequence of slides) in a new window"},
    {"actionSlidePreviewMode", "Slide preview", "F6",
     "Switch the view of slide builder to preview mode (as in slideshow)"},
    {"actionZoomIn", "Zoom In", "Ctrl++", "Zoom closer"},
    {"actionZoomOut", "Zoom Out", "Ctrl+-", "Zoom farther"},
    {"actionDelete", "Delete", "Del", "Remove selected items"},
    {"actionRename", "Rename", "F2", "Rename current element"},
    {"actionAddInputPin", "Add input pin", "", "Add input pin on selected items"},
    {"actionAddOutputPin", "Add output pin", "", "Add output pin on selected items"},
    {"actionGroup", "Group", "Ctrl+G", "Group several blocks"},
    {"actionUngroup", "Ungroup", "Ctrl+Shift+G", "Ungroup the selected group"},
    {"actionReloadProject", "&Reload", "Ctrl+R", "Reload current project"},
    {"actionEditGroup", "Edit group", "", "Edit the selected group"},
    {"actionCloseGroup", "Close group", "", "Close the current group"},
    {"actionExportingPin", "Export pin", "", "Export this pin with parent of this group"},
    {"actionSharingPin", "Share pin", "", "Share this output pin with slides"},
    // Without a tool tip of their own, actions show their text.
    {"actionWelcome", "Get Started", "", "Get Started"},
    {"actionTutorial", "Interactive tutorial", "", "Interactive tutorial"},
    {"actionResetLayout", "Reset Layout", "", "Reset Layout"},
    {"actionSelectAll", "Select all", "Ctrl+A", "Select all items"},
    {"actionCopy", "Copy", "Ctrl+C", "Copy selected items"},
    {"actionCut", "Cut", "Ctrl+X", "Cut selected items"},
    {"actionPaste", "Paste", "Ctrl+V", "Paste clipboard content"},
    {"actionPasteInPlace", "Paste in place", "Ctrl+Shift+V", "Paste clipboard content in place"},
    {"actionGenerateCode", "Generate code", "", "Generate code"},
    {"actionConvertToEmbeddableGroup", "Convert to custom sensor flow", "",
     "Convert to custom sensor flow"},
};

using FlagUpdater = bool (SelectionFlags::*)(const bool&);
// Pointers to the update methods, so that one loop can set or clear the whole selection state.
// resetState() relies on this list: a flag that a row sets but that is not listed here would stay
// set for the rows after it.
const FlagUpdater AllFlags[] = {&SelectionFlags::update_deletable,
                                &SelectionFlags::update_inputPinAdjustable,
                                &SelectionFlags::update_outputPinAdjustable,
                                &SelectionFlags::update_renamable,
                                &SelectionFlags::update_copyable,
                                &SelectionFlags::update_groupable,
                                &SelectionFlags::update_ungroupable,
                                &SelectionFlags::update_editable,
                                &SelectionFlags::update_sharable,
                                &SelectionFlags::update_exportable};

// An entry of a menu or tool bar: the action's object name, "-" for a
// separator, "menu:<name or title>" for a submenu, else the action's text.
std::string entryOf(const QAction* action)
{
    // Separators are asked about first because Qt represents them as actions too. A named one
    // keeps its name behind the dash, so the separator named menuNewSeparator becomes
    // "-menuNewSeparator" while an unnamed one is just "-".
    if (action->isSeparator())
        return action->objectName().isEmpty() ? "-" : "-" + action->objectName().toStdString();
    // The object name wins over the title: the submenu named subMenuNew becomes "menu:subMenuNew"
    // whatever title it shows. The title is used only when there is no name.
    if (const QMenu* menu = action->menu())
        return "menu:" +
               (menu->objectName().isEmpty() ? menu->title() : menu->objectName()).toStdString();
    // An action without an object name appears by its text, as "New window" does in the window
    // menu.
    return (action->objectName().isEmpty() ? action->text() : action->objectName()).toStdString();
}

// Keeps the order in which the widget holds its actions, so comparing two results checks order as
// well as content. Hidden actions are listed too, which the test of the pin actions depends on.
std::vector<std::string> entriesOf(const QWidget& widget)
{
    std::vector<std::string> entries;
    for (const QAction* action : widget.actions())
        entries.push_back(entryOf(action));
    return entries;
}

// Adds to the fixture a way to read the enabled state of the whole window as one set, and a way to
// put the window back between the rows of a table.
class MainWindowDescriptionTest : public MainWindowFixture
{
protected:
    // The named actions of the description (and "New window") that are enabled.
    Names enabledActions()
    {
        // A set, so two results are equal when they hold the same names, whatever the order of the
        // table.
        Names names;
        for (const ActionRow& row : Actions)
            if (action(row.name)->isEnabled())
                names.insert(row.name);
        // This action has no object name and so no row in the table. It is added by hand under its
        // text.
        if (newWindow()->isEnabled())
            names.insert("New window");
        return names;
    }

    // Back to the state of a fresh window.
    static void resetState(MainWindow& w)
    {
        // One window serves all the rows of ActionsFollowTheWindowState, so whatever a row changes
        // has to be set back here. A new row that touches another property needs a line here as
        // well.
        SelectionFlags& flags = *w.get_selectionFlags();
        for (bool (SelectionFlags::*update)(const bool&) : AllFlags)
            (flags.*update)(false);
        w.update_welcomeScreenVisible(false);
        SelectedItems& items = *w.get_selectedItems();
        // The counts are set back one by one, since two rows can use different ones: one row sets
        // embeddableGroups to 1, another sets groups to 1, and neither may see the other's value.
        items.update_count(0);
        items.update_groups(0);
        items.update_embeddableGroups(0);
        w.get_editingView()->update_mode(EditingView::ProjectView);
        // Not everything goes back to false: the fresh window can zoom, and the idle set contains
        // the two zoom actions and "Fit in view".
        w.get_editingView()->update_zoomable(true);
        w.update_opened(false);
        w.update_selectable(false);
        w.update_pasteable(false);
        w.set_started(false);
    }

    // Searches all actions below the window by text, because this one has no object name to look
    // up. Gives nullptr when there is none; enabledActions() uses the result directly, so the
    // action has to exist there.
    QAction* newWindow()
    {
        for (QAction* candidate : window().findChildren<QAction*>())
            if (candidate->text() == "New window")
                return candidate;
        return nullptr;
    }
};

TEST_F(MainWindowDescriptionTest, EveryActionHasItsTextsAndShortcut)
{
    for (const ActionRow& row : Actions)
    {
        // The checks in this loop share their line numbers for all rows, so the trace is what
        // tells which action failed.
        SCOPED_TRACE(row.name);
        QAction* found = action(row.name);
        // An assertion rather than an expectation: the lines below use the pointer, so the test
        // must stop when the action is missing.
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->text().toStdString(), row.text);
        // The portable form does not depend on language or platform, unlike the native form that
        // Qt shows to the user.
        EXPECT_EQ(found->shortcut().toString(QKeySequence::PortableText).toStdString(),
                  row.shortcut);
        EXPECT_EQ(found->toolTip().toStdString(), row.toolTip);
    }
    ASSERT_NE(newWindow(), nullptr);
    // The missing name is a rule here, not an accident: newWindow() finds the action by its text
    // and entryOf() lists it by its text.
    EXPECT_TRUE(newWindow()->objectName().isEmpty());
    EXPECT_TRUE(newWindow()->shortcut().isEmpty());
    // With auto repeat, holding the key down triggers the action again and again, so keeping F10
    // pressed runs step after step.
    EXPECT_TRUE(action("actionStepByStep")->autoRepeat());
    // Both slide actions hold an on or off state, which a plain command does not have.
    EXPECT_TRUE(action("actionSlideViewer")->isCheckable());
    EXPECT_TRUE(action("actionSlidePreviewMode")->isCheckable());
}

TEST_F(MainWindowDescriptionTest, MenusHoldTheirEntriesInOrder)
{
    // Keyed by the menus' object names. The map sorts its keys, which does no harm, because the
    // order of the menus themselves is checked on the bar below and each vector keeps the order of
    // its own entries. subMenuRecent has no row, so its entries are not compared.
    const std::map<std::string, std::vector<std::string>> menus = {
        {"menuFile",
         {"menu:subMenuNew", "actionOpenProject", "menu:subMenuRecent", "-", "actionSaveProject",
          "actionSaveAsProject", "actionReloadProject", "-", "actionImportProject",
          "actionExportCore", "-", "actionExit"}},
        {"subMenuNew", {"actionNewProject", "-menuNewSeparator"}},
        {"menuEdit",
         {"actionUndo", "actionRedo", "-", "actionCopy", "actionCut", "actionPaste",
          "actionPasteInPlace", "-", "actionSelectAll", "actionDelete", "actionRename", "-",
          "actionSharingPin", "actionExportingPin", "actionAddInputPin", "actionAddOutputPin"}},
        {"menuView",
         {"actionZoomIn", "actionZoomOut", "actionFitInView", "-", "actionSlidePreviewMode"}},
        {"menuGroup", {"actionGroup", "actionUngroup", "-", "actionEditGroup", "actionCloseGroup"}},
        {"menuTools", {"actionScreenshot", "-", "actionSettings"}},
        {"menuRun", {"actionStartStop", "actionStepByStep", "-", "actionSlideViewer"}},
        {"menuWindow", {"menu:Layout", "actionResetLayout", "-", "New window"}},
        // The documents of the shipped help index come before "About...".
        {"menuHelp",
         {"actionWelcome", "actionTutorial", "-", "Quillbench user documentation",
          "Hardware quick start guide", "-", "actionAbout"}},
    };
    QMenuBar* bar = window().getMainMenuBar();
    ASSERT_EQ(bar->objectName(), "menubar");
    // Compares the whole bar at once, so a menu that is added, missing or moved fails here even if
    // its own entries are right.
    EXPECT_EQ(entriesOf(*bar),
              (std::vector<std::string>{"menu:menuFile", "menu:menuEdit", "menu:menuView",
                                        "menu:menuGroup", "menu:menuTools", "menu:menuRun",
                                        "menu:menuWindow", "menu:menuHelp"}));
    for (const auto& [name, entries] : menus)
    {
        SCOPED_TRACE(name);
        // findChild looks through all levels below the bar, so the nested subMenuNew is found by
        // the same call as the top menus.
        const auto* menu = bar->findChild<QMenu*>(QString::fromStdString(name));
        ASSERT_NE(menu, nullptr);
        // The comparison is complete: an extra entry or a separator in another place fails as
        // surely as a missing entry.
        EXPECT_EQ(entriesOf(*menu), entries);
    }
    EXPECT_FALSE(bar->findChild<QMenu*>("subMenuNew")->icon().isNull());
    EXPECT_FALSE(bar->findChild<QMenu*>("subMenuRecent")->icon().isNull());
}

TEST_F(MainWindowDescriptionTest, ToolBarsComeInOrderAndDoNotFloat)
{
    // A vector of pairs instead of a map, because the position of each bar counts: it is compared
    // by index with the bars found in the window.
    const std::vector<std::pair<std::string, std::vector<std::string>>> bars = {
        {"fileBar",
         {"actionNewProject", "actionOpenProject", "actionSaveProject", "actionReloadProject"}},
        {"actionBar",
         {"actionUndo", "actionRedo", "-", "actionCopy", "actionCut", "actionPaste", "-",
          "actionDelete", "actionRename", "-", "actionSharingPin", "actionExportingPin",
          "actionAddInputPin", "actionAddOutputPin"}},
        {"groupBar", {"actionGroup", "actionUngroup", "-", "actionEditGroup", "actionCloseGroup"}},
        {"viewBar", {"actionZoomIn", "actionZoomOut", "actionFitInView"}},
        {"settingsBar", {"actionSettings"}},
        {"playBar", {"actionSlideViewer", "actionStartStop", "actionStepByStep"}},
    };
    // findChildren walks the object tree in the order of the children, so the result gives the
    // bars in the order in which the window holds them.
    const QList<QToolBar*> found = window().findChildren<QToolBar*>();
    // Equal sizes make found[i] valid for each i in the loop below, and a tool bar that is not in
    // the table fails here.
    ASSERT_EQ(found.size(), int(bars.size()));
    for (std::size_t i = 0; i < bars.size(); ++i)
    {
        SCOPED_TRACE(bars[i].first);
        const QToolBar* bar = found[int(i)];
        EXPECT_EQ(bar->objectName().toStdString(), bars[i].first);
        EXPECT_EQ(entriesOf(*bar), bars[i].second);
        EXPECT_FALSE(bar->isFloatable());
        EXPECT_EQ(bar->allowedAreas(), Qt::AllToolBarAreas);
        // The cast only fits the parameter type of toolBarArea, which asks for the area and leaves
        // the bar as it is.
        EXPECT_EQ(window().toolBarArea(const_cast<QToolBar*>(bar)), Qt::TopToolBarArea);
    }
}

// Hidden actions keep their places in the menu and the tool bar, so that
// showing one moves no other entry.
TEST_F(MainWindowDescriptionTest, PinActionsHideInTheOtherViewAndKeepTheirPlaces)
{
    MainWindow& frame = window();
    // A widget counts as visible only once its window is shown. Without this line the checks of
    // the tool buttons would see false for each of them.
    frame.show();
    auto* bar = frame.findChild<QToolBar*>("actionBar");
    auto* edit = frame.getMainMenuBar()->findChild<QMenu*>("menuEdit");
    // Taken before the view changes for the first time, to be compared with the lists after the
    // last change.
    const std::vector<std::string> barEntries = entriesOf(*bar);
    const std::vector<std::string> menuEntries = entriesOf(*edit);
    QAction* exportPin = action("actionExportingPin");
    QAction* sharePin = action("actionSharingPin");

    // The window starts in the project view, where a pin can be shared but not exported.
    EXPECT_FALSE(exportPin->isVisible());
    EXPECT_TRUE(sharePin->isVisible());
    // The bar still has a button for the hidden action; if the action had been removed from the
    // bar, this would be nullptr. The assertion also guards the next line, which uses the button.
    ASSERT_NE(bar->widgetForAction(exportPin), nullptr);
    EXPECT_FALSE(bar->widgetForAction(exportPin)->isVisible());
    EXPECT_TRUE(bar->widgetForAction(sharePin)->isVisible());

    // The group view turns the pair round: exporting appears and sharing goes.
    frame.get_editingView()->update_mode(EditingView::GroupView);
    QCoreApplication::processEvents(); // the bar lays its buttons out later
    EXPECT_TRUE(exportPin->isVisible());
    EXPECT_FALSE(sharePin->isVisible());
    EXPECT_TRUE(bar->widgetForAction(exportPin)->isVisible());
    EXPECT_FALSE(bar->widgetForAction(sharePin)->isVisible());

    // In the slide view neither action shows. Only the actions are asked here, not their buttons,
    // so there is no need to process events first.
    frame.get_editingView()->update_mode(EditingView::SlideView);
    EXPECT_FALSE(exportPin->isVisible());
    EXPECT_FALSE(sharePin->isVisible());
    // Both lists include hidden actions, so they stay equal only if each action was hidden in
    // place and not taken out and inserted again.
    EXPECT_EQ(entriesOf(*bar), barEntries);
    EXPECT_EQ(entriesOf(*edit), menuEntries);
}

TEST_F(MainWindowDescriptionTest, TutorialEntryHiddenWithoutTutorial)
{
    // The test programs' folder holds no tutorials.
    EXPECT_EQ(window().get_tutorialUrl(), QString());
    // With an empty address there is nothing to start, so the entry is hidden and, as a hidden
    // action, also missing from the enabled sets of the next test.
    EXPECT_FALSE(action("actionTutorial")->isVisible());
}

TEST_F(MainWindowDescriptionTest, ActionsFollowTheWindowState)
{
    MainWindow& frame = window();
    // Gives the test a known start: the two paste actions are not in the idle set, so they must be
    // off before the first comparison.
    frame.update_pasteable(false);
    // A hidden action is disabled: "Interactive tutorial" without a tutorial.
    const Names always = {"actionExit",          "actionAbout",         "actionSaveProject",
                          "actionOpenProject",   "actionSaveAsProject", "actionNewProject",
                          "actionImportProject", "actionSettings",      "actionWelcome",
                          "New window"};
    // Starts from the ten names that stay enabled even under the welcome screen and adds the ten
    // that need the project in view, so idle holds 20 names.
    Names idle = always;
    idle.insert({"actionExportCore", "actionStartStop", "actionFitInView", "actionStepByStep",
                 "actionScreenshot", "actionSlideViewer", "actionSlidePreviewMode", "actionZoomIn",
                 "actionZoomOut", "actionResetLayout"});
    // Each row below is written as a difference from idle. If idle itself is wrong, all the rows
    // would fail for the same reason, so the test ends here.
    ASSERT_EQ(enabledActions(), idle);

    // Works on a copy of idle, so no row can alter the base of another. plus({"actionDelete"})
    // gives 20 + 1 = 21 names.
    const auto plus = [&](const Names& names)
    {
        Names result = idle;
        result.insert(names.begin(), names.end());
        return result;
    };
    // The opposite of plus, again on a copy: without the three zoom actions 17 names remain.
    const auto minus = [&](const Names& names)
    {
        Names result = idle;
        for (const std::string& name : names)
            result.erase(name);
        return result;
    };
    struct Row
    {
        const char* what;
        std::function<void(MainWindow&)> change;
        // Since the set is complete, a row also fails when its change enables an action that it
        // should leave alone.
        Names enabled; // the whole set
    };
    // These three helpers shorten the rows. The lambdas in the table hold references to them,
    // which stays valid because the table is used only within this test.
    const auto flags = [](MainWindow& w) { return w.get_selectionFlags(); };
    const auto items = [](MainWindow& w) { return w.get_selectedItems(); };
    const auto view = [](MainWindow& w) { return w.get_editingView(); };
    const Row rows[] = {
        {"deletable", [&](MainWindow& w) { flags(w)->update_deletable(true); },
         plus({"actionDelete"})},
        {"renamable", [&](MainWindow& w) { flags(w)->update_renamable(true); },
         plus({"actionRename"})},
        {"inputPinAdjustable", [&](MainWindow& w) { flags(w)->update_inputPinAdjustable(true); },
         plus({"actionAddInputPin"})},
        {"outputPinAdjustable", [&](MainWindow& w) { flags(w)->update_outputPinAdjustable(true); },
         plus({"actionAddOutputPin"})},
        {"groupable", [&](MainWindow& w) { flags(w)->update_groupable(true); },
         plus({"actionGroup"})},
        {"ungroupable", [&](MainWindow& w) { flags(w)->update_ungroupable(true); },
         plus({"actionUngroup"})},
        {"editable", [&](MainWindow& w) { flags(w)->update_editable(true); },
         plus({"actionEditGroup"})},
        {"copyable", [&](MainWindow& w) { flags(w)->update_copyable(true); },
         plus({"actionCopy", "actionCut"})},
        {"sharable in the project view", [&](MainWindow& w) { flags(w)->update_sharable(true); },
         plus({"actionSharingPin"})},
        {"exportable in the project view",
         [&](MainWindow& w) { flags(w)->update_exportable(true); }, idle},
        {"group view", [&](MainWindow& w) { view(w)->update_mode(EditingView::GroupView); },
         plus({"actionCloseGroup"})},
        {"exportable in a group view",
         [&](MainWindow& w)
         {
             // Both flags are set, yet only the export action joins: sharing is hidden in a group
             // view and so stays disabled. The result is idle plus two names, where the same
             // export flag in the project view adds none.
             view(w)->update_mode(EditingView::GroupView);
             flags(w)->update_exportable(true);
             flags(w)->update_sharable(true);
         },
         plus({"actionCloseGroup", "actionExportingPin"})},
        {"opened", [](MainWindow& w) { w.update_opened(true); }, plus({"actionReloadProject"})},
        {"selectable", [](MainWindow& w) { w.update_selectable(true); }, plus({"actionSelectAll"})},
        {"pasteable", [](MainWindow& w) { w.update_pasteable(true); },
         plus({"actionPaste", "actionPasteInPlace"})},
        {"started", [](MainWindow& w) { w.set_started(true); }, minus({"actionStepByStep"})},
        {"not zoomable", [&](MainWindow& w) { view(w)->update_zoomable(false); },
         minus({"actionFitInView", "actionZoomIn", "actionZoomOut"})},
        {"one custom sensor flow",
         [&](MainWindow& w)
         {
             // One selected item that is an embeddable group enables code generation. groups stays
             // 0, so the conversion action stays disabled.
             items(w)->update_count(1);
             items(w)->update_embeddableGroups(1);
         },
         plus({"actionGenerateCode"})},
        {"one group",
         [&](MainWindow& w)
         {
             // The counterpart of the row above: the single item counts in groups and not in
             // embeddableGroups, which offers the conversion and not the code generation.
             items(w)->update_count(1);
             items(w)->update_groups(1);
         },
         plus({"actionConvertToEmbeddableGroup"})},
        {"welcome screen over a full selection",
         [&](MainWindow& w)
         {
             // Everything that could enable an action is switched on beneath the welcome screen,
             // and still just the ten names of always remain. The welcome screen therefore
             // outweighs the selection flags and the opened, selectable and pasteable states.
             w.update_welcomeScreenVisible(true);
             for (bool (SelectionFlags::*update)(const bool&) : AllFlags)
                 (flags(w)->*update)(true);
             w.update_opened(true);
             w.update_selectable(true);
             w.update_pasteable(true);
         },
         always},
        {"two groups",
         [&](MainWindow& w)
         {
             // The conversion takes a single group: with count 2 and groups 2 nothing is added to
             // idle.
             items(w)->update_count(2);
             items(w)->update_groups(2);
         },
         idle},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        row.change(frame);
        EXPECT_EQ(enabledActions(), row.enabled);

        // Undoes the row and checks that it is undone. Without this a leftover state would show up
        // as a failure of a later row; the assertion stops at the row that caused it.
        resetState(frame);
        ASSERT_EQ(enabledActions(), idle);
    }
}

} // namespace
} // namespace Bench
