/*
 * Shows a script error with its message, its call stack and the source behind the selected frame.
 * setCallStack turns each trace into a list row whose data roles carry source, line and file; a
 * change of the current row then drives the source view, the splitter and the edit button from
 * those roles alone. The rows are therefore the only record of the stack that the dialog keeps.
 * Continue accepts the dialog and Abort rejects it, so the caller reads the choice from the
 * dialog's result.
 */
#include "Bench/ScriptErrorDialog.h"

#include "QtUtil/TextEditorWidget.h"
#include "ReportDialogLayout.h"
#include "Util/Scripting/ScriptTrace.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QUrl>
#include <QVBoxLayout>

#include <string>

namespace Bench
{

namespace
{

// $VISUAL gets "+<line>" and the file, the convention of vi, emacs, nano and
// gedit, as an argument list; without it the desktop's handler opens the file.
// The path is made absolute so that no file name reads as an editor option.
void openInExternalEditor(const QString& file, int line)
{
    const QString path = QFileInfo(file).absoluteFilePath();
    const QString editor = qEnvironmentVariable("VISUAL");
    bool started = false;
    if (!editor.isEmpty())
        started = QProcess::startDetached(editor, {QString("+%1").arg(line), path});
    else
        started = QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    // Both calls report just whether the launch worked, so a failure ends as a log entry and the
    // error dialog stays usable.
    if (!started)
        qWarning().noquote() << "Cannot open" << path << "in an external editor"
                             << (editor.isEmpty() ? QString() : "(" + editor + ")");
}

// Gives the space the bar takes from the view. A hidden bar still has a width of its own, so
// visibility has to be asked first; a null bar counts as 0.
int visibleWidth(const QScrollBar* bar)
{
    return bar && bar->isVisible() ? bar->width() : 0;
}

int visibleHeight(const QScrollBar* bar)
{
    return bar && bar->isVisible() ? bar->height() : 0;
}

} // namespace

ScriptErrorDialog::ScriptErrorDialog(QWidget* parent)
    : QDialog(parent), _pMessageLabel(new QLabel(this)),
      _pContinueButton(new QPushButton(tr("Continue"), this)),
      _pCallStackList(new QListWidget(this)), _pSourceView(new QtUtil::TextEditorWidget(this)),
      _pSplitter(new QSplitter(Qt::Vertical, this)), _pCallStackPanel(new QWidget(this)),
      _pEditButton(new QPushButton(_pSourceView))
{
    setWindowTitle(tr("Scripting error"));
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);

    _pMessageLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    _pCallStackList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _pCallStackList->setAlternatingRowColors(true);
    _pCallStackList->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(_pCallStackList, &QListWidget::currentRowChanged, this,
            &ScriptErrorDialog::onCurrentRowChanged);

    _pSourceView->setReadOnly(true);
    _pSourceView->setMinimumWidth(500);
    // The edit button floats in the view's corner: it moves whenever the view
    // or its scroll bars change.
    _pSourceView->installEventFilter(this);
    _pSourceView->verticalScrollBar()->installEventFilter(this);
    _pSourceView->horizontalScrollBar()->installEventFilter(this);

    _pEditButton->setFixedSize(30, 30);
    _pEditButton->setIcon(QIcon(":/Bench/Edit"));
    _pEditButton->setToolTip(tr("Edit in external editor..."));
    _pEditButton->setFlat(false);
    _pEditButton->setDefault(false);
    _pEditButton->setAutoDefault(false);
    _pEditButton->setEnabled(false);
    connect(_pEditButton, &QPushButton::clicked, this, &ScriptErrorDialog::onEditTriggered);

    _pSplitter->addWidget(_pCallStackList);
    _pSplitter->addWidget(_pSourceView);
    // The list can never be dragged shut, but the source view can. Splitter sizes act as relative
    // weights, so 1 to 0 gives the list the full height until a frame with source is selected.
    _pSplitter->setCollapsible(0, false);
    _pSplitter->setSizes({1, 0});

