// The view of the editing area: shows the scene being edited or previewed,
// zooms within fixed limits, pans by dragging, fits the view to the content
// and draws nothing during batches of element changes.
#pragma once

#include "Bench/ElementObserver.h"
#include "Bench/ElementObserverHandler.h"

#include <QGraphicsView>
#include <QPointF>

namespace Bench
{

// Its class name is the style-sheet selector of the view in slide preview.
class BENCH_CORE_API CentralGraphicsView : public QGraphicsView
{
    Q_OBJECT

public:
    explicit CentralGraphicsView(QWidget* parent = nullptr) : QGraphicsView(parent) {}

    bool isEditMode() const { return _bEditMode; }
    // In edit mode the automatic fit frames the content, otherwise the scene rect.
    void setEditMode(bool editMode) { _bEditMode = editMode; }

private:
    bool _bEditMode = true;
};

// One step of a pinch: the scroll position that keeps the scene point under
// the fingers where it was, once the view's scale went from scale to
// scale * factor (the scaling keeps the transform's translation).
struct PinchStep
{
    QPointF scroll;      // scroll bar values before
    QPointF centre;      // gesture centre, viewport coordinates
    QPointF translation; // dx, dy of the transform
    double scale = 1;    // before
    double factor = 1;   // as applied
};
BENCH_CORE_API QPointF pinchScroll(const PinchStep& step);

class BENCH_CORE_API CentralView : public CentralGraphicsView, public ElementObserver
{
    Q_OBJECT

public:
    static constexpr double MaxScale = 3.0;
    static constexpr double MinShownSide = 200.0;
    // Pixels kept free around fitted content, so that pens drawing on the
    // edge of an item (pins, frames) are not cut off.
    static constexpr double FitMargin = 16.0;

    explicit CentralView(QWidget* parent = nullptr);

    bool isZoomable() const { return _bZoomable; }
    void setZoomable(bool zoomable);
    double currentScale() const { return transform().m11(); }
    // Every zoom goes through here: limited to MaxScale, and no zoom-out past
    // a content that already fits small.
    void scaleView(double factor);

public slots:
    void fitInSceneContent();
    void fitInSceneRect();
    void autoFitInView();
    void zoomIn();
    void zoomOut();

protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void elementEvent(const ElementEvent& event) override;

private:
    void limitScale();
    // content grown by FitMargin pixels of the scale it will be fitted at.
    QRectF withFitMargin(const QRectF& content) const;

    // A fit asked for while the view was hidden has no real size to fit to:
    // it is made again as the view gets its size, until the user moves or
    // zooms the view.
    bool _bFitOnResize = false;
    double _pinchScrollX = 0;
    double _pinchScrollY = 0;
    bool _bZoomable = true;
    ElementObserverHandler _projectObserver;
};

} // namespace Bench
