// Stands in for the user in front of modal dialogs: records each dialog the
// code under test runs and answers it at once from a queue, so no test blocks.
#pragma once

#include "Bench/DialogPresenter.h"

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

namespace Bench
{
namespace Testing
{

struct PresentedDialog
{
    QString className; // "QMessageBox", "QInputDialog", ... or the dialog's own class
    QString title;
    QString text; // a message box's text, an input dialog's label
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons; // a message box's button texts, in the box's order
    QWidget* parent = nullptr;
    Qt::TextFormat textFormat = Qt::AutoText; // a message box's
};

class AnsweringPresenter : public DialogPresenter
{
public:
    // Gets the dialog (still alive, not shown) and returns its result code.
    using Answer = std::function<int(QDialog&)>;

    // Installed from construction to destruction.
    AnsweringPresenter();

    int exec(QDialog& dialog) override;

    // Answers, used in the order queued; with none left a dialog is rejected.
    void answer(Answer answer) { _answers.push_back(std::move(answer)); }
    void answerButton(QMessageBox::StandardButton button);
    void answerButtonText(const QString& text);
    void answerText(const QString& text); // an input dialog, accepted
    void answerFile(const QString& path); // a file dialog, accepted
    void answerAccept();
    void answerReject();

    const std::vector<PresentedDialog>& presented() const { return _presented; }
    void clear() { _presented.clear(); }

private:
    std::deque<Answer> _answers;
    std::vector<PresentedDialog> _presented;
    ScopedDialogPresenter _scope;
};

} // namespace Testing
} // namespace Bench
