#include "Bench/HistoryDock.h"

#include "Bench/Helpers.h"
#include "Bench/MainWindow.h"

#include <QAction>
#include <QUndoStack>
#include <QUndoView>

namespace Bench
{

HistoryDock::HistoryDock(QWidget* parent) : QDockWidget(parent)
{
    setObjectName("HistoryDock");
    setWindowTitle(tr("History"));
    QUndoStack& stack = MainWindow::instance().undoStack();

    _view = new QUndoView(&stack);
    _view->setObjectName("undoview");
    _view->setEmptyLabel(tr("No history..."));

    // The stack keeps their menu texts on the next command; the tool bar
    // shows the icon texts.
    QAction* undo = stack.createUndoAction(this, QString());
    undo->setIcon(QIcon(":/Bench/Undo"));
    undo->setIconText(tr("Undo"));
    QAction* redo = stack.createRedoAction(this, QString());
    redo->setIcon(QIcon(":/Bench/Redo"));
    redo->setIconText(tr("Redo"));

    setWidget(Helpers::makeDockContents({undo, redo}, _view));
}

} // namespace Bench
