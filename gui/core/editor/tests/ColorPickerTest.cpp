// The colour field: what it shows, and what it announces when the user picks
// a colour in its dialog or turns the dialog down.
#include "Bench/ColorPicker.h"
#include "Bench/Testing/AnsweringPresenter.h"

#include <QColorDialog>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace Bench
{
namespace
{

using Testing::AnsweringPresenter;

QColor shownColor(ColorPicker& picker)
{
    // The middle of the field is sampled, away from whatever edge it may have. With the 40 by 20
    // field of the fixture and a pixel ratio of 1 that is the point (20, 10).
    const QImage image = picker.grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

class ColorPickerTest : public ::testing::Test
{
protected:
    ColorPickerTest()
    {
        picker.resize(40, 20);
        picker.show();
    }

    ColorPicker picker;
    // The spy connects to the picker in its initialiser, so it has to be declared after it.
    QSignalSpy changes{&picker, &ColorPicker::colorChanged};
};

TEST_F(ColorPickerTest, StartsWhiteAndShowsANewColourWithoutAnnouncingIt)
{
    EXPECT_EQ(picker.color(), QColor(Qt::white));
    EXPECT_EQ(shownColor(picker), QColor(Qt::white));

    picker.setColor(QColor(10, 120, 200));
    EXPECT_EQ(picker.color(), QColor(10, 120, 200));
    // The same value is read through the meta-object, by the property's name.
    EXPECT_EQ(picker.property("color").value<QColor>(), QColor(10, 120, 200));
    EXPECT_EQ(shownColor(picker), QColor(10, 120, 200));
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(ColorPickerTest, AcceptedDialogAnnouncesTheChosenColourOnce)
{
    picker.setColor(Qt::darkGreen);
    AnsweringPresenter presenter;
    QColor offered;
    QWidget* dialogParent = nullptr;
    // The answer is queued before the click because the dialog is presented, and answered, while
    // the click is being handled. The lambda fills the locals by reference, so they must live
    // until then.
    presenter.answer(
        [&](QDialog& dialog)
        {
            // The cast is unchecked and relies on the picker presenting a QColorDialog.
            auto& colors = static_cast<QColorDialog&>(dialog);
            offered = colors.currentColor();
            dialogParent = dialog.parentWidget();
            colors.setCurrentColor(QColor(200, 30, 40));
            return int(QDialog::Accepted);
        });
    QTest::mouseClick(&picker, Qt::LeftButton);

    ASSERT_EQ(presenter.presented().size(), 1u);
    EXPECT_EQ(offered, QColor(Qt::darkGreen));
    EXPECT_EQ(dialogParent, &picker);
    // An assertion rather than an expectation, as the next line reads the first recorded signal.
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.front().front().value<QColor>(), QColor(200, 30, 40));
    EXPECT_EQ(picker.color(), QColor(200, 30, 40));
    EXPECT_EQ(shownColor(picker), QColor(200, 30, 40));
}

TEST_F(ColorPickerTest, CancelledDialogChangesNothing)
{
    picker.setColor(Qt::blue);
    AnsweringPresenter presenter; // nothing queued: the dialog is turned down
    // The right button opens the dialog too, as the count of one below shows.
    QTest::mouseClick(&picker, Qt::RightButton);

    EXPECT_EQ(presenter.presented().size(), 1u);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(picker.color(), QColor(Qt::blue));
    EXPECT_EQ(shownColor(picker), QColor(Qt::blue));
}

} // namespace
} // namespace Bench
