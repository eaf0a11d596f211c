/*
 * A zoomable and pannable graphics view driven by wheel, keys and pinch gestures. Zooming goes
 * through scaleView, which enforces the scale limits, and each caller picks the transformation
 * anchor first, because the anchor stays set afterwards. The fit methods choose a scale from the
 * content or the scene rectangle. _bFitOnResize links them to resizing: a fit made while hidden is
 * repeated on later resizes until the user zooms, clicks, scrolls or presses a key.
 */
#include "Bench/CentralView.h"

#include "Bench/ElementEvent.h"
#include "Bench/Project.h"

#include <QApplication>
#include <QFrame>
#include <QGestureEvent>
#include <QGraphicsSceneWheelEvent>
#include <QKeyEvent>
#include <QPinchGesture>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace Bench
{

// Gives the scroll position that keeps the scene point under the pinch centre in place. On one
// axis, with scroll 100, centre 50, translation 0, scale 2 and factor 1.5, the scene point is 75;
// it moves to content position 225, so the scroll becomes 175 and the point still shows at 50.
QPointF pinchScroll(const PinchStep& step)
{
    // The content position of scene point x is x * scale + translation.
    const QPointF scenePoint = (step.scroll + step.centre - step.translation) / step.scale;
    return scenePoint * step.scale * step.factor + step.translation - step.centre;
}

CentralView::CentralView(QWidget* parent)
    : CentralGraphicsView(parent), _projectObserver(*this, Project::instancePtr())
{
    setAttribute(Qt::WA_MouseTracking, false);
    setAcceptDrops(true);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                   QPainter::SmoothPixmapTransform | QPainter::HighQualityAntialiasing);
    setDragMode(QGraphicsView::ScrollHandDrag);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setResizeAnchor(QGraphicsView::AnchorUnderMouse);
    setFrameShape(QFrame::NoFrame);
    setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    // The gesture is grabbed on the viewport, so it arrives in viewportEvent.
    viewport()->grabGesture(Qt::PinchGesture);
}

void CentralView::setZoomable(bool zoomable)
{
    if (zoomable == _bZoomable)
        return;
    _bZoomable = zoomable;
    setDragMode(zoomable ? QGraphicsView::ScrollHandDrag : QGraphicsView::NoDrag);
}

// Multiplies the scale within limits. Zooming out is refused when the whole content already shows
// without scroll bars and its shorter side would drop below MinShownSide at a scale under 1.
// Zooming in is cut to end exactly at MaxScale.
void CentralView::scaleView(double factor)
{
    const double current = currentScale();
    const double next = current * factor;
    if (factor < 1 && scene() && !horizontalScrollBar()->isVisible() &&
        !verticalScrollBar()->isVisible())
    {
        const QRectF content = scene()->itemsBoundingRect();
        // Content without width or height gives 0 here and is exempt from the lower limit.
        const double shown = std::min(content.width(), content.height()) * next;
        if (shown > 0 && shown < MinShownSide && next < 1)
            factor = 1;
    }
    if (next > MaxScale)
        factor = MaxScale / current;
    scale(factor, factor);
}

// Used after fitInView, which knows no upper limit and would blow up tiny content. Anchoring at
// the view centre keeps the fitted content centred while it shrinks back.
void CentralView::limitScale()
{
    if (currentScale() > MaxScale)
    {
        setTransformationAnchor(QGraphicsView::AnchorViewCenter);
        scaleView(MaxScale / currentScale());
    }
}

void CentralView::fitInSceneContent()
{
    if (!scene())
        return;
    const QRectF content = scene()->itemsBoundingRect();
    // One non-zero side is enough, so a flat line is still fitted.
    if (content.width() != 0 || content.height() != 0)
    {
        fitInView(withFitMargin(content), Qt::KeepAspectRatio);
        limitScale();
        return;
    }
    // With nothing to fit, this centres on the scene rectangle, and the scaling by the reciprocal
    // then brings the scale back to 1.
    fitInView(sceneRect(), Qt::KeepAspectRatio);
    setTransformationAnchor(QGraphicsView::AnchorViewCenter);
    scaleView(1 / currentScale());
}

