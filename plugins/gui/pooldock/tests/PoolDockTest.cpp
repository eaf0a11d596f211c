// The pool dock loaded through the project's GUI plug-in element into the
// application's own main window, on the test plug-ins: the filter typed on
// the keyboard, the export rows inside groups, the selection it reports, its
// switch-version menus and what focus loss does to its selection.
#include "Bench/Testing/PinTestProject.h"
#include "QuillbenchVersion.h"

#include "Bench/FilterElement.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/MainWindow.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/Project.h"
#include "Bench/SelectionSynchronizer.h"
#include "Bench/SwitchVersionMenu.h"
#include "Bench/Testing/AnsweringPresenter.h"
#include "Bench/Testing/FixturePanelsPlugin.h"
#include "Bench/Testing/ModelChecker.h"
#include "Bench/Testing/QtPrinters.h"

#include "Weft/Core/ComponentVersion.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDockWidget>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Bench
{
namespace
{

using Rows = std::vector<std::string>;

// "Recorder" has "filt" among its keywords only, and only in its second one.
const char* const Help = "<help><filter name='FilterRecorder'><keywords>"
                         "<keyword>values</keyword><keyword>Filtered trace</keyword>"
                         "</keywords></filter></help>";

// The test plug-ins: PinTest 1.0.0 and FixturePanels, both loaded.
const Rows AllRows = {"PinTest-1.0.0", " Channels",    " CodeFiles",
                      " Device",       " ExportPin",   " HostAndEmbedded",
                      " Icon",         " IntPins",     " Latched",
                      " MissingGlyph", " NoiseFilter", " PinList",
                      " Recorder",     " Variadic",    "FixturePanels-1.0.0",
                      " Box",          " Button",      " Label",
                      " Script",       "Group",        "Custom sensor flow"};

// Runs the dock against a real main window. The members are built in declaration order before the
// constructor body: the project, the fixture panels, the presenter, then the window. The dock is
// loaded last, in the body, because its constructor looks up the main window. A new member that
// needs the window must be declared after it.
class PoolDockTest : public ::testing::Test
{
protected:
    PoolDockTest()
    {
        loadDock("PoolDock");
        dock = window.findChild<QDockWidget*>("PoolDock");
        view = dock->findChild<QTreeView*>("itemsView");
        filterEdit = dock->findChild<QLineEdit*>("filterEdit");
        for (QToolButton* button : dock->findChildren<QToolButton*>())
        {
            // The button has no object name, so its tool tip singles it out. If that text changes,
            // contextButton stays null.
            if (button->toolTip() == "Context menu for selected plugin/factory")
                contextButton = button;
        }
        window.show();
        // Keyboard focus goes to widgets of the active window, which the typing and focus tests
        // depend on.
        QApplication::setActiveWindow(&window);
    }

    ~PoolDockTest() override
    {
        // This body runs before the members are destroyed, so the docks are unloaded while the
        // window and the project still exist.
        for (PanelPluginElement* dockPlugin : docks)
            dockPlugin->unload();
    }

    void loadDock(const char* name)
    {
        PanelPluginElement* element = project.project()->createPanelPlugin(
            name, Weft::Core::ComponentVersion(QB_BENCH_VERSION));
        // For "PoolDock" the file is BenchPluginPoolDock-, the version and .so, next to the test
        // program. The version in the name is the one the element was created with.
        element->setPath(QCoreApplication::applicationDirPath() + "/BenchPlugin" + name +
                         "-" QB_BENCH_VERSION ".so");
        element->load();
        docks.push_back(element);
    }

    // Reads the proxy behind the view: rows that are filtered out are absent, children of
    // collapsed rows are present. A leading space in the expected texts marks a child row.
    Rows rows() const { return Testing::rowTexts(*view->model()); }

    // The shown row of that text, at any depth.
    QModelIndex row(const QString& text) const
    {
        // The search starts at the first row and stops at the first hit. With two versions of a
        // plug-in loaded, a type name occurs twice and the earlier row is returned.
        const QModelIndexList found =
            view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, text, 1,
                                 Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? QModelIndex() : found.first();
    }

    void click(const QModelIndex& index)
    {
        // ASSERT leaves this helper, not the test that called it, which then goes on without a
        // click.
        ASSERT_TRUE(index.isValid());
        // scrollTo also expands collapsed parents. Without that, a type row below a closed plug-in
        // has no visible rectangle to click.
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          view->visualRect(index).center());
    }

    // Sends real keys, because the dock listens to textEdited, which setText() does not emit. The
    // filter runs after each key, so "filt" passes through "f", "fi" and "fil".
    void type(const QString& text)
    {
        // Select what is there, so that typing replaces it.
        QTest::keyClick(filterEdit, Qt::Key_A, Qt::ControlModifier);
        // An empty string has no keys to send, so Backspace removes the selected text instead.
        if (text.isEmpty())
            QTest::keyClick(filterEdit, Qt::Key_Backspace);
        else
            QTest::keyClicks(filterEdit, text);
    }

    // The entries of the menu that a right click at pos opens (each with "+"
    // when enabled), or nothing when none opens.
    QStringList contextMenuAt(const QPoint& pos)
    {
        QStringList entries{};
        bool opened = false;
        // The dock opens its popup with exec(), which blocks sendEvent below. The timer is queued
        // beforehand and fires inside that nested loop, where it reads the entries and closes the
        // menu so that exec() returns.
        QTimer::singleShot(0,
                           [&]
                           {
                               auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                               if (!menu)
                                   return;
                               opened = true;
                               for (QAction* action : menu->actions())
                                   entries << action->text() + (action->isEnabled() ? "+" : "");
                               menu->close();
                           });
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, view->viewport()->mapToGlobal(pos));
        QCoreApplication::sendEvent(view->viewport(), &event);
        // When no menu opened, the timer is still pending. It has to fire here, since its lambda
        // refers to locals of this function.
        QCoreApplication::processEvents();
        return opened ? entries : QStringList();
    }

    SwitchVersionMenu& buttonMenu() const
    {
        // The button's one entry.
        return *qobject_cast<SwitchVersionMenu*>(contextButton->menu()->actions().value(0)->menu());
    }

    QSet<ElementBase*> shared() const { return window.getCurrentSelection()->getElements(); }

    Testing::PinTestProject project{"PoolDockTest", Help};
    PanelPluginElement* panels =
        Testing::loadFixturePanels(project.project(), FIXTURE_PANELS_FOLDER);
    // Declared before the window, so the presenter is in place while the window is built and until
    // it is destroyed.
    Testing::AnsweringPresenter presenter;
    ScopedDialogPresenter scoped{presenter};
    MainWindow window{project.project(), nullptr};
    std::vector<PanelPluginElement*> docks;
    QDockWidget* dock = nullptr;
    QTreeView* view = nullptr;
    QLineEdit* filterEdit = nullptr;
    QToolButton* contextButton = nullptr;
};

