#include "Bench/PlotGraphicView.h"

#include "Bench/PlotPanelBase.h"
#include "Bench/PlotWidgetPanelViewBase.h"

#include <QGraphicsSceneMouseEvent>

namespace Bench
{

PlotGraphicView::PlotGraphicView(PlotWidgetPanelViewBase* view) : CurveScene(nullptr), _view(view)
{
}

void PlotGraphicView::publish(const QPointF& scenePosition)
{
    const QPointF data = sceneToData(scenePosition);
    _view->plotPanel()->setCursor(data.x(), data.y());
}

void PlotGraphicView::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    const PlotPanelBase* panel = _view->plotPanel();
    const PlotPanelBase::CursorTrigger trigger =
        panel ? panel->cursorTrigger() : PlotPanelBase::None;
    if (trigger == PlotPanelBase::MouseMove ||
        (trigger == PlotPanelBase::MousePress && (event->buttons() & Qt::LeftButton)))
    {
        publish(event->scenePos());
        event->accept();
        return;
    }
    CurveScene::mouseMoveEvent(event);
}

void PlotGraphicView::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    const PlotPanelBase* panel = _view->plotPanel();
    if (panel && panel->cursorTrigger() == PlotPanelBase::MouseClick)
    {
        publish(event->scenePos());
        event->accept();
        return;
    }
    CurveScene::mouseReleaseEvent(event);
}

} // namespace Bench
