// The property dock in the application: its place, the rows following the
// selection, a running flow's changes, an edit in progress kept, the
// block's writable flag, a command per click and the help of the chosen row.
// Timing policy: changes made by a running flow are waited for with
// Testing::eventually, whose bound only keeps a fault from hanging the test.
#include "Bench/Testing/PropertyDockFixture.h"

#include "Bench/FilterElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/MainWindow.h"
#include "Bench/Project.h"
#include "Bench/PropertyElement.h"
#include "Bench/Testing/Eventually.h"
#include "Bench/Testing/QtPrinters.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QUndoStack>

#include <vector>

namespace Bench
{
namespace
{

using Testing::shown;

class PropertyDockFollowTest : public Testing::PropertyDockFixture
{
};

TEST_F(PropertyDockFollowTest, TheDockIsPlacedAndNamed)
{
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->windowTitle(), "Properties");
    EXPECT_EQ(window.dockWidgetArea(dock), Qt::RightDockWidgetArea);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->headerItem()->text(0), "Name");
    EXPECT_EQ(view->headerItem()->text(1), "Value");
}

TEST_F(PropertyDockFollowTest, TheRowsFollowTheSelection)
{
    window.notifySelectionChanged(QSet<ElementBase*>{block, flow}, true);
    EXPECT_TRUE(rowNames().isEmpty());

    window.notifySelectionChanged(flow, true);
    EXPECT_TRUE(rowNames().contains("MinPeriod"));

    // Nothing selected: the edited element, here the project.
    window.notifySelectionCleared(true);
    EXPECT_TRUE(rowNames().contains("Author"));

    // The block goes: its rows go with it.
    window.notifySelectionChanged(block, true);
    flow->removeFilter(block);
    EXPECT_FALSE(rowNames().contains("Gain"));
}

TEST_F(PropertyDockFollowTest, ARunningFlowsChangesShowAndEditsGoOn)
{
    flow->getProperty("MinPeriod").set("5");
    flow->start();
    EXPECT_TRUE(Testing::eventually(
        [this]
        {
            QCoreApplication::processEvents();
            return shown(editor("Passes")).toInt() > 2;
        }));
    // An edit while the worker runs: the GUI does not wait on it for long.
    editor("Gain")->findChild<QDoubleSpinBox*>()->setValue(4);
    EXPECT_EQ(engineText("Gain"), "4");
    EXPECT_EQ(stack.text(stack.count() - 1), "Change property 'Gain'");
    flow->stop();
    QCoreApplication::processEvents();
    // The last count shows once the next tick has passed.
    EXPECT_TRUE(Testing::eventually(
        [this]
        {
            QCoreApplication::processEvents();
            return shown(editor("Passes")) == QString::fromStdString(engineText("Passes"));
        }));
}

TEST_F(PropertyDockFollowTest, AnEditInProgressIsNotOverwritten)
{
    auto* line = editor("Label")->findChild<QLineEdit*>();
    line->selectAll();
    QTest::keyClicks(line, "typing");
    block->getProperty("Label").set("from a script");
    EXPECT_EQ(line->text(), "typing");
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(engineText("Label"), "typing");
}

TEST_F(PropertyDockFollowTest, TheBlocksWritableFlagShowsAtOnce)
{
    auto* path = editor("Path")->findChild<QLineEdit*>();
    auto* browse = editor("Path")->findChild<QToolButton*>("browseButton");
    ASSERT_FALSE(path->isReadOnly());
    editor("Locked")->findChild<QCheckBox*>()->click();
    EXPECT_TRUE(path->isReadOnly());
    EXPECT_FALSE(browse->isEnabled());
    editor("Locked")->findChild<QCheckBox*>()->click();
    EXPECT_FALSE(path->isReadOnly());
    EXPECT_TRUE(browse->isEnabled());
}

TEST_F(PropertyDockFollowTest, EachClickRunsTheCommandOnce)
{
    auto* button = editor("Reset")->findChild<QPushButton*>();
    button->click();
    EXPECT_EQ(engineText("Resets"), "1");
    button->click();
    EXPECT_EQ(engineText("Resets"), "2");
    EXPECT_EQ(shown(editor("Resets")), "2");
    EXPECT_TRUE(presenter.presented().empty());
}

TEST_F(PropertyDockFollowTest, TheChosenRowIsTheCurrentPropertyTheHelpDockShows)
{
    std::vector<PropertyElement*> current;
    QObject::connect(&window, &MainWindow::currentPropertyChanged,
                     [&current](PropertyElement* property) { current.push_back(property); });
    view->setCurrentItem(item("Mode"));
    ASSERT_EQ(current.size(), 1u);
    EXPECT_EQ(current[0], &block->getProperty("Mode"));
    auto* title = window.findChild<QDockWidget*>("HelpDock")->findChild<QLabel*>("titleWidget");
    EXPECT_TRUE(title->text().contains("Mode")) << title->text();
    // Another selection rebuilds the rows without telling a current property.
    window.notifySelectionChanged(flow, true);
    EXPECT_EQ(current.size(), 1u);
}

} // namespace
} // namespace Bench
