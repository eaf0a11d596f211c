/*
 * Takes a picture of a widget, shows it at half size and saves it where the user chooses.
 * takeScreenshot() runs the whole sequence; the dialog itself only previews and reports accept or
 * reject.
 */
#include "Bench/ScreenshotDialog.h"
#include "Bench/DialogPresenter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Bench
{

namespace
{

// The double semicolons separate the entries of the file dialog's type list.
const char* const ImageFilter =
    "Windows Bitmap(*.bmp);;Portable Network Graphics(*.png);;Joint Photographic Experts "
    "Group(*.jpg);;Portable Pixmap(*.ppm);;X11 Bitmap(*.xbm);;X11 Pixmap(*.xpm)";

} // namespace

ScreenshotDialog::ScreenshotDialog(const QPixmap& grab, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Flow screenshot"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* caption =
        new QLabel(tr("Preview (original size: %1x%2)").arg(grab.width()).arg(grab.height()), this);
    caption->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    layout->addWidget(caption);
    auto* preview = new QLabel(this);
    // Dividing by 2.0 and rounding keeps very small pictures visible: a width of 1 gives 0.5 and
    // then 1, where integer division would give 0.
    preview->setPixmap(grab.scaled(qRound(grab.width() / 2.0), qRound(grab.height() / 2.0),
                                   Qt::KeepAspectRatio, Qt::SmoothTransformation));
    preview->setAlignment(Qt::AlignCenter);
    layout->addWidget(preview);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* save = new QPushButton(tr("&Save As..."), this);
    auto* cancel = new QPushButton(tr("&Cancel"), this);
    connect(save, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // The dialog takes the size its contents need and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Returns true only when a file was written. Cancelling either dialog returns false without a
// message, while a failed save shows one first.
bool ScreenshotDialog::takeScreenshot(QWidget* view, QWidget* parent, const QString& folder)
{
    // Grabbed once, before any dialog opens, so the preview and the saved file show the same
    // state.
    const QPixmap grab = view->grab();
    ScreenshotDialog dialog(grab, parent);
    if (DialogPresenter::current().exec(dialog) != QDialog::Accepted)
        return false;
    const QString path =
        DialogPresenter::getSaveFileName(parent, tr("Save Screenshot"), folder, ImageFilter);
    if (path.isEmpty())
        return false;
    // Saves the full-size picture, not the preview. Qt picks the format from the suffix of the
    // path, so a name without a known suffix fails and leads to the message below.
    if (grab.save(path))
        return true;
    DialogPresenter::showPlainMessage(QMessageBox::Warning, parent, tr("Save error"),
                                      tr("Sorry, an error occurred while saving '%1'.").arg(path));
    return false;
}

} // namespace Bench
