// Tool buttons on dark backgrounds paint dark grey disabled icons; buttons on
// light ones keep Qt's own look. Checked on pixels the buttons paint.
#include "Bench/DarkenToolButtonHelper.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QImage>
#include <QMainWindow>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace Bench
{
namespace
{

// One solid colour throughout, so a single pixel taken from the middle tells which icon was used.
QIcon filledIcon(QColor colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// The grey a pure colour gets: luminance (11R + 16G + 5B) >> 5, scaled by 200/255.
int darkGreyOf(QColor colour)
{
    // Integer arithmetic in this order, because the tests compare exact pixels. For (200, 100, 50)
    // the sum is 4050, the shift gives 126, and 126 * 200 / 255 gives 98. Pure blue gives 39 and
    // then 30.
    return ((11 * colour.red() + 16 * colour.green() + 5 * colour.blue()) >> 5) * 200 / 255;
}

// Changes only the Window role and keeps the rest of the palette. Returns the widget so that the
// call can be nested in another.
QWidget* withWindowColour(QWidget* widget, QColor colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    return widget;
}

// Looks among the button's direct children, where the helper puts its listener. A null result
// means that the button is not listened to, which some tests expect.
DarkenToolButtonHelper::PaintEventListener* listenerOf(QToolButton* button)
{
    for (QObject* child : button->children())
        if (auto* listener = dynamic_cast<DarkenToolButtonHelper::PaintEventListener*>(child))
            return listener;
    return nullptr;
}

// The colour at the centre of the button as it paints itself.
QColor centreOf(QToolButton* button)
{
    // grab() renders the widget as it would paint itself, so this sees the effect of a paint
    // listener that the button's icon property alone would not show.
    const QImage image = button->grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

class DarkenToolButtonHelperTest : public ::testing::Test
{
protected:
    // One creation listener for the whole program: init installs one per call.
    static void SetUpTestSuite()
    {
        // Static, so that the root stays alive after this function returns and while the tests
        // run.
        static QWidget root;
        DarkenToolButtonHelper::init(&root);
    }

    // Creates the button after init() has run, so the creation listener has to pick it up. The 16
    // pixel icon in a 24 pixel button makes the centre pixel fall inside the icon.
    QToolButton* buttonOn(QWidget* parent, const QIcon& icon)
    {
        auto* button = new QToolButton(parent);
        button->setIcon(icon);
        button->setIconSize(QSize(16, 16));
        button->resize(24, 24);
        parent->show();
        // Delivers the pending events before the caller looks for a listener or paints the button.
        QApplication::processEvents();
        return button;
    }

    // Parent of the widgets the tests create with new, which are deleted with it when the test
    // ends.
    QWidget window;
};

TEST_F(DarkenToolButtonHelperTest, ButtonsCreatedLaterInADarkDockPaintDarkGreyWhenDisabled)
{
    const QColor orange(200, 100, 50);
    auto* dock = new QDockWidget(&window);
    // The colour is set on the dock, not on the button's direct parent; the content widget gets it
    // through palette inheritance.
    withWindowColour(dock, QColor(40, 40, 40));
    auto* content = new QWidget(dock);
    dock->setWidget(content);
    QToolButton* button = buttonOn(content, filledIcon(orange));
    ASSERT_NE(listenerOf(button), nullptr);

    // An enabled button must keep its colour; only the disabled look is changed.
    EXPECT_EQ(centreOf(button), orange);
    button->setEnabled(false);
    const int grey = darkGreyOf(orange);
    EXPECT_EQ(centreOf(button), QColor(grey, grey, grey));
}

TEST_F(DarkenToolButtonHelperTest, ParentLightnessDecidesListeningAndDarkening)
{
    const QColor orange(200, 100, 50);
    // QColor keeps lightness in 1/65535 steps, so it is never exactly one half:
    // pure red lies just above, (254, 0, 0) just below.
    struct Case
    {
        // Window colour of the widget that holds the button.
        QColor parent;
        bool listened;
        bool darkened;
    };
    // Lightness is the mean of the largest and smallest channel. For (255, 0, 0) that is 127.5 of
    // 255, right at the half and counted as light; for (254, 0, 0) it is 127 and counted as dark.
    const Case cases[] = {{QColor(240, 240, 240), false, false},
                          {QColor(255, 0, 0), false, false},
                          {QColor(254, 0, 0), true, true},
                          {QColor(20, 20, 20), true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.parent.name().toStdString());
        QToolButton* button =
            buttonOn(withWindowColour(new QWidget(&window), c.parent), filledIcon(orange));
        auto* listener = listenerOf(button);
        ASSERT_EQ(listener != nullptr, c.listened);
        // Without a listener there is no darkened icon to read, so a light row ends here.
        if (!listener)
            continue;
        // Reads the disabled pixmap from the listener's own icon, so this check does not depend on
        // painting.
        const QImage disabled =
            listener->getIcon().pixmap(QSize(16, 16), QIcon::Disabled).toImage();
        const int grey = darkGreyOf(orange);
        EXPECT_EQ(disabled.pixelColor(8, 8) == QColor(grey, grey, grey), c.darkened);
    }
}

TEST_F(DarkenToolButtonHelperTest, ToolBarButtonsAreDarkenedWithoutLookingAtThePalette)
{
    const QColor blue(0, 0, 255);
    // Light on purpose: a button on an ordinary widget of this colour would be left alone.
    withWindowColour(&window, QColor(250, 250, 250));
    auto* toolBar = new QToolBar(&window);
    QAction* action = toolBar->addAction(filledIcon(blue), "Go");
    window.show();
    QApplication::processEvents();
    // The tool bar creates the button for the action itself, so it has to be looked up.
    auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(action));
    ASSERT_NE(button, nullptr);
    // The tool bar is polished after its first buttons exist: theirs are darkened.
    const QImage disabled = button->icon().pixmap(QSize(16, 16), QIcon::Disabled).toImage();
    // Blue gives 30 here, far from the 255 of its one channel.
    const int grey = darkGreyOf(blue);
    EXPECT_EQ(disabled.pixelColor(8, 8), QColor(grey, grey, grey));
}

TEST_F(DarkenToolButtonHelperTest, ChangingTheActionIconChangesWhatIsPainted)
{
    QWidget* dark = withWindowColour(new QWidget(&window), QColor(30, 30, 30));
    QAction action(filledIcon(Qt::red), "Act");
    // Starts with an empty icon; setDefaultAction then gives the button the icon of the action.
    QToolButton* button = buttonOn(dark, QIcon());
    button->setDefaultAction(&action);
    ASSERT_NE(listenerOf(button), nullptr);
    // The icon changes after the listener is in place, so a listener that held on to its first
    // icon would still paint red.
    action.setIcon(filledIcon(Qt::green));
    QApplication::processEvents();
    // The button is enabled, so the new icon must appear in its full colour.
    EXPECT_EQ(centreOf(button), QColor(Qt::green));
}

TEST(DarkenToolButtonHelperInitTest, InitDarkensEveryToolButtonUnderTheRoot)
{
    const QColor orange(200, 100, 50);
    QWidget root;
    auto* inner = new QWidget(&root);
    // Two levels below the root, so init() has to search deeper than direct children.
    auto* button = new QToolButton(inner);
    button->setIcon(filledIcon(orange));
    // Here the button exists before init(), unlike in the fixture, so the darkening must come from
    // the pass over existing buttons. The root keeps its default palette, which plays no part.
    DarkenToolButtonHelper::init(&root);
    const int grey = darkGreyOf(orange);
    EXPECT_EQ(button->icon().pixmap(QSize(16, 16), QIcon::Disabled).toImage().pixelColor(8, 8),
              QColor(grey, grey, grey));
}

} // namespace
} // namespace Bench
