/*
 * Holds the plotted curves with two axes and a grid, and keeps the data window (_xMin, _xRange,
 * _yTop, _yRange) that they share. Scene y grows downwards, so the window stores values negated:
 * _yTop is minus the maximum and _yTop + _yRange is minus the minimum. The window setters change
 * the limits alone; positions, transforms and clipping follow in refresh(), which must run
 * afterwards. With autoscale on, refresh() first takes the window from the curves.
 */
#include "Curves/CurveScene.h"

#include "Curves/AxisItem.h"
#include "Curves/CurveItem.h"
#include "Curves/GridItem.h"

#include <Poco/Exception.h>

#include <QGraphicsSceneWheelEvent>
#include <QGraphicsView>

#include <algorithm>

CurveScene::CurveScene(QObject* parent) : QGraphicsScene(parent)
{
    // Curves change shape at every sample: an index would be rebuilt all the time.
    setItemIndexMethod(NoIndex);
    _xAxis = new AxisItem("X", 0);
    _xAxis->setLength(200);
    addItem(_xAxis);
    _yAxis = new AxisItem("Y", -90);
    addItem(_yAxis);
    _yAxis->setPos(0, 50);
    _yAxis->setLabelOffset(QPointF(5, 1));
    _grid = new GridItem;
    _grid->setWidth(200);
    addItem(_grid);
    _grid->setPos(0, -50);
    setSceneRect(-15, -65, 230, 130);
}

CurveScene::~CurveScene()
{
    // The items go with the scene; the map only forgets them first.
    _curves.clear();
}

void CurveScene::setSampleNumber(double n)
{
    // While autoscaling, the window belongs to fitToCurves(), so a value passed now is dropped;
    // turn autoscale off before setting fixed limits.
    if (_autoscale || n == _xMin + _xRange)
        return;
    _xRange = n - _xMin;
    _xAxis->setMax(n);
}

void CurveScene::setMax(double m)
{
    if (_autoscale || -m == _yTop)
        return;
    // Moves the top edge and leaves the bottom where it was: from -1..1 (_yTop -1, range 2), a
    // maximum of 3 gives range 4 and _yTop -3. The range has to change first, as it reads the old
    // _yTop.
    _yRange -= -m - _yTop;
    _yTop = -m;
    _yAxis->setMax(m);
}

void CurveScene::setMin(double m)
{
    if (_autoscale || -m == _yTop + _yRange)
        return;
    // Moves the bottom edge only. The range may be negative until setMax() follows: going from
    // -1..1 to 2..5 gives -1 here, then 3.
    _yRange = -m - _yTop;
    _yAxis->setMin(m);
}

void CurveScene::setGraduations(int x, int y)
{
    _xAxis->setTickCount(x);
    _yAxis->setTickCount(y);
    _grid->setXCount(x);
    _grid->setYCount(y);
}

void CurveScene::setGridVisible(bool visible)
{
    _grid->setVisible(visible);
}

void CurveScene::setAxisVisible(bool visible)
{
    _xAxis->setVisible(visible);
    _yAxis->setVisible(visible);
}

void CurveScene::setAxisColor(const QColor& color)
{
    _yAxis->setColor(color);
    _xAxis->setColor(color);
}

CurveItem* CurveScene::addCurve(const QString& name)
{
    if (_curves.contains(name))
        throw Poco::ExistsException("curve '" + name.toStdString() + "' already exists");
    auto* item = new CurveItem(name);
    item->setPos(0, 0);
    _curves.insert(name, item);
    addItem(item);
    return item;
}

CurveItem* CurveScene::curve(const QString& name) const
{
    const auto found = _curves.constFind(name);
    if (found == _curves.constEnd())
        throw Poco::ExistsException("curve '" + name.toStdString() + "' does not exist");
    return *found;
}

void CurveScene::removeCurve(CurveItem* curve)
{
    _curves.remove(curve->name());
    delete curve;
}

void CurveScene::assignAutoColors(int maxStep)
{
    if (_curves.isEmpty())
        return;
    // Three curves step by 40 when maxStep is 40, ten by 255 / 10 = 25. The hues stay below 255
    // and so do not wrap back to red.
    const int step = std::min(255 / _curves.size(), maxStep);
    QColor color(255, 0, 0);
    for (CurveItem* curve : qAsConst(_curves))
    {
        curve->setColor(color);
        color = QColor::fromHsv((color.hsvHue() + step) % 360, color.hsvSaturation(), color.value(),
                                255);
    }
}

