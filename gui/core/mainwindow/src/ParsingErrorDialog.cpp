/*
 * Shows parser messages in a list dialog and lets the user copy them. Each message is split into
 * an icon for its level, a shortened text and a line tooltip, while the full message is stored in
 * the item. Copying reads that stored message, so the clipboard gets the level and line that the
 * list leaves out. showParserErrors() is the way in: it decides whether a dialog is needed and
 * runs it.
 */
#include "Bench/ParsingErrorDialog.h"

#include "Bench/DialogPresenter.h"
#include "Bench/Helpers.h"
#include "ReportDialogLayout.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

namespace Bench
{

namespace
{

const QString LineMarker = " | Line: ";

} // namespace

ParsingErrorDialog::ParsingErrorDialog(QWidget* parent, const QString& title,
                                       const QStringList& errors)
    : QDialog(parent), _questionIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion)),
      _warningIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning)),
      _criticalIcon(style()->standardIcon(QStyle::SP_MessageBoxCritical)),
      _pErrorList(new QListWidget(this))
{
    setWindowTitle(tr("Detailed errors"));
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);

    auto* titleLabel = new QLabel(title, this);
    titleLabel->setObjectName("labelTitle");

    _pErrorList->installEventFilter(this);
    _pErrorList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _pErrorList->setAlternatingRowColors(true);
    _pErrorList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (const QString& error : errors)
        createListItem(error);

    auto* okButton = new QPushButton(tr("Ok"), this);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    layOutReportDialog(*this, titleLabel, _pErrorList, {okButton});
    resize(600, 300);
}

ParsingErrorDialog::~ParsingErrorDialog() = default;

// For "Error: bad token | Line: 12" the marker is cut off first, then the part up to the colon.
// The item shows " bad token" with the critical icon and the tooltip "Line: 12".
QListWidgetItem* ParsingErrorDialog::createListItem(const QString& error)
{
    QString shown = error;
    int line = -1;
    const int marker = error.indexOf(LineMarker);
    if (marker >= 0)
    {
        bool ok = false;
        const int parsed = error.mid(marker + LineMarker.size()).toInt(&ok, 10);
        // If no number follows the marker, the text is kept whole and line stays -1, which means
        // no tooltip.
        if (ok)
        {
            shown = error.left(marker);
            line = parsed;
        }
    }

    auto* item = new QListWidgetItem;
    item->setData(ErrorRole, error);

    bool levelNamed = true;
    if (error.startsWith("Warning"))
        item->setIcon(_warningIcon);
    else if (error.startsWith("Error") || error.startsWith("Exception"))
        item->setIcon(_criticalIcon);
    else
    {
        // Without a known level a colon belongs to the message, so nothing is cut before it.
        item->setIcon(_questionIcon);
        levelNamed = false;
    }

    const int colon = shown.indexOf(':');
    if (levelNamed && colon >= 0)
        shown = shown.mid(colon + 1);
    item->setText(shown);

    if (line > 0)
        item->setToolTip(tr("Line: %1").arg(line));
    // The list owns the item from here on.
    _pErrorList->addItem(item);
    return item;
}

// Handles the copy shortcut for the list and passes every other event on. The key counts as
// handled even with nothing selected, so the list's own copy never runs and the clipboard keeps
// its content.
bool ParsingErrorDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress ||
        !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy))
        return QDialog::eventFilter(watched, event);

    QString text;
    for (const QListWidgetItem* item : _pErrorList->selectedItems())
        text += item->data(ErrorRole).toString() + "\n";
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
    event->accept();
    return true;
}

} // namespace Bench

namespace Bench
{
namespace Helpers
{

// With force set, the dialog opens even for an empty list, showing only the title.
void showParserErrors(QWidget* parent, const QString& title, const QStringList& errors, bool force)
{
    if (errors.isEmpty() && !force)
        return;
    // A parent that is not visible is dropped, and the dialog opens as a window of its own.
    if (parent && !parent->isVisible())
        parent = nullptr;
    ParsingErrorDialog dialog(parent, title, errors);
    dialog.raise();
    DialogPresenter::current().exec(dialog);
}

} // namespace Helpers
} // namespace Bench
