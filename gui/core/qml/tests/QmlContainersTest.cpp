// Containers placing their children, and properties that stay live after the
// build.
#include "QmlTesting/QmlDocument.h"
#include "QmlWidgetsAndLayouts/QmlItemElements.h"
#include "QmlWidgetsAndLayouts/QmlMenuElements.h"
#include "QmlWidgetsAndLayouts/QmlRangeElements.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QMenuBar>
#include <QProgressBar>
#include <QQmlContext>
#include <QSignalSpy>
#include <QSplitter>
#include <QStackedWidget>
#include <QStringListModel>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace
{

using QmlTesting::QmlDocument;

// Loads the same document afresh for each test, with a string model that its elements can reach
// under the name "fruits".
class QmlContainersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The callback runs inside the QmlDocument constructor, before the document is created, so
        // its bindings find the model on their first evaluation.
        _document = std::make_unique<QmlDocument>(
            "Containers.qml", [this](QQmlEngine& engine)
            { engine.rootContext()->setContextProperty("fruits", &_fruits); });
        ASSERT_TRUE(_document->isLoaded()) << _document->log().join('\n').toStdString();
    }

    // Declared before _document and therefore destroyed after it, so the views never outlive the
    // model they show. Keep this order.
    QStringListModel _fruits{QStringList{"apple", "pear"}};
    std::unique_ptr<QmlDocument> _document;
};

TEST_F(QmlContainersTest, ContainersTakeTheirChildrenInOrder)
{
    auto* splitter = _document->object<QSplitter>("splitter");
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->orientation(), Qt::Vertical);
    EXPECT_FALSE(splitter->childrenCollapsible());
    // The count is checked along with the first position, so a child that is dropped or taken
    // twice is noticed too.
    EXPECT_EQ(splitter->count(), 5);
    EXPECT_EQ(splitter->widget(0), _document->object<QTabWidget>("tabs"));

    auto* tabs = _document->object<QTabWidget>("tabs");
    EXPECT_EQ(tabs->tabPosition(), QTabWidget::South);
    // The number of tabs is a fatal check because the lines below index into them.
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), "First");
    EXPECT_EQ(tabs->tabText(1), "Second");
    EXPECT_EQ(tabs->widget(1), _document->object<QLabel>("secondPage"));
    // The first page names no icon, and the tab must then have a null one.
    EXPECT_TRUE(tabs->tabIcon(0).isNull());

    auto* stack = _document->object<QStackedWidget>("stack");
    ASSERT_EQ(stack->count(), 2);
    EXPECT_EQ(stack->widget(1), _document->object<QLabel>("top"));

    // A group box takes a check once it is checkable.
    auto* group = _document->object<QGroupBox>("group");
    EXPECT_TRUE(group->isCheckable());
    EXPECT_TRUE(group->isChecked());
    EXPECT_EQ(group->title(), "Options");

    auto* grid = _document->object<QGridLayout>("grid");
    // The grid has to be the group box's own layout and not merely an object in the element tree.
    ASSERT_EQ(group->layout(), grid);
    EXPECT_EQ(grid->horizontalSpacing(), 3);
    int row, column, rowSpan, columnSpan;
    const int cell = grid->indexOf(_document->object<QLabel>("cell"));
    // indexOf gives -1 for a widget that is not in the grid. getItemPosition would then leave the
    // four integers unset, so the test must stop first.
    ASSERT_GE(cell, 0);
    grid->getItemPosition(cell, &row, &column, &rowSpan, &columnSpan);
    // The rectangle packs the cell into one comparison, with columns as x and width and rows as y
    // and height: column 2, row 1, two columns wide and one row high.
    EXPECT_EQ(QRect(column, row, columnSpan, rowSpan), QRect(2, 1, 2, 1));
    EXPECT_EQ(grid->itemAt(cell)->alignment(), Qt::AlignRight | Qt::AlignTop);
    // A layout nested in the grid is an item without a widget, so it is found through the item's
    // layout().
    EXPECT_EQ(grid->itemAtPosition(0, 0)->layout(), _document->object<QLayout>("inner"));

    auto* menu = _document->object<QMenu>("menu");
    ASSERT_NE(_document->window().menuBar(), nullptr);
    // value(0) returns null for an empty list instead of failing, so a menu bar without actions
    // fails the comparison without a crash.
    EXPECT_EQ(_document->window().menuBar()->actions().value(0), menu->menuAction());
    EXPECT_EQ(_document->window().centralWidget(), splitter);
}

TEST_F(QmlContainersTest, ChangesAfterTheBuildApplyAtOnce)
{
    auto* progress = _document->element<QmlProgressBar>("progress");
    progress->set_orientation(Qt::Vertical);
    EXPECT_EQ(progress->typed()->orientation(), Qt::Vertical);
    progress->set_maximum(50);
    EXPECT_EQ(progress->typed()->maximum(), 50);
    // 30 lies below the new maximum of 50, so the narrower range gives the progress bar no reason
    // to change its value.
    EXPECT_EQ(progress->typed()->value(), 30) << "only the maximum changes";

    auto* menu = _document->element<QmlMenu>("menu");
    menu->set_title("Renamed");
    EXPECT_EQ(menu->typed()->title(), "Renamed");
    QSignalSpy shown(menu, &QmlMenu::aboutToShow);
    // The widget's signal is emitted by hand, which tests the forwarding to the element without
    // opening a popup.
    emit menu->typed()->aboutToShow();
    EXPECT_EQ(shown.count(), 1);
}

TEST_F(QmlContainersTest, ViewsForwardTheirIndexSignals)
{
    auto* list = _document->element<QmlListView>("list");
    // Fatal, because the index used below belongs to _fruits and means nothing to a view of
    // another model.
    ASSERT_EQ(list->typed()->model(), &_fruits);
    QSignalSpy clicked(list, &QmlListView::clicked);
    QSignalSpy activated(list, &QmlListView::activated);
    const QModelIndex pear = _fruits.index(1);
    // Emitting directly keeps the test independent of the platform, since styles differ in whether
    // a single or a double click activates an item.
    emit list->typed()->clicked(pear);
    emit list->typed()->activated(pear);
    ASSERT_EQ(clicked.count(), 1);
    // This is the first argument of the first emission. The index must arrive unchanged, so row 1
    // of the model is still "pear".
    EXPECT_EQ(clicked.first().first().value<QModelIndex>(), pear);
    EXPECT_EQ(activated.count(), 1);

    // A null model leaves the view's model in place.
    list->set_model(nullptr);
    EXPECT_EQ(list->typed()->model(), &_fruits);
}

} // namespace