    auto* panelLayout = new QVBoxLayout(_pCallStackPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(new QLabel("<html><b>Callstack:</b>", _pCallStackPanel));
    panelLayout->addWidget(_pSplitter);
    // Stays hidden until setCallStack receives at least one frame, so an error without a stack
    // shows only its message.
    _pCallStackPanel->hide();

    auto* abortButton = new QPushButton(tr("Abort"), this);
    abortButton->setDefault(true);
    connect(_pContinueButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(abortButton, &QPushButton::clicked, this, &QDialog::reject);
    layOutReportDialog(*this, _pMessageLabel, _pCallStackPanel, {_pContinueButton, abortButton});
}

ScriptErrorDialog::~ScriptErrorDialog() = default;

void ScriptErrorDialog::setMessage(const QString& message)
{
    _pMessageLabel->setText(message);
}

void ScriptErrorDialog::setContinueButton(bool visible)
{
    _pContinueButton->setVisible(visible);
}

// Replaces the whole stack. The rows must exist before row 0 is made current, because that
// selection runs onCurrentRowChanged, which fills the source view from the row's data. For an
// empty stack the panel is hidden and there is no row 0 to select.
void ScriptErrorDialog::setCallStack(const QString& language,
                                     const std::vector<Util::Scripting::ScriptTrace>& stack)
{
    _pCallStackList->clear();
    if (language == "lua")
        _pSourceView->setLanguage("lua");
    for (std::size_t i = 0; i < stack.size(); ++i)
        createListItem(static_cast<int>(i), stack[i]);
    _pCallStackPanel->setVisible(!stack.empty());
    _pCallStackList->setCurrentRow(0);
}

QListWidgetItem* ScriptErrorDialog::createListItem(int index,
                                                   const Util::Scripting::ScriptTrace& frame)
{
    std::string text = "[" + std::to_string(index) + "] ";
    if (!frame._file.empty())
        text += frame._file + ":";
    text += frame._function;
    if (frame._line > 0)
        text += ":" + std::to_string(frame._line);
    const QString shown = QString::fromStdString(text);

    auto* item = new QListWidgetItem(QIcon(":/Bench/Function"), shown);
    // Set as data: setSizeHint() drops a size whose width is left open.
    item->setData(Qt::SizeHintRole, QSize(-1, 25));
    item->setData(TextRole, shown);
    // Source and line are stored only together, as text without a line could not be marked. A
    // missing SourceRole later means "nothing to show", and a missing FileRole means "nothing to
    // edit", so source held only in memory can be read but not opened.
    if (!frame._source.empty() && frame._line > 0)
    {
        item->setData(LineRole, frame._line);
        if (!frame._file.empty())
            item->setData(FileRole, QString::fromStdString(frame._file));
        item->setData(SourceRole, QString::fromStdString(frame._source));
    }
    _pCallStackList->addItem(item);
    return item;
}

void ScriptErrorDialog::onCurrentRowChanged(int iRow)
{
    // item() returns null for row -1, which is what arrives when the list loses its current row;
    // that case takes the same path as a frame without source.
    const QListWidgetItem* item = _pCallStackList->item(iRow);
    if (item && !item->data(SourceRole).isNull())
    {
        _pEditButton->setEnabled(!item->data(FileRole).isNull());
        _pSourceView->setText(item->data(SourceRole).toString());
        _pSourceView->markLine(item->data(LineRole).toInt());
        // Equal weights share the height between list and source.
        _pSplitter->setSizes({1, 1});
    }
    else
    {
        _pEditButton->setEnabled(false);
        _pSourceView->clear();
        _pSplitter->setSizes({1, 0});
    }
}

void ScriptErrorDialog::onEditTriggered()
{
    // Repeats the condition under which the button is enabled, so the slot does nothing when no
    // row is current or the frame has no file.
    const QListWidgetItem* item = _pCallStackList->currentItem();
    if (!item || item->data(FileRole).isNull() || item->data(LineRole).isNull())
        return;
    openInExternalEditor(item->data(FileRole).toString(), item->data(LineRole).toInt());
}

void ScriptErrorDialog::keyPressEvent(QKeyEvent* event)
{
    // Every other key is swallowed, so that neither Escape nor Enter ends the dialog.
    event->accept();
    if (!event->matches(QKeySequence::Copy))
        return;
    // The copied report is the title, the message and then one line per frame, as shown in the
    // list.
    QString text = windowTitle() + "\n" + _pMessageLabel->text() + "\n";
    for (int i = 0; i < _pCallStackList->count(); ++i)
        text += _pCallStackList->item(i)->text() + "\n";
    QApplication::clipboard()->setText(text);
}

void ScriptErrorDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // With a view 500 wide, a button of 30 and a visible bar of 15, x is 500 - 30 - 15 - 5 = 450,
    // which leaves a gap of 5 beside the bar.
    const int x = _pSourceView->width() - _pEditButton->width() -
                  visibleWidth(_pSourceView->verticalScrollBar()) - 5;
    const int y = _pSourceView->height() - _pEditButton->height() -
                  visibleHeight(_pSourceView->horizontalScrollBar()) - 5;
    _pEditButton->move(x, y);
}

bool ScriptErrorDialog::eventFilter(QObject* watched, QEvent* event)
{
    const bool view = watched == _pSourceView && event->type() == QEvent::Resize;
    const bool bar = (watched == _pSourceView->verticalScrollBar() ||
                      watched == _pSourceView->horizontalScrollBar()) &&
                     (event->type() == QEvent::Show || event->type() == QEvent::Hide);
    if (view || bar)
    {
        // The dialog's own size has not changed, so Qt would send it no resize. A made-up event
        // with the current size and an invalid old one reruns resizeEvent, where the button's
        // position is computed.
        QResizeEvent resize(size(), QSize(-1, -1));
        QApplication::sendEvent(this, &resize);
    }
    // The event is only observed here and still reaches the view or scroll bar.
    return QDialog::eventFilter(watched, event);
}

} // namespace Bench
