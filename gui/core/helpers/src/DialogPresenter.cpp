/*
 * Builds message, input, file and colour dialogs and runs each through the current presenter's
 * virtual exec. The static functions create the Qt dialog themselves instead of calling Qt's
 * static helpers, so an installed presenter can answer any of them without showing a window.
 * ScopedDialogPresenter installs one for its lifetime; otherwise a plain DialogPresenter runs the
 * dialog modally.
 */
#include "Bench/DialogPresenter.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>

namespace Bench
{

namespace
{

// Shared end of the three file choosers: a cancelled dialog and an empty selection both give a
// null string.
QString selectedFile(QFileDialog& dialog)
{
    if (DialogPresenter::current().exec(dialog) != QDialog::Accepted)
        return QString();
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

// The button a box answers with when it is closed without a click, chosen as
// QMessageBox chooses it for the Escape key.
QAbstractButton* escapeButtonOf(const QMessageBox& box)
{
    // A button set explicitly wins over the guesses below.
    if (box.escapeButton())
        return box.escapeButton();
    const QList<QAbstractButton*> buttons = box.buttons();
    // A lone button is the answer whatever its role, so closing a box with just OK counts as OK.
    if (buttons.size() == 1)
        return buttons.first();
    if (QAbstractButton* cancel = box.button(QMessageBox::Cancel))
        return cancel;
    // A role decides only when exactly one button has it; reject is tried before no. A Yes and No
    // box has no reject button and one no button, so closing it answers No. With No and No to All
    // two buttons share the role, and the result is null.
    for (QMessageBox::ButtonRole role : {QMessageBox::RejectRole, QMessageBox::NoRole})
    {
        QAbstractButton* found = nullptr;
        int count = 0;
        // Remembers the first match but counts them all, so that an ambiguous role can be told
        // from a unique one.
        for (QAbstractButton* button : buttons)
            if (box.buttonRole(button) == role && count++ == 0)
                found = button;
        if (count == 1)
            return found;
    }
    return nullptr;
}

QMessageBox::StandardButton runMessageBox(QMessageBox& box,
                                          QMessageBox::StandardButton defaultButton)
{
    box.setDefaultButton(defaultButton);
    DialogPresenter::current().exec(box);
    // Closing the box without a button (Escape, the title bar) answers with its escape button.
    QAbstractButton* answer = box.clickedButton() ? box.clickedButton() : escapeButtonOf(box);
    // NoButton means that the box was closed and no escape button could be determined; callers
    // that ask a question must expect it.
    return answer ? box.standardButton(answer) : QMessageBox::NoButton;
}

} // namespace

DialogPresenter::~DialogPresenter() = default;

// The point that a derived presenter overrides; the base simply runs the dialog's own modal loop.
int DialogPresenter::exec(QDialog& dialog)
{
    return dialog.exec();
}

// Returns a reference to the one shared slot, so that ScopedDialogPresenter can both read and
// replace it. The slot does not own the presenter.
DialogPresenter*& DialogPresenter::installed()
{
    static DialogPresenter* presenter = nullptr;
    return presenter;
}

DialogPresenter& DialogPresenter::current()
{
    // Built on first use, and used whenever the slot is null.
    static DialogPresenter modal;
    DialogPresenter* presenter = installed();
    return presenter ? *presenter : modal;
}

// Leaves the text format at Qt's default, which detects rich text, so the text may be read as
// markup. Use showPlainMessage for text that comes from outside the program.
QMessageBox::StandardButton DialogPresenter::showMessage(QMessageBox::Icon icon, QWidget* parent,
                                                         const QString& title, const QString& text,
                                                         QMessageBox::StandardButtons buttons,
                                                         QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, text, buttons, parent);
    return runMessageBox(box, defaultButton);
}

QMessageBox::StandardButton
DialogPresenter::showPlainMessage(QMessageBox::Icon icon, QWidget* parent, const QString& title,
                                  const QString& text, QMessageBox::StandardButtons buttons,
                                  QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, text, buttons, parent);
    // Must be set before the box runs; tags in the text then appear literally.
    box.setTextFormat(Qt::PlainText);
    return runMessageBox(box, defaultButton);
}

QMessageBox::StandardButton DialogPresenter::warning(QWidget* parent, const QString& title,
                                                     const QString& text,
                                                     QMessageBox::StandardButtons buttons,
                                                     QMessageBox::StandardButton defaultButton)
{
    return showMessage(QMessageBox::Warning, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton DialogPresenter::information(QWidget* parent, const QString& title,
                                                         const QString& text,
                                                         QMessageBox::StandardButtons buttons,
                                                         QMessageBox::StandardButton defaultButton)
{
    return showMessage(QMessageBox::Information, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton DialogPresenter::question(QWidget* parent, const QString& title,
                                                      const QString& text,
                                                      QMessageBox::StandardButtons buttons,
                                                      QMessageBox::StandardButton defaultButton)
{
    return showMessage(QMessageBox::Question, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton DialogPresenter::critical(QWidget* parent, const QString& title,
                                                      const QString& text,
                                                      QMessageBox::StandardButtons buttons,
                                                      QMessageBox::StandardButton defaultButton)
{
    return showMessage(QMessageBox::Critical, parent, title, text, buttons, defaultButton);
}

// A cancelled dialog returns a null string, not the initial text. Since an accepted text may be
// empty too, only ok tells the two apart; it may be null when the caller does not care.
QString DialogPresenter::getText(QWidget* parent, const QString& title, const QString& label,
                                 QLineEdit::EchoMode mode, const QString& text, bool* ok)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextEchoMode(mode);
    dialog.setTextValue(text);
    const bool accepted = current().exec(dialog) == QDialog::Accepted;
    if (ok)
        *ok = accepted;
    return accepted ? dialog.textValue() : QString();
}

QString DialogPresenter::getOpenFileName(QWidget* parent, const QString& caption,
                                         const QString& directory, const QString& filter)
{
    QFileDialog dialog(parent, caption, directory, filter);
    // The user can only accept a file that exists.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    return selectedFile(dialog);
}

QString DialogPresenter::getSaveFileName(QWidget* parent, const QString& caption,
                                         const QString& directory, const QString& filter)
{
    QFileDialog dialog(parent, caption, directory, filter);
    // Accepts a name that does not exist yet, as saving needs.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    return selectedFile(dialog);
}

QString DialogPresenter::getExistingDirectory(QWidget* parent, const QString& caption,
                                              const QString& directory)
{
    QFileDialog dialog(parent, caption, directory);
    dialog.setFileMode(QFileDialog::Directory);
    // Files are hidden, so only directories can be seen and chosen.
    dialog.setOption(QFileDialog::ShowDirsOnly);
    return selectedFile(dialog);
}

// Cancelling gives an invalid colour rather than the initial one, so check isValid before using
// the result.
QColor DialogPresenter::getColor(const QColor& initial, QWidget* parent, const QString& title)
{
    QColorDialog dialog(initial, parent);
    dialog.setWindowTitle(title);
    if (current().exec(dialog) != QDialog::Accepted)
        return QColor();
    return dialog.currentColor();
}

// Remembers the presenter found in the slot, so that scopes can nest. They must end in reverse
// order of creation, and the presenter must outlive its scope, because only its address is kept.
ScopedDialogPresenter::ScopedDialogPresenter(DialogPresenter& presenter)
    : _previous(DialogPresenter::installed())
{
    DialogPresenter::installed() = &presenter;
}

ScopedDialogPresenter::~ScopedDialogPresenter()
{
    DialogPresenter::installed() = _previous;
}

} // namespace Bench
