// The curves view's scene: turns mouse moves and releases over the plot into
// values of the panel's "Cursor" output, as its "CursorTrigger" says. GUI
// thread only.
#pragma once

#include "Bench/PlotPanelBase.h"
#include "Curves/CurveScene.h"

namespace Bench
{

class PlotWidgetPanelViewBase;

class PlotGraphicView : public CurveScene
{
public:
    explicit PlotGraphicView(PlotWidgetPanelViewBase* view);

protected:
    // With "MousePress", takes the left press (publishing nothing), so that
    // the drag reaches the scene instead of panning the plot.
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    PlotPanelBase::CursorTrigger trigger() const;
    void publish(const QPointF& scenePosition);

    PlotWidgetPanelViewBase* _view; // owns this scene
};

} // namespace Bench
