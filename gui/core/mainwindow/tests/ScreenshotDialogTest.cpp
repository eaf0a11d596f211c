// The screenshot of a widget: the preview's caption and half-size picture,
// the full-size file, and the failure box.
#include "Bench/ScreenshotDialog.h"
#include "Bench/Testing/AnsweringPresenter.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace Bench
{
namespace
{

using Testing::AnsweringPresenter;

// Takes screenshots of a small coloured widget while AnsweringPresenter answers the dialogs that
// would otherwise wait for a user. takeScreenshot goes through up to three of them in a fixed
// order: the preview, the file question and, if writing fails, the error box. The number of
// dialogs presented thus tells how far a call got.
class ScreenshotDialogTest : public ::testing::Test
{
protected:
    ScreenshotDialogTest()
    {
        // The fixed size gives the numbers expected of the preview: a caption with 200x100 and a
        // picture of half that, 100x50.
        _view.resize(200, 100);
        _view.setStyleSheet("background: rgb(10, 200, 30)");
    }

    QWidget _view;
    QWidget _window;
    QTemporaryDir _dir;
    AnsweringPresenter _presenter;
};

TEST_F(ScreenshotDialogTest, PreviewIsHalfSizeWithTheOriginalSizeInItsCaption)
{
    QString caption;
    QSize preview;
    // Runs while the preview is being presented. The labels belong to that dialog, so their values
    // are copied out here for the checks that follow the call.
    _presenter.answer(
        [&](QDialog& dialog)
        {
            const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
            // The checks rely on the order of the labels: the caption comes first, the picture
            // second.
            caption = labels.value(0)->text();
            // ReturnByValue selects the overload that returns a QPixmap instead of a pointer to
            // one.
            preview = labels.value(1)->pixmap(Qt::ReturnByValue).size();
            EXPECT_EQ(dialog.windowTitle(), "Flow screenshot");
            EXPECT_EQ(dialog.parentWidget(), &_window);
            return int(QDialog::Rejected);
        });
    EXPECT_FALSE(ScreenshotDialog::takeScreenshot(&_view, &_window, _dir.path()));
    EXPECT_EQ(caption, "Preview (original size: 200x100)");
    EXPECT_EQ(preview, QSize(100, 50));
    EXPECT_EQ(_presenter.presented().size(), 1u) << "a cancelled preview asks for no file";
}

TEST_F(ScreenshotDialogTest, SavesTheUnscaledGrab)
{
    const QString path = _dir.filePath("shot.png");
    // One answer for each dialog to come: the preview is accepted, then the file question gets the
    // path.
    _presenter.answerAccept();
    _presenter.answerFile(path);
    EXPECT_TRUE(ScreenshotDialog::takeScreenshot(&_view, &_window, _dir.path()));
    ASSERT_EQ(_presenter.presented().size(), 2u);
    EXPECT_EQ(_presenter.presented()[1].title, "Save Screenshot");
    const QImage saved(path);
    // Compared with a fresh grab, not with 200x100, because a grab counts device pixels: on a
    // screen with a pixel ratio of 2 it measures 400x200.
    EXPECT_EQ(saved.size(), _view.grab().size());
}

TEST_F(ScreenshotDialogTest, AFileThatCannotBeWrittenIsReported)
{
    const QString path = _dir.filePath("taken.png");
    QDir().mkpath(path); // a folder where the file should be
    _presenter.answerAccept();
    _presenter.answerFile(path);
    EXPECT_FALSE(ScreenshotDialog::takeScreenshot(&_view, &_window, _dir.path()));
    // The preview, the file question and the error box.
    ASSERT_EQ(_presenter.presented().size(), 3u);
    EXPECT_EQ(_presenter.presented()[2].title, "Save error");
    EXPECT_EQ(_presenter.presented()[2].text,
              "Sorry, an error occurred while saving '" + path + "'.");
    EXPECT_EQ(_presenter.presented()[2].parent, &_window);
}

} // namespace
} // namespace Bench