TEST_F(PoolDockTest, TheTreeListsTheLoadedTypesAndTheFixedItems)
{
    EXPECT_EQ(rows(), AllRows);
    // The pictures come from the GUI core's resources.
    ASSERT_NE(contextButton, nullptr);
    // An icon made from a path that does not exist can still be non-null, so the test asks for a
    // pixmap.
    EXPECT_FALSE(contextButton->icon().pixmap(16, 16).isNull());
    for (const char* fixed : {"Group", "Custom sensor flow"})
    {
        EXPECT_FALSE(row(fixed).data(Qt::DecorationRole).value<QIcon>().pixmap(16, 16).isNull())
            << fixed;
    }
    // Nothing selected: nothing to offer.
    EXPECT_FALSE(contextButton->isEnabled());
    EXPECT_EQ(contextButton->menu()->actions().size(), 1);

    // Closing hides: the Layout menu brings it back.
    dock->close();
    EXPECT_TRUE(dock->isHidden());
    EXPECT_EQ(window.findChild<QDockWidget*>("PoolDock"), dock);
}

TEST_F(PoolDockTest, TheTypedFilterKeepsMatchesTheirAncestorsAndTheChildrenOfMatches)
{
    Testing::ModelChecker check(view->model());
    const struct
    {
        const char* typed;
        Rows shown;
    } cases[] = {
        // By name in any case, by a later keyword; the plug-in row comes along.
        {"filt", {"PinTest-1.0.0", " NoiseFilter", " Recorder"}},
        {"BOX", {"FixturePanels-1.0.0", " Box"}},
        // A matching plug-in row keeps all its children.
        {"fixturepan", {"FixturePanels-1.0.0", " Box", " Button", " Label", " Script"}},
        {"group", {"Group"}},
        {"no such item", {}},
        {"", AllRows},
    };
    // The cases share one dock, each text replacing the one before. The last one empties the edit
    // and must bring back the full list.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        type(c.typed);
        EXPECT_EQ(filterEdit->text(), c.typed);
        EXPECT_EQ(rows(), c.shown);
        // With no rows there is nothing to look up, and clearing the text does not expand the
        // tree.
        if (!c.shown.empty() && *c.typed)
        {
            EXPECT_TRUE(view->isExpanded(row(c.shown.front().c_str())));
        }
    }
}

