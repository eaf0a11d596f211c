// Where each element's object lands in its container.
#include "QmlTesting/QmlDocument.h"
#include "QmlWidgetsAndLayouts/QmlMenuElements.h"

#include <QBoxLayout>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <gtest/gtest.h>

namespace
{

using QmlTesting::QmlDocument;

// A macro because it declares the document in the caller's scope, and because ASSERT_TRUE must
// return from the test itself. It expands to two statements, so it needs a block of its own, and
// the caller supplies the final semicolon.
#define LOAD(document, name)                                                                       \
    QmlDocument document(name);                                                                    \
    ASSERT_TRUE(document.isLoaded()) << document.log().join('\n').toStdString()

TEST(QmlInsertionTest, ActionReferencesShareOneAction)
{
    LOAD(document, "ActionReferences.qml");
    auto* save = document.object<QAction>("save");
    auto* menu = document.object<QMenu>("file");
    auto* tools = document.object<QToolBar>("tools");
    // All three pointers are used without further checks below, so a missing one ends the test
    // here.
    ASSERT_TRUE(save && menu && tools);

    // Declared before its action, a reference has nothing to insert.
    EXPECT_EQ(document.element<QmlActionReference>("tooEarly")->getObject(), nullptr);
    // The later action is not in the menu either: its reference came first.
    const QList<QAction*> menuActions = menu->actions();
    // Three entries are expected: the shared action, the section and the separator. The size is
    // checked first because the list is indexed next.
    ASSERT_EQ(menuActions.size(), 3);
    EXPECT_EQ(menuActions[0], save);
    EXPECT_TRUE(menuActions[1]->isSeparator());
    EXPECT_EQ(menuActions[1]->text(), "Recent") << "a section is a separator with text";
    EXPECT_TRUE(menuActions[2]->isSeparator());
    EXPECT_TRUE(menuActions[2]->text().isEmpty());

    // A section stays out of a tool bar; the separator and widget go in.
    const QList<QAction*> barActions = tools->actions();
    ASSERT_EQ(barActions.size(), 3);
    EXPECT_EQ(barActions[0], save);
    EXPECT_TRUE(barActions[1]->isSeparator());
    EXPECT_TRUE(barActions[1]->text().isEmpty());
    // A tool bar wraps a plain widget in an action of its own, so the label is found through the
    // third action and not in the list directly.
    EXPECT_EQ(tools->widgetForAction(barActions[2]), document.object<QLabel>("toolLabel"));

    // Actions are made in the window; Meta names them.
    EXPECT_EQ(save->parent(), &document.window());
    EXPECT_EQ(save->objectName(), "actSave");

    // One action: disabled once, disabled in both places.
    document.element<QmlAction>("save")->set_enabled(false);
    EXPECT_FALSE(save->isEnabled());
    ASSERT_NE(tools->widgetForAction(save), nullptr);
    EXPECT_FALSE(tools->widgetForAction(save)->isEnabled());
    EXPECT_FALSE(menu->actions().first()->isEnabled());
}

// QBoxLayout keeps a single stretch per item, along its own direction, so the direction decides
// which of the two attached values counts.
TEST(QmlInsertionTest, BoxLayoutStretchFollowsItsDirection)
{
    const struct
    {
        const char* document;
        const char* layout;
        const char* label;
        int stretch;
    } cases[] = {
        {"CentralFrame.qml", "column", "tall", 2}, // TopToBottom: verticalStretch
        {"CentralLayout.qml", "row", "wide", 5},   // LeftToRight: horizontalStretch
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.document);
        LOAD(document, c.document);
        auto* box = document.object<QBoxLayout>(c.layout);
        ASSERT_NE(box, nullptr);
        const int index = box->indexOf(document.object<QLabel>(c.label));
        // The label must be the first item. This is fatal because an index of -1 has no stretch to
        // compare.
        ASSERT_EQ(index, 0);
        EXPECT_EQ(box->stretch(index), c.stretch);
    }
}

TEST(QmlInsertionTest, MainWindowTakesItsCentralWidget)
{
    {
        // Each block has its own document, which is destroyed with its window before the next one
        // loads.
        LOAD(document, "CentralFrame.qml");
        auto* frame = document.object<QFrame>("frame");
        EXPECT_EQ(document.window().centralWidget(), frame);
        EXPECT_EQ(frame->layout(), document.object<QBoxLayout>("column"));
        EXPECT_EQ(frame->layout()->objectName(), "mainLayout") << "Meta names a layout";
        // Position 1 shows that the second label follows the stretched one, in the order of the
        // document.
        EXPECT_EQ(frame->layout()->indexOf(document.object<QLabel>("plain")), 1);
    }
    {
        LOAD(document, "CentralLayout.qml");
        // A QMainWindow has a layout of its own, so the document's layout has to sit on a central
        // widget and is looked up there.
        QWidget* central = document.window().centralWidget();
        ASSERT_NE(central, nullptr);
        EXPECT_EQ(central->layout(), document.object<QBoxLayout>("row"));
        // A nested layout is an item of its parent box.
        auto* row = document.object<QBoxLayout>("row");
        // The item at 1 holds a layout and no widget, so layout() must return the nested box
        // itself.
        EXPECT_EQ(row->itemAt(1)->layout(), document.object<QBoxLayout>("nested"));
    }
    {
        LOAD(document, "TwoCentralWidgets.qml");
        // A main window holds one central widget, so of two candidates the one taken last stays.
        EXPECT_EQ(document.window().centralWidget(), document.object<QLabel>("later"));
    }
}

TEST(QmlInsertionTest, DockWidgetsNeedAnArea)
{
    LOAD(document, "TwoCentralWidgets.qml");
    QMainWindow& window = document.window();
    auto* nowhere = document.object<QDockWidget>("nowhere");
    auto* left = document.object<QDockWidget>("left");
    ASSERT_TRUE(nowhere && left);
    // Qt reports NoDockWidgetArea for a dock that was not added to the window, although the dock
    // object itself exists.
    EXPECT_EQ(window.dockWidgetArea(nowhere), Qt::NoDockWidgetArea);
    EXPECT_EQ(window.dockWidgetArea(left), Qt::LeftDockWidgetArea);
    // The dock's child element becomes its content widget and is not just parented to it.
    EXPECT_EQ(left->widget(), document.object<QPushButton>("button"));
    EXPECT_EQ(left->windowTitle(), "Left");
}

TEST(QmlInsertionTest, PushButtonCarriesItsMenu)
{
    LOAD(document, "TwoCentralWidgets.qml");
    auto* button = document.object<QPushButton>("button");
    auto* menu = document.object<QMenu>("buttonMenu");
    ASSERT_TRUE(button && menu);
    // Only the menu that is set on the button opens when it is pressed, so being its child object
    // would not be enough.
    EXPECT_EQ(button->menu(), menu);
    // The size check comes first, since first() must not be called on an empty list.
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().first()->text(), "Inside");
}

} // namespace
