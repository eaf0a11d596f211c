/*
 * Draws a cube with axes, floor grid and shadow, doing the 3D projection itself on matrices that
 * hold one homogeneous point per column. The setters for pose, shape and floor store a value, mark
 * the affected parts through addWork and ask for a repaint. paint first has computePending
 * recompute the marked parts and then draws from the cached screen points. It works from back to
 * front: grid, shadow, axes on hidden faces, then the visible faces with their axes.
 */
#include "Bench/CubeItem.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Bench
{

namespace
{

// The camera stays at the origin and looks along negative z; the scene is moved away from it by
// this distance.
const double CameraDistance = 20.0;
const double FieldOfViewDegrees = 40.0;
const double Pi = 3.141592653589793;

const char* const DefaultColors[CubeItem::FaceCount] = {"#6cc3eb", "#ff9945", "#ffe345",
                                                        "#1f80ff", "#61cd6e", "#eb5757"};

// A point Qt can take: converting anything else to int is undefined.
bool drawable(const QPointF& p)
{
    const double limit = double(std::numeric_limits<int>::max());
    return std::isfinite(p.x()) && std::isfinite(p.y()) && std::abs(p.x()) < limit &&
           std::abs(p.y()) < limit;
}

bool drawable(const QPolygonF& polygon)
{
    for (const QPointF& p : polygon)
        if (!drawable(p))
            return false;
    return true;
}

// Drops the fractions. The caller has to check drawable first, as both callers do.
QPoint truncated(const QPointF& p)
{
    return QPoint(int(p.x()), int(p.y()));
}

} // namespace

CubeItem::CubeItem(QGraphicsItem* parent) : QGraphicsItem(parent)
{
    // Columns 0 to 7 are the corners of a unit cube around the origin. Columns 8 to 13 are three
    // pairs, each the start of an axis on its face and its end: 8 and 9 for x, 10 and 11 for y, 12
    // and 13 for z.
    _modelPoints << 0.5, 0.5, 0.5, 0.5, -0.5, -0.5, -0.5, -0.5, 0.5, 1, 0, 0, 0, 0, //
        0.5, 0.5, -0.5, -0.5, 0.5, 0.5, -0.5, -0.5, 0, 0, 0.5, 1, 0, 0,             //
        0.5, -0.5, -0.5, 0.5, -0.5, 0.5, 0.5, -0.5, 0, 0, 0, 0, 0.5, 1,             //
        1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1;
    // Each column lists the corners of one face, clockwise as seen from outside;
    // updateFaceVisibility relies on that order. Faces 0, 1 and 2 lie on the +x, +y and +z sides,
    // so paint can use one index for a face and its axis.
    _faces << 0, 4, 5, 4, 1, 6, //
        1, 1, 0, 5, 4, 3,       //
        2, 0, 3, 6, 7, 2,       //
        3, 5, 6, 7, 2, 7;
    // Takes a model point (x, y, z) to (y, -z, -x) in camera axes, so model x runs away from the
    // camera.
    _axisMap << 0, 1, 0, 0, 0, -1, -1, 0, 0;
    _scaleMatrix.diagonal() << 4.0, 4.0, 4.0, 1.0;
    _modelView.topLeftCorner<3, 3>() = _axisMap;
    _modelView(2, 3) = -CameraDistance;
    _floorMatrix(1, 3) = _floorLevel;
    _floorMatrix(2, 3) = -CameraDistance;
    const double focal = 1.0 / std::tan(Pi * FieldOfViewDegrees / 360.0 * 0.5);
    _projection(0, 0) = focal;
    _projection(1, 1) = focal;
    _projection(2, 2) = (_far + _near) / (_far - _near);
    _projection(2, 3) = -1.0;
    _projection(3, 2) = 2.0 * _far * _near / (_far - _near);
    // Qt's y axis points down, so y is turned over.
    _flip(1, 1) = -1.0;
    _cameraPoints.setZero();
    _screenPoints.setZero();
    // updateShadow fills only the three rows above, so this row has to be 1 from the start.
    _shadowPoints.row(3).setOnes();
    for (int f = 0; f < FaceCount; ++f)
    {
        // Four corners, and the first one again to close the outline.
        _facePolygons[f] = QPolygonF(5);
        _shadowPolygons[f] = QPolygonF(5);
    }
    setDefaultColors();
}

CubeItem::~CubeItem() = default;

// Marks add up until the next paint, so several setter calls cost one recomputation.
void CubeItem::addWork(unsigned marks)
{
    _pendingWork |= marks;
    update();
}

void CubeItem::setCubeScale(double x, double y, double z)
{
    if (_scaleMatrix(0, 0) == x && _scaleMatrix(1, 1) == y && _scaleMatrix(2, 2) == z)
        return;
    _scaleMatrix(0, 0) = x;
    _scaleMatrix(1, 1) = y;
    _scaleMatrix(2, 2) = z;
    addWork(CubeMark | ShadowMark);
}

void CubeItem::setFloorLevel(double level)
{
    if (_floorLevel == level)
        return;
    _floorLevel = level;
    addWork(CubeMark | GridMark | ShadowMark);
}

void CubeItem::setFloorSize(int size)
{
    if (_floorSize == size)
        return;
    _floorSize = size;
    addWork(CubeMark | GridMark | ShadowMark);
}

void CubeItem::setShowGrid(bool on)
{
    if (_showGrid == on)
        return;
    _showGrid = on;
    addWork(CubeMark | GridMark | ShadowMark);
}

void CubeItem::setShowAxis(bool on)
{
    if (_showAxis == on)
        return;
    _showAxis = on;
    addWork(CubeMark);
}

void CubeItem::setWireframe(bool on)
{
    if (_wireframe == on)
        return;
    _wireframe = on;
    // The wireframe needs the outlines of hidden faces too, which updateCube skips otherwise.
    addWork(CubeMark);
}

void CubeItem::setRotation(const Eigen::Matrix3d& rotation)
{
    // The rotation acts in model axes and the map then leads to camera axes, so the order of the
    // factors matters.
    _modelView.topLeftCorner<3, 3>() = _axisMap * rotation;
    addWork(CubeMark | ShadowMark);
}

void CubeItem::setTranslation(const Eigen::Vector3d& translation)
{
    _modelView.topRightCorner<3, 1>() = _axisMap * translation;
    // The line above has overwritten the distance to the camera. A translation of (1, 2, 3)
    // becomes (2, -3, -1), and z ends at -21.
    _modelView(2, 3) -= CameraDistance;
    addWork(CubeMark | ShadowMark);
}

void CubeItem::setRect(const QRectF& rect)
{
    // Qt has to hear of a new bounding rectangle before it changes, or the scene's index goes
    // stale.
    prepareGeometryChange();
    _rect = rect;
    // Maps -1 to 1 onto the shorter side, centred: 300 x 200 gives half = 100, so x runs from 50
    // to 250 and y from 0 to 200.
    const double half = std::min(rect.width(), rect.height()) / 2.0;
    _viewport(0, 0) = half;
    _viewport(1, 1) = half;
    _viewport(0, 3) = rect.width() / 2.0;
    _viewport(1, 3) = rect.height() / 2.0;
    addWork(CubeMark | GridMark | ShadowMark);
}

void CubeItem::setDefaultColors()
{
    for (int f = 0; f < FaceCount; ++f)
        _faceColors[f] = QColor(DefaultColors[f]);
}

void CubeItem::setFaceColors(const std::vector<QColor>& colors)
{
    // Surplus colours are ignored; with too few, the other faces keep theirs.
    for (std::size_t f = 0; f < colors.size() && f < std::size_t(FaceCount); ++f)
        _faceColors[f] = colors[f];
}

template <typename M> void CubeItem::divide(M& points)
{
    for (Eigen::Index c = 0; c < points.cols(); ++c)
    {
        // The division leaves 1 in the fourth row. A zero there gives infinite or NaN coordinates,
        // which the drawable checks keep off the painter.
        const double w = points(3, c);
        points.col(c) /= w;
    }
}

template <typename M> void CubeItem::toViewport(M& points) const
{
    // Eigen evaluates the product into a temporary, so points may stand on both sides.
    points = _viewport * (_flip * points);
}

void CubeItem::computePending()
{
    // The cube goes first because the shadow reads its camera points. While the grid is hidden,
    // the grid and shadow marks stay set.
    if (_pendingWork & CubeMark)
        updateCube();
    if (_showGrid && (_pendingWork & GridMark))
        updateGrid();
    if (_showGrid && (_pendingWork & ShadowMark))
        updateShadow();
}

void CubeItem::updateCube()
{
    _pendingWork &= ~unsigned(CubeMark);
    _cameraPoints = _modelView * _scaleMatrix * _modelPoints;
    _screenPoints = _projection * _cameraPoints;
    divide(_screenPoints);
    // Has to run before toViewport, whose flip of y would reverse the turning sense that is
    // tested.
    updateFaceVisibility();
    toViewport(_screenPoints);
    for (int f = 0; f < FaceCount; ++f)
    {
        if (!_faceVisible[f] && !_wireframe)
            continue;
        for (int j = 0; j < 4; ++j)
            _facePolygons[f][j] =
                QPointF(_screenPoints(0, _faces(j, f)), _screenPoints(1, _faces(j, f)));
        _facePolygons[f][4] = _facePolygons[f][0];
    }
}

void CubeItem::updateFaceVisibility()
{
    for (int f = 0; f < FaceCount; ++f)
    {
        const auto x = [&](int j) { return _screenPoints(0, _faces(j, f)); };
        const auto y = [&](int j) { return _screenPoints(1, _faces(j, f)); };
        // The cross product of two edges at corner 3. Corners 0 to 3 at (-1, 1), (1, 1), (1, -1)
        // and (-1, -1) give 2 * 2 - 0 * 0 = 4, so that face is turned to the viewer.
        const bool turnedToViewer =
            (y(0) - y(3)) * (x(2) - x(3)) - (y(2) - y(3)) * (x(0) - x(3)) > 0;
        // One corner that is not beyond the near plane hides the face, as points behind the camera
        // would project mirrored.
        bool beyondNear = true;
        for (int j = 0; j < 4; ++j)
            beyondNear = beyondNear && _cameraPoints(2, _faces(j, f)) < _near;
        _faceVisible[f] = turnedToViewer && beyondNear;
    }
}

void CubeItem::updateGrid()
{
    _pendingWork &= ~unsigned(GridMark);
    const int n = _floorSize;
    // Each direction has 2n + 1 lines of two points. For n = 2 that is 5 lines and 10 columns, 20
    // columns for both.
    _gridPoints.setZero(4, 8 * n + 4);
    _gridPoints.row(3).setOnes();
    // An even column starts a line and the next one ends it, the pairs that paint draws. The first
    // half holds lines along z at x = k - n, the second lines along x at z = n - k.
    for (int k = 0; k <= 2 * n; ++k)
    {
        _gridPoints(0, 2 * k) = k - n;
        _gridPoints(2, 2 * k) = n;
        _gridPoints(0, 2 * k + 1) = k - n;
        _gridPoints(2, 2 * k + 1) = -n;
        _gridPoints(0, 4 * n + 2 + 2 * k) = -n;
        _gridPoints(2, 4 * n + 2 + 2 * k) = n - k;
        _gridPoints(0, 4 * n + 3 + 2 * k) = n;
        _gridPoints(2, 4 * n + 3 + 2 * k) = n - k;
    }
    _floorMatrix(1, 3) = _floorLevel;
    _screenGrid = _projection * _floorMatrix * _gridPoints;
    divide(_screenGrid);
    toViewport(_screenGrid);
}

void CubeItem::updateShadow()
{
    _pendingWork &= ~unsigned(ShadowMark);
    QPolygonF outline;
    for (int f = 0; f < FaceCount; ++f)
    {
        // Camera x and z alone give the face as seen from straight above; the floor level takes
        // the place of y below.
        for (int j = 0; j < 4; ++j)
            _shadowPolygons[f][j] =
                QPointF(_cameraPoints(0, _faces(j, f)), _cameraPoints(2, _faces(j, f)));
        _shadowPolygons[f][4] = _shadowPolygons[f][0];
        outline = f == 0 ? _shadowPolygons[f] : outline.united(_shadowPolygons[f]);
    }
    // One convex cube needs far fewer points; the slots bound anything else.
    _shadowCount = std::min(int(outline.size()), int(ShadowSlots));
    for (int i = 0; i < _shadowCount; ++i)
    {
        _shadowPoints(0, i) = outline[i].x();
        _shadowPoints(1, i) = _floorLevel;
        _shadowPoints(2, i) = outline[i].y();
    }
    // Columns from _shadowCount on may hold points of an earlier outline; paint does not read
    // them.
    _screenShadow = _projection * _shadowPoints;
    divide(_screenShadow);
    toViewport(_screenShadow);
}

void CubeItem::drawAxis(QPainter& painter, int axis) const
{
    // Axis 2, for example, runs from column 12 to column 13.
    const QPointF start(_screenPoints(0, 8 + 2 * axis), _screenPoints(1, 8 + 2 * axis));
    const QPointF end(_screenPoints(0, 9 + 2 * axis), _screenPoints(1, 9 + 2 * axis));
    if (drawable(start) && drawable(end))
        painter.drawLine(truncated(start), truncated(end));
    const QPointF label(end.x() + 2, end.y() - 2);
    if (drawable(label))
        painter.drawText(truncated(label), _axisLabels[axis]);
}

void CubeItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    computePending();
    painter->setRenderHint(QPainter::Antialiasing, true);
    if (_showGrid)
    {
        for (Eigen::Index k = 0; k + 1 < _screenGrid.cols(); k += 2)
        {
            const QPointF from(_screenGrid(0, k), _screenGrid(1, k));
            const QPointF to(_screenGrid(0, k + 1), _screenGrid(1, k + 1));
            if (drawable(from) && drawable(to))
                painter->drawLine(truncated(from), truncated(to));
        }
        const QColor shadow("#404040");
        painter->setPen(shadow);
        painter->setBrush(QBrush(shadow, Qt::SolidPattern));
        if (_shadowCount > 0)
        {
            QPolygonF outline;
            for (int i = 0; i < _shadowCount; ++i)
                outline << QPointF(_screenShadow(0, i), _screenShadow(1, i));
            outline << outline.first();
            if (drawable(outline))
                painter->drawPolygon(outline, Qt::OddEvenFill);
        }
        // Axes and face outlines use this pen, so the shadow's colour must not stay.
        painter->setPen(Qt::black);
        painter->setBrush(QBrush(Qt::black, Qt::SolidPattern));
    }
    // An axis on a hidden face is drawn now, so that the faces painted later cover it.
    if (_showAxis)
        for (int axis = 0; axis < 3; ++axis)
            if (!_faceVisible[axis] && _cameraPoints(2, 8 + 2 * axis) < _near)
                drawAxis(*painter, axis);
    // Visible faces of a convex body do not overlap on screen, so they need no sorting by depth.
    for (int f = 0; f < FaceCount; ++f)
    {
        const QPolygonF& polygon = _facePolygons[f];
        if (_wireframe)
        {
            if (drawable(polygon))
                for (int j = 0; j < 4; ++j)
                    painter->drawLine(polygon[j], polygon[j + 1]);
        }
        else if (_faceVisible[f] && drawable(polygon))
        {
            painter->setBrush(QBrush(_faceColors[f], Qt::SolidPattern));
            painter->drawPolygon(polygon, Qt::OddEvenFill);
        }
        // Only faces 0 to 2 carry an axis. It follows its own face, which would otherwise paint
        // over it.
        if (f < 3 && _showAxis && (_faceVisible[f] || _wireframe))
            drawAxis(*painter, f);
    }
}

} // namespace Bench