TEST_F(PoolDockTest, ExportRowsAppearOnceInsideGroupsAndGoForAFlow)
{
    FilterGroupElement* outer = project.flow()->createGroup("outer");
    FilterGroupElement* inner = outer->createGroup("inner");
    const Rows exports = {"Export input pin", "Export output pin"};
    auto exportRows = [this]
    {
        Rows found;
        for (const std::string& text : rows())
        {
            // True for texts that start with "Export ". The export rows are at the top level, so
            // no indent precedes the word.
            if (text.rfind("Export ", 0) == 0)
                found.push_back(text);
        }
        return found;
    };

    window.setEditingElement(project.flow());
    EXPECT_EQ(exportRows(), Rows{});
    window.setEditingElement(outer);
    EXPECT_EQ(exportRows(), exports);
    // From one group straight into a nested one: the rows are already there and must not appear
    // twice.
    window.setEditingElement(inner);
    EXPECT_EQ(exportRows(), exports);
    const QModelIndex input = row("Export input pin");
    EXPECT_TRUE(view->model()->flags(input) & Qt::ItemIsDragEnabled);
    EXPECT_FALSE(input.data(Qt::DecorationRole).isNull());
    window.setEditingElement(project.otherFlow());
    EXPECT_EQ(exportRows(), Rows{});
    // The other rows, and their order, are unchanged by the coming and going.
    EXPECT_EQ(rows(), AllRows);
}

TEST_F(PoolDockTest, ATypeRowBecomesTheSelectionTheGroupRowNothing)
{
    // A second dock that shows the shared selection proves that the click reaches beyond the pool.
    loadDock("HelpDock");
    auto* helpTitle = window.findChild<QDockWidget*>("HelpDock")->findChild<QLabel*>("titleWidget");
    FilterFactoryElement* noise = project.factory("FilterNoiseFilter");

    click(row("NoiseFilter"));
    EXPECT_EQ(shared(), QSet<ElementBase*>{noise});
    EXPECT_TRUE(helpTitle->text().contains("NoiseFilter (PinTest-1.0.0)"))
        << helpTitle->text().toStdString();
    EXPECT_TRUE(contextButton->isEnabled());
    EXPECT_EQ(buttonMenu().getContext(), noise);
    // One version, no blocks: nothing to switch.
    EXPECT_FALSE(buttonMenu().isEnabled());

    click(row("PinTest-1.0.0"));
    EXPECT_EQ(shared(), QSet<ElementBase*>{project.plugin()});

    click(row("Group"));
    EXPECT_FALSE(contextButton->isEnabled());
    EXPECT_EQ(buttonMenu().getContext(), nullptr);
    // "Group" has no element to report, so the plug-in from the click before remains selected.
    EXPECT_EQ(shared(), QSet<ElementBase*>{project.plugin()});
}