void CurveScene::setColors(const QList<QColor>& colors)
{
    int i = 0;
    for (CurveItem* curve : qAsConst(_curves))
    {
        curve->setColor(i < colors.size() ? colors[i] : QColor(Qt::black));
        ++i;
    }
}

void CurveScene::fitToCurves()
{
    QRectF r;
    for (const CurveItem* curve : qAsConst(_curves))
        r |= curve->boundingRect();
    // Flat or missing data has no height to scale by, so the previous vertical window is kept.
    if (r.height() == 0)
    {
        r.setTop(_yTop);
        r.setHeight(_yRange);
    }
    _xAxis->setMax(r.left() + r.width());
    _xAxis->setMin(r.left());
    _yAxis->setMax(-r.top());
    _yAxis->setMin(-(r.top() + r.height()));
    _xMin = r.left();
    _yTop = r.top();
    _xRange = r.width();
    _yRange = r.height();
}

void CurveScene::layoutX()
{
    if (_xRange <= 0)
        return;
    const double lx = _xAxis->length();
    const double ly = _yAxis->length();
    // q is the scene x of the window's left edge. With an axis of 200, the window 50..150 gives
    // 100 and the y axis stands there; -150..-50 gives -300 and it stands at the right edge, -100.
    const double q = _xMin * lx / _xRange;
    if (_xMin + _xRange > 0)
        _yAxis->setPos(_xMin < 0 ? 0 : q, _yAxis->y());
    else if (_xMin < 0)
        _yAxis->setPos(q + lx, _yAxis->y());
    _xAxis->setPos(q, _xAxis->y());
    _grid->setPos(q, _grid->y());
    setSceneRect(q - 15, sceneRect().top(), lx + 30, ly + 30);
}

void CurveScene::layoutY()
{
    if (_yRange <= 0)
        return;
    const double lx = _xAxis->length();
    const double ly = _yAxis->length();
    const double yMin = -(_yTop + _yRange);
    const double yMax = -_yTop;
    // For -1..1 and an axis of 100, r is -50: the y axis starts at 50, the x axis lies at 0 and
    // the grid's top is at -50.
    const double r = yMin * ly / _yRange;
    _yAxis->setPos(_yAxis->x(), -r);
    if (yMin < 0 && 0 < yMax)
        _xAxis->setPos(_xAxis->x(), 0);
    else if (yMin >= 0)
        _xAxis->setPos(_xAxis->x(), -r);
    else
        _xAxis->setPos(_xAxis->x(), -r - ly);
    _grid->setPos(_grid->x(), -r - ly);
    setSceneRect(sceneRect().left(), -r - ly - 15, lx + 30, ly + 30);
}

void CurveScene::refresh()
{
    if (_autoscale)
        fitToCurves();
    layoutX();
    layoutY();
    // An empty range would divide by zero, so the curves then keep their last transform and clip.
    if (_xRange > 0 && _yRange > 0)
    {
        const QTransform scale =
            QTransform::fromScale(_xAxis->length() / _xRange, _yAxis->length() / _yRange);
        const QRectF clip = _autoscale ? QRectF() : QRectF(_xMin, _yTop, _xRange, _yRange);
        for (CurveItem* curve : qAsConst(_curves))
        {
            curve->setTransform(scale);
            curve->setClipRect(clip);
        }
    }
    update(_grid->sceneBoundingRect().adjusted(0, -20, 0, 40));
}

QPointF CurveScene::sceneToData(const QPointF& p) const
{
    // Undoes the layout through the axis positions, so it needs a refresh() after the window
    // changed. For -1..1 and an axis of 100 placed at y 50, scene y -50 gives -1 + 2 * (1 - 0) =
    // 1.
    const double x = _xMin + (p.x() - _xAxis->pos().x()) * _xRange / _xAxis->length();
    const double y = _yTop + _yRange * (1 - (_yAxis->pos().y() + p.y()) / _yAxis->length());
    return QPointF(x, y);
}

void CurveScene::wheelEvent(QGraphicsSceneWheelEvent* event)
{
    const QList<QGraphicsView*> shown = views();
    if (!shown.isEmpty())
    {
        QGraphicsView* view = shown.first();
        view->setTransformationAnchor(QGraphicsView::AnchorViewCenter);
        if (event->delta() > 0)
        {
            view->scale(1.25, 1.25);
            ++_zoomSteps;
        }
        else if (_zoomSteps > 0)
        {
            // 0.8 undoes one step of 1.25, and the count stops the wheel from zooming out beyond
            // the steps taken in.
            view->scale(0.8, 0.8);
            --_zoomSteps;
        }
    }
    event->accept();
}
