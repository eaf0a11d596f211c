// The "History" dock: the main window's undo stack as a list, with Undo and
// Redo above it. Choosing a row moves the project to that point of its
// history. The main window must exist before the dock. GUI thread only.
#pragma once

#include <QDockWidget>

class QUndoView;

namespace Bench
{

class HistoryDock : public QDockWidget
{
    Q_OBJECT

public:
    explicit HistoryDock(QWidget* parent = nullptr);

private:
    QUndoView* _view; // child of the dock
};

} // namespace Bench
