/*
 * Builds the dock around a list widget and fills it from the log channel's queue at each timer
 * tick. The constructor attaches the channel to the project and then starts the timer; the
 * destructor undoes this, closing the queue in between. An event filter on the list and its scroll
 * bars handles copying and lays the lines out again when a bar comes or goes.
 */
#include "Bench/LoggerDock.h"

#include "Bench/Helpers.h"
#include "Bench/Project.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QListWidget>
#include <QResizeEvent>
#include <QScrollBar>

#include <memory>

namespace Bench
{

namespace
{

const int TickMs = 100;
// One more line is appended after this many, so the list keeps 201.
const int KeptLines = 200;

} // namespace

LoggerDock::LoggerDock(QWidget* parent)
    : QDockWidget(parent), _channel(new Private::Channel), _list(new QListWidget)
{
    setObjectName("LoggerDock");
    setWindowIcon(QIcon(":/Bench/Script"));
    setWindowTitle(tr("Console"));

    _list->setObjectName("logwidget");
    _list->setWordWrap(true);
    _list->setResizeMode(QListView::Adjust);
    _list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    _list->installEventFilter(this);
    _list->verticalScrollBar()->installEventFilter(this);
    _list->horizontalScrollBar()->installEventFilter(this);

    auto* clear = new QAction(QIcon(":/Bench/Clean"), tr("Clear"), this);
    clear->setToolTip(tr("Clear all"));
    auto* autoscroll = new QAction(QIcon(":/Bench/Autoscroll"), tr("Autoscroll"), this);
    autoscroll->setToolTip(tr("Auto-scroll to the bottom when new events are logged"));
    autoscroll->setCheckable(true);
    autoscroll->setChecked(true);

    setWidget(Helpers::makeDockContents({clear, autoscroll}, _list));

    connect(clear, &QAction::triggered, this, &LoggerDock::onClearTriggered);
    connect(autoscroll, &QAction::toggled, this, &LoggerDock::onAutoscrollToggled);
    connect(&_timer, &QTimer::timeout, this, &LoggerDock::onTimeout);

    // The project must exist by now, while the destructor also copes with one that is gone.
    Project::instance().attachLogChannel(_channel.get());
    _timer.start(TickMs);
}

LoggerDock::~LoggerDock()
{
    _timer.stop();
    // Closed before the detach, so that nothing more is queued even if the detach is skipped or
    // throws.
    _channel->lines().close();
    try
    {
        if (Project* project = Project::instancePtr())
            project->detachLogChannel(_channel.get());
    }
    catch (...)
    {
        // The channel is closed: a splitter that keeps it only drops messages.
    }
}

void LoggerDock::onTimeout()
{
    const QList<QString> lines = _channel->lines().take();
    for (const QString& line : lines)
    {
        if (_list->count() > KeptLines)
        {
            // takeItem() hands the item over to the caller, so it is deleted here. With 201 lines
            // shown, this leaves 200 and the next addItem() makes 201 again.
            const std::unique_ptr<QListWidgetItem> oldest(_list->takeItem(0));
        }
        _list->addItem(line);
    }
    // A tick without new lines leaves the scroll position where the user put it.
    if (!lines.isEmpty() && _autoscroll)
        _list->scrollToBottom();
}

void LoggerDock::onClearTriggered()
{
    // Lines still waiting in the channel are not dropped; they appear at the next tick.
    _list->clear();
}

void LoggerDock::onAutoscrollToggled(bool checked)
{
    _autoscroll = checked;
}

bool LoggerDock::eventFilter(QObject* watched, QEvent* event)
{
    // Caught before the list sees the key, because the item view's own copy takes just the current
    // item, not the whole selection.
    if (watched == _list && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy))
    {
        copySelection();
        event->accept();
        return true;
    }
    if ((watched == _list->verticalScrollBar() || watched == _list->horizontalScrollBar()) &&
        (event->type() == QEvent::Show || event->type() == QEvent::Hide))
    {
        // The wrapped lines are laid out again for the width the bar leaves.
        QResizeEvent resize(size(), QSize(-1, -1));
        // sendEvent() delivers at once, so an event on the stack will do. Returning false
        // afterwards lets the bar handle its own show or hide.
        QApplication::sendEvent(this, &resize);
        return false;
    }
    return QDockWidget::eventFilter(watched, event);
}

void LoggerDock::copySelection() const
{
    // In list order, whatever order the lines were selected in.
    QString text;
    for (int row = 0; row < _list->count(); ++row)
    {
        const QListWidgetItem* item = _list->item(row);
        if (item->isSelected())
            text += item->text() + '\n';
    }
    // With nothing selected, the clipboard keeps what it had.
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

} // namespace Bench
