// The close button of group tabs: its size, its look in each state and the
// group it carries.
#include "Bench/CloseButton.h"

#include <QPixmap>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

namespace Bench
{
namespace
{

QPixmap filled(Qt::GlobalColor color)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(color);
    return pixmap;
}

// One colour per icon mode, so that a grab tells which mode was painted.
QIcon modeIcon()
{
    // All three pixmaps are registered for the On state only, and none for the Active mode, so a
    // paint in another mode or state would fall back on one of these colours.
    QIcon icon;
    icon.addPixmap(filled(Qt::red), QIcon::Normal, QIcon::On);
    icon.addPixmap(filled(Qt::green), QIcon::Disabled, QIcon::On);
    icon.addPixmap(filled(Qt::blue), QIcon::Selected, QIcon::On);
    return icon;
}

QColor centreOf(QWidget& widget)
{
    // The grab renders the widget afresh on each call, so a change of state shows without waiting
    // for a repaint.
    const QImage image = widget.grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

TEST(CloseButtonTest, TakesTheStyleSizeOfATabCloseIndicator)
{
    CloseButton button(modeIcon());
    const QSize expected(button.style()->pixelMetric(QStyle::PM_TabCloseIndicatorWidth),
                         button.style()->pixelMetric(QStyle::PM_TabCloseIndicatorHeight));
    EXPECT_EQ(button.sizeHint(), expected);
    EXPECT_EQ(button.minimumSizeHint(), expected);
    EXPECT_EQ(button.size(), expected);
    EXPECT_EQ(button.toolTip(), "Close Tab");
    EXPECT_EQ(button.focusPolicy(), Qt::NoFocus);
}

TEST(CloseButtonTest, ShowsGreyedUntilTheMouseIsOverItAndSelectedWhileDown)
{
    QWidget window;
    window.resize(100, 100);
    CloseButton button(modeIcon(), &window);
    button.move(40, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // The button is enabled here; green means that it borrows the Disabled pixmap while the mouse
    // is elsewhere.
    EXPECT_EQ(centreOf(button), QColor(Qt::green));
    button.setDown(true);
    EXPECT_EQ(centreOf(button), QColor(Qt::blue));
    button.setDown(false);

    QTest::mouseMove(&button, button.rect().center());
    EXPECT_TRUE(button.underMouse());
    EXPECT_EQ(centreOf(button), QColor(Qt::red));
    // The mouse is still over the button, so this shows that being disabled wins over hovering.
    button.setEnabled(false);
    EXPECT_EQ(centreOf(button), QColor(Qt::green));
}

TEST(CloseButtonTest, UserDataCarriesTheGroupInOneSlot)
{
    CloseButton button(modeIcon());
    auto* group = reinterpret_cast<ElementBase*>(&button); // only compared, never used
    // The button takes over the data object and deletes it with itself, so the test must not
    // delete it.
    button.setUserData(CloseButtonUserData::slot(), new CloseButtonUserData(group));
    // A slot number that changed between calls would make the lookup below miss the data stored
    // above.
    EXPECT_EQ(CloseButtonUserData::slot(), CloseButtonUserData::slot());
    auto* data = static_cast<CloseButtonUserData*>(button.userData(CloseButtonUserData::slot()));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->group(), group);
}

} // namespace
} // namespace Bench
