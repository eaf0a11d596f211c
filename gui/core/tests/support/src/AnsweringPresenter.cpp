/*
 * Runs dialogs without a user: exec() first records what a dialog shows, then hands it to the
 * oldest queued answer, which acts on it and returns the result code. The answer...() methods only
 * queue lambdas through answer(), so a test calls them before the code that opens the dialogs, in
 * the order the dialogs will come. A dialog that finds the queue empty is rejected.
 */
#include "Bench/Testing/AnsweringPresenter.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>

#include <stdexcept>

namespace Bench
{
namespace Testing
{

namespace
{

PresentedDialog describe(QDialog& dialog)
{
    PresentedDialog presented;
    presented.className = dialog.metaObject()->className();
    presented.title = dialog.windowTitle();
    presented.parent = dialog.parentWidget();
    if (auto* box = qobject_cast<QMessageBox*>(&dialog))
    {
        presented.text = box->text();
        presented.icon = box->icon();
        presented.textFormat = box->textFormat();
        for (QAbstractButton* button : box->buttons())
            presented.buttons << button->text();
    }
    else if (auto* input = qobject_cast<QInputDialog*>(&dialog))
    {
        presented.text = input->labelText();
    }
    return presented;
}

// Clicking goes through the box's own button handling, so clickedButton() and
// the result code are what a real click would give.
int click(QDialog& dialog, QAbstractButton* button)
{
    // Null comes from box.button() when the box lacks that standard button, and from
    // answerButtonText() when no text matched.
    if (!button)
        throw std::logic_error("the dialog has no such button");
    button->click();
    return dialog.result();
}

} // namespace

AnsweringPresenter::AnsweringPresenter() : _scope(*this) {}

int AnsweringPresenter::exec(QDialog& dialog)
{
    // Recorded before the answer runs, so the entry holds the dialog as it was presented and
    // exists even if the answer throws.
    _presented.push_back(describe(dialog));
    if (_answers.empty())
    {
        dialog.reject();
        return dialog.result();
    }
    // Taken off the queue before it is called, so an answer that leads to another exec() meets the
    // next answer and not itself.
    Answer answer = std::move(_answers.front());
    _answers.pop_front();
    return answer(dialog);
}

void AnsweringPresenter::answerButton(QMessageBox::StandardButton button)
{
    answer(
        [button](QDialog& dialog)
        {
            // A cast to a reference throws std::bad_cast when the dialog is of another kind, so an
            // answer queued out of order fails at once.
            auto& box = dynamic_cast<QMessageBox&>(dialog);
            return click(dialog, box.button(button));
        });
}

void AnsweringPresenter::answerButtonText(const QString& text)
{
    answer(
        [text](QDialog& dialog)
        {
            auto& box = dynamic_cast<QMessageBox&>(dialog);
            // The whole text is compared, mnemonic included: "Save" does not match a button whose
            // text is "&Save".
            for (QAbstractButton* button : box.buttons())
                if (button->text() == text)
                    return click(dialog, button);
            return click(dialog, nullptr);
        });
}

void AnsweringPresenter::answerText(const QString& text)
{
    answer(
        [text](QDialog& dialog)
        {
            dynamic_cast<QInputDialog&>(dialog).setTextValue(text);
            dialog.accept();
            return dialog.result();
        });
}

void AnsweringPresenter::answerFile(const QString& path)
{
    answer(
        [path](QDialog& dialog)
        {
            dynamic_cast<QFileDialog&>(dialog).selectFile(path);
            // The dialog's own accept() checks the file and may ask about it in a box of its own.
            dialog.done(QDialog::Accepted);
            return dialog.result();
        });
}

void AnsweringPresenter::answerAccept()
{
    answer(
        [](QDialog& dialog)
        {
            dialog.accept();
            return dialog.result();
        });
}

void AnsweringPresenter::answerReject()
{
    answer(
        [](QDialog& dialog)
        {
            dialog.reject();
            return dialog.result();
        });
}

} // namespace Testing
} // namespace Bench