// Widens the content so that FitMargin pixels stay free around it after the fit. If FitMargin were
// 20, a viewport of 840 by 640 would leave 800 by 600; content of 400 by 300 then gets scale 2,
// and the margin is 10 scene units, or 20 pixels on screen.
QRectF CentralView::withFitMargin(const QRectF& content) const
{
    // The scale the content gets in what is left of the viewport once the
    // margin is taken, turned into scene units.
    const QRectF shown =
        QRectF(viewport()->rect()).adjusted(FitMargin, FitMargin, -FitMargin, -FitMargin);
    if (shown.width() <= 0 || shown.height() <= 0)
        return content;
    // A side of zero length would divide by zero; MaxScale stands in for it, so the other side
    // normally decides.
    const double scaleX = content.width() > 0 ? shown.width() / content.width() : MaxScale;
    const double scaleY = content.height() > 0 ? shown.height() / content.height() : MaxScale;
    const double margin = FitMargin / std::min(scaleX, scaleY);
    return content.adjusted(-margin, -margin, margin, margin);
}

void CentralView::fitInSceneRect()
{
    if (!scene())
        return;
    fitInView(sceneRect(), Qt::KeepAspectRatio);
    limitScale();
}

void CentralView::autoFitInView()
{
    if (isEditMode())
        fitInSceneContent();
    else
        fitInSceneRect();
    // A hidden view may not have its final size yet, so the fit is marked for repeating in
    // resizeEvent.
    _bFitOnResize = !isVisible();
}

void CentralView::resizeEvent(QResizeEvent* event)
{
    // The scene point in the middle of the view before: the view's own resize
    // anchor may centre on a point it did not keep up to date.
    const QSize frame = size() - viewport()->size();
    const QSize before = event->oldSize() - frame;
    // The first resize has no valid old size, hence no earlier centre to keep.
    const bool shown = event->oldSize().isValid() && !before.isEmpty();
    const QPointF centre = mapToScene(QPoint(before.width() / 2, before.height() / 2));
    CentralGraphicsView::resizeEvent(event);
    if (_bFitOnResize && isVisible())
    {
        autoFitInView();
        // autoFitInView has just cleared the flag because the view is visible; setting it again
        // keeps the view fitting on further resizes until the user takes over.
        _bFitOnResize = true;
    }
    else if (shown)
        centerOn(centre);
}

// The factors 1.25 and 0.8 are reciprocal, so one step in and one step out return to the same
// scale unless a limit cuts in.
void CentralView::zoomIn()
{
    _bFitOnResize = false;
    if (!scene() || !_bZoomable)
        return;
    setTransformationAnchor(QGraphicsView::AnchorViewCenter);
    scaleView(1.25);
}

void CentralView::zoomOut()
{
    _bFitOnResize = false;
    if (!scene() || !_bZoomable)
        return;
    setTransformationAnchor(QGraphicsView::AnchorViewCenter);
    scaleView(0.8);
}

// Offers the wheel to the scene first and zooms only if the scene did not accept it. The base
// class handler is not called, so the wheel does not scroll the view by itself.
void CentralView::wheelEvent(QWheelEvent* event)
{
    // A view that neither passes the event to an accepting scene nor zooms leaves it ignored, so
    // Qt can offer it to the parent widget.
    event->ignore();
    if (!scene())
        return;
    QGraphicsSceneWheelEvent sceneEvent(QEvent::GraphicsSceneWheel);
    sceneEvent.setWidget(viewport());
    sceneEvent.setScenePos(mapToScene(event->position().toPoint()));
    sceneEvent.setScreenPos(event->globalPosition().toPoint());
    sceneEvent.setButtons(event->buttons());
    sceneEvent.setModifiers(event->modifiers());
    // The axis with the larger movement wins, vertical on a tie: a delta of (30, -120) is sent as
    // vertical -120 and, if the scene declines it, zooms out by 0.8.
    const bool vertical = std::abs(event->angleDelta().y()) >= std::abs(event->angleDelta().x());
    sceneEvent.setDelta(vertical ? event->angleDelta().y() : event->angleDelta().x());
    sceneEvent.setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
    sceneEvent.setAccepted(false);
    QCoreApplication::sendEvent(scene(), &sceneEvent);
    event->setAccepted(sceneEvent.isAccepted());
    if (sceneEvent.isAccepted() || !_bZoomable)
        return;
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    scaleView(sceneEvent.delta() > 0 ? 1.25 : 0.8);
    event->accept();
}