TEST_F(PoolDockTest, TheSwitchVersionMenusNeedTwoLoadedVersionsAndInstances)
{
    FilterElement* block = nullptr;
    // The steps build on each other. Blocks and versions go 0 and 1, 1 and 1, 1 and 2, then 0 and
    // 2; the menu is enabled in the third alone, where there is both a block to move and a version
    // to move it to.
    const struct
    {
        const char* step;
        std::function<void()> change;
        bool enabled;
    } steps[] = {
        {"one version, no block", [] {}, false},
        {"one version, a block", [&] { block = project.add(project.flow(), "a", "FilterDevice"); },
         false},
        {"two versions, a block", [&] { project.loadPlugin("1.1.0"); }, true},
        {"two versions, no block", [&] { project.flow()->removeFilter(block); }, false},
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE(s.step);
        s.change();
        // Selected afresh: the menus are made for the selection.
        click(row("Box"));
        // "Device" may still be current from the step before, and currentRowChanged is silent when
        // the row stays the same. The click on "Box" makes this one count.
        click(row("Device"));
        EXPECT_EQ(buttonMenu().getContext(), project.factory("FilterDevice"));
        EXPECT_EQ(buttonMenu().isEnabled(), s.enabled);
        // The popup holds a separate menu, which must agree with the button's: "Switch version (1
        // block)+" in the third step, "Switch version" in the others.
        EXPECT_EQ(contextMenuAt(view->visualRect(row("Device")).center()),
                  QStringList{buttonMenu().title() + (s.enabled ? "+" : "")});
    }
}

TEST_F(PoolDockTest, SwitchingFromTheButtonMenuMovesTheBlocksAndRefreshesTheMenu)
{
    FilterPluginElement* newer = project.loadPlugin("1.1.0");
    project.add(project.flow(), "a", "FilterDevice");
    click(row("Device"));
    SwitchVersionMenu& menu = buttonMenu();
    ASSERT_TRUE(menu.isEnabled());
    EXPECT_EQ(menu.title(), "Switch version (1 block)");
    QAction* entry = nullptr;
    for (QAction* action : menu.actions())
    {
        if (action->text() == "1.1.0")
            entry = action;
    }
    ASSERT_NE(entry, nullptr);
    // Runs the entry as a click would, without opening the menu and its nested event loop.
    entry->trigger();

    ASSERT_EQ(project.flow()->getFilters().size(), 1);
    // The block is read from the flow again, so the test holds whether the switch keeps the object
    // or replaces it.
    EXPECT_EQ(project.flow()->getFilters().front()->getFactory()->getPlugin(), newer);
    EXPECT_TRUE(presenter.presented().empty());
    // The 1.0.0 type has no block left.
    EXPECT_FALSE(menu.isEnabled());
    // The count leaves the title because refresh() hides it along with disabling the menu.
    EXPECT_EQ(menu.title(), "Switch version");
}

TEST_F(PoolDockTest, RightClickOnEmptySpaceOrTheGroupRowOpensNoMenu)
{
    // A point just above the lower edge. No filter was typed, so the tree is still collapsed to
    // four top-level rows, which end well above it.
    EXPECT_EQ(contextMenuAt(QPoint(5, view->viewport()->height() - 2)), QStringList());
    EXPECT_EQ(contextMenuAt(view->visualRect(row("Group")).center()), QStringList());
    EXPECT_EQ(contextMenuAt(view->visualRect(row("Box")).center()).size(), 1);
}

TEST_F(PoolDockTest, LosingFocusClearsTheSelectionUnlessAPopupTookIt)
{
    click(row("Box"));
    ASSERT_TRUE(view->selectionModel()->hasSelection());
    // The dock must hold the focus itself, since its own focusOutEvent decides about the
    // selection.
    dock->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(dock->hasFocus());

    // The button's menu pops up and goes.
    QTimer::singleShot(0, [] { QApplication::activePopupWidget()->close(); });
    // Returns once the menu has closed, so the timer that closes it has to be queued first.
    contextButton->showMenu();
    EXPECT_TRUE(view->selectionModel()->hasSelection());
    EXPECT_TRUE(view->currentIndex().isValid());

    // Back in the window, the filter edit takes the focus.
    QApplication::setActiveWindow(&window);
    dock->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(dock->hasFocus());
    // Tab is not a popup reason and no popup is open, so this loss counts as leaving the dock.
    filterEdit->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(view->selectionModel()->hasSelection());
    EXPECT_FALSE(view->currentIndex().isValid());
    EXPECT_FALSE(contextButton->isEnabled());
}

} // namespace
} // namespace Bench
