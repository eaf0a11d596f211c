// The oscilloscope's curve: samples in increasing x, page by page. Its bounds
// grow with every point so that a paint gets them for free; dropBefore turns
// the page. See ParkingCurveData for the locking.
#pragma once

#include "Plot/ParkingCurveData.h"

#include <QRectF>

class RealTimeCurveData : public ParkingCurveData
{
public:
    RealTimeCurveData();

    size_t size() const override { return static_cast<size_t>(_points.size()); }
    QPointF sample(size_t i) const override { return _points.at(static_cast<int>(i)); }
    QRectF boundingRect() const override { return _bounds; }

    // Keeps the newest point left of x, which joins the new page to the old
    // one, and every point from x on.
    void dropBefore(double x) override;

protected:
    void takeIn(const QPointF& point) override;
    void removeAll() override;

private:
    QVector<QPointF> _points;
    QRectF _bounds;
};
