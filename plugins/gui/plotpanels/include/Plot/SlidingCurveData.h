// The sliding panel's curve: the samples of the last "capacity" x values. A
// NaN sample stores no point but still moves the window, and an edge point at
// the left end keeps a window that is not full yet spanning the whole
// capacity. See ParkingCurveData for the locking.
#pragma once

#include "Plot/ParkingCurveData.h"

#include <QPolygonF>

#include <cstdint>

class SlidingCurveData : public ParkingCurveData
{
public:
    explicit SlidingCurveData(int capacity);

    size_t size() const override { return static_cast<size_t>(_points.size()); }
    QPointF sample(size_t i) const override { return _points.at(static_cast<int>(i)); }
    QRectF boundingRect() const override { return _points.boundingRect(); }

    // Keeps the newest n points; a negative n counts as 0.
    void setCapacity(int n) override;

protected:
    void takeIn(const QPointF& point) override;
    void removeAll() override { _points.clear(); }

private:
    QPolygonF _points;
    std::uint32_t _capacity; // x span of the window
};
