/*
 * Turns mouse events in the plot into cursor values for the panel. The panel's trigger decides
 * which event publishes a position; other events go on to CurveScene. Positions pass through
 * sceneToData() before they reach setCursor().
 */
#include "Bench/PlotGraphicView.h"

#include "Bench/PlotPanelBase.h"
#include "Bench/PlotWidgetPanelViewBase.h"

#include <QGraphicsSceneMouseEvent>

namespace Bench
{

PlotGraphicView::PlotGraphicView(PlotWidgetPanelViewBase* view) : CurveScene(nullptr), _view(view)
{
}

// Uses the panel unchecked: callers come here only with a trigger other than None, which is what
// trigger() returns when there is no panel.
void PlotGraphicView::publish(const QPointF& scenePosition)
{
    const QPointF data = sceneToData(scenePosition);
    _view->plotPanel()->setCursor(data.x(), data.y());
}

PlotPanelBase::CursorTrigger PlotGraphicView::trigger() const
{
    const PlotPanelBase* panel = _view->plotPanel();
    return panel ? panel->cursorTrigger() : PlotPanelBase::None;
}

void PlotGraphicView::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (trigger() == PlotPanelBase::MousePress && event->button() == Qt::LeftButton)
    {
        // Accepting the press keeps the view from starting its hand drag; the position is
        // published by the moves that follow.
        event->accept();
        return;
    }
    CurveScene::mousePressEvent(event);
}

void PlotGraphicView::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    const PlotPanelBase::CursorTrigger now = trigger();
    if (now == PlotPanelBase::MouseMove ||
        (now == PlotPanelBase::MousePress && (event->buttons() & Qt::LeftButton)))
    {
        publish(event->scenePos());
        event->accept();
        return;
    }
    CurveScene::mouseMoveEvent(event);
}

void PlotGraphicView::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (trigger() == PlotPanelBase::MouseClick)
    {
        publish(event->scenePos());
        event->accept();
        return;
    }
    CurveScene::mouseReleaseEvent(event);
}

} // namespace Bench
