// Every modal dialog of the GUI is run through the current presenter. The
// default one runs the dialog's own event loop; tests put one of their own in
// place to read what would be shown and answer it without blocking.
#pragma once

#include "Bench/Export.h"

#include <QColor>
#include <QLineEdit>
#include <QMessageBox>
#include <QString>

class QDialog;
class QWidget;

namespace Bench
{

class BENCH_CORE_API DialogPresenter
{
public:
    DialogPresenter() = default;
    DialogPresenter(const DialogPresenter&) = delete;
    DialogPresenter& operator=(const DialogPresenter&) = delete;
    virtual ~DialogPresenter();

    // Runs a dialog the caller built and returns its result code.
    virtual int exec(QDialog& dialog);

    static DialogPresenter& current();

    // The forms below build the dialog and run it through current().
    static QMessageBox::StandardButton
    showMessage(QMessageBox::Icon icon, QWidget* parent, const QString& title, const QString& text,
                QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    // The same box with its text always shown as plain text, for texts that
    // carry names or messages from outside.
    static QMessageBox::StandardButton
    showPlainMessage(QMessageBox::Icon icon, QWidget* parent, const QString& title,
                     const QString& text, QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                     QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton
    warning(QWidget* parent, const QString& title, const QString& text,
            QMessageBox::StandardButtons buttons = QMessageBox::Ok,
            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton
    information(QWidget* parent, const QString& title, const QString& text,
                QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton
    question(QWidget* parent, const QString& title, const QString& text,
             QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
             QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton
    critical(QWidget* parent, const QString& title, const QString& text,
             QMessageBox::StandardButtons buttons = QMessageBox::Ok,
             QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    // ok (when given) tells whether the user accepted; a refused dialog gives an empty text.
    static QString getText(QWidget* parent, const QString& title, const QString& label,
                           QLineEdit::EchoMode mode = QLineEdit::Normal,
                           const QString& text = QString(), bool* ok = nullptr);
    static QString getOpenFileName(QWidget* parent, const QString& caption,
                                   const QString& directory, const QString& filter);
    static QString getSaveFileName(QWidget* parent, const QString& caption,
                                   const QString& directory, const QString& filter);
    static QString getExistingDirectory(QWidget* parent, const QString& caption,
                                        const QString& directory);
    // An invalid colour when the user cancelled.
    static QColor getColor(const QColor& initial, QWidget* parent, const QString& title);

private:
    friend class ScopedDialogPresenter;
    static DialogPresenter*& installed();
};

// Puts a presenter in place for its lifetime; the one before comes back after.
class BENCH_CORE_API ScopedDialogPresenter
{
public:
    explicit ScopedDialogPresenter(DialogPresenter& presenter);
    ScopedDialogPresenter(const ScopedDialogPresenter&) = delete;
    ScopedDialogPresenter& operator=(const ScopedDialogPresenter&) = delete;
    ~ScopedDialogPresenter();

private:
    DialogPresenter* _previous;
};

} // namespace Bench
