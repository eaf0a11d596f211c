// The "Alignment" tool bar: ten actions that align, distribute or match the
// sizes of the movable items selected in the scene the main window edits.
// Each click that acts is one undo step, "Align items"; a failure shows a
// warning box titled with the action's text. GUI thread only.
#pragma once

#include <QToolBar>

class QAction;

namespace Bench
{

class AlignToolbar : public QToolBar
{
    Q_OBJECT

public:
    explicit AlignToolbar(QWidget* parent = nullptr);

public slots:
    void onActionTriggered(QAction* action);
};

} // namespace Bench
