// A whole polygon of points, replaced at once by the panels that show the
// latest matrix of an input. No locking: filled and drawn on the GUI thread.
#pragma once

#include "Plot/Data.h"

#include <QPolygonF>

class PolygonCurveData : public CurveData
{
public:
    size_t size() const override { return static_cast<size_t>(_points.size()); }
    QPointF sample(size_t i) const override { return _points.at(static_cast<int>(i)); }
    // Computed on each call: the polygon is small and changes as a whole.
    QRectF boundingRect() const override { return _points.boundingRect(); }

    void append(const QPointF& point) override { _points.append(point); }
    void clear() override { _points.clear(); }

    // The point lists differ in length or in a point (Qt's fuzzy point equality).
    bool differsFrom(const PolygonCurveData& other) const { return _points != other._points; }
    void swapPoints(PolygonCurveData& other) { _points.swap(other._points); }

private:
    QPolygonF _points;
};