// Holding Ctrl turns dragging into rubber band selection. Key presses with Ctrl held end here in a
// zoomable view and do not reach the base class.
void CentralView::keyPressEvent(QKeyEvent* event)
{
    _bFitOnResize = false;
    if (_bZoomable && event->modifiers().testFlag(Qt::ControlModifier))
    {
        setDragMode(QGraphicsView::RubberBandDrag);
        return;
    }
    CentralGraphicsView::keyPressEvent(event);
}

void CentralView::keyReleaseEvent(QKeyEvent* event)
{
    // The key itself is tested, since the modifiers of a release event no longer include the key
    // being released.
    if (_bZoomable && event->key() == Qt::Key_Control)
    {
        setDragMode(QGraphicsView::ScrollHandDrag);
        return;
    }
    CentralGraphicsView::keyReleaseEvent(event);
}

bool CentralView::viewportEvent(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::Wheel || type == QEvent::Gesture)
        _bFitOnResize = false;
    if (!scene() || type != QEvent::Gesture)
        return CentralGraphicsView::viewportEvent(event);
    auto* gestures = static_cast<QGestureEvent*>(event);
    auto* pinch = static_cast<QPinchGesture*>(gestures->gesture(Qt::PinchGesture));
    if (!pinch)
        return true;
    const bool active =
        pinch->state() == Qt::GestureStarted || pinch->state() == Qt::GestureUpdated;
    setDragMode(active ? QGraphicsView::NoDrag : QGraphicsView::ScrollHandDrag);
    if (pinch->state() == Qt::GestureStarted)
    {
        // The position is kept apart from the scroll bars, which hold whole numbers only, so that
        // small finger movements can add up between updates.
        _pinchScrollX = horizontalScrollBar()->value();
        _pinchScrollY = verticalScrollBar()->value();
    }
    else if (pinch->state() == Qt::GestureUpdated)
    {
        if (pinch->changeFlags().testFlag(QPinchGesture::ScaleFactorChanged))
        {
            PinchStep step;
            step.scroll = QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
            step.centre = viewport()->mapFromGlobal(pinch->centerPoint().toPoint());
            step.translation = QPointF(transform().dx(), transform().dy());
            step.scale = currentScale();
            // Without an anchor the scaling does not move the content on its own; pinchScroll
            // alone decides the new position. The step's scroll, translation and scale have to be
            // read before this.
            setTransformationAnchor(QGraphicsView::NoAnchor);
            scaleView(pinch->scaleFactor());
            // Measured rather than taken from the gesture, because scaleView may have limited it:
            // at MaxScale a pinch of 1.2 gives factor 1.
            step.factor = currentScale() / step.scale;
            const QPointF scroll = pinchScroll(step);
            _pinchScrollX = scroll.x();
            _pinchScrollY = scroll.y();
        }
        if (pinch->changeFlags().testFlag(QPinchGesture::CenterPointChanged))
        {
            // Last minus current: fingers moving 10 pixels right lower the scroll value by 10, so
            // the content follows them.
            const QPointF moved = pinch->lastCenterPoint() - pinch->centerPoint();
            _pinchScrollX += moved.x();
            _pinchScrollY += moved.y();
        }
        // Also after a pure scale step, or the point under the fingers drifts.
        horizontalScrollBar()->setValue(int(_pinchScrollX));
        verticalScrollBar()->setValue(int(_pinchScrollY));
    }
    gestures->accept(pinch);
    return true;
}

void CentralView::elementEvent(const ElementEvent& event)
{
    if (event.type() == BeginBatchEventType)
        setViewportUpdateMode(QGraphicsView::NoViewportUpdate);
    else if (event.type() == EndBatchEventType)
    {
        setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
        // Nothing was repainted during the batch, so the whole viewport is asked to redraw once.
        viewport()->update();
    }
}

} // namespace Bench
