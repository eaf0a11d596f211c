// The sliding panel's curve: the samples of the last "capacity" x values. A
// NaN sample stores no point but still moves the window, and an edge point at
// the left end keeps a window that is not full yet spanning the whole
// capacity. See ParkingCurveData for the locking.
#pragma once

#include "Plot/ParkingCurveData.h"

#include <QVector>

#include <cstdint>

class SlidingCurveData : public ParkingCurveData
{
public:
    explicit SlidingCurveData(int capacity);

    size_t size() const override { return static_cast<size_t>(_points.size() - _start); }
    QPointF sample(size_t i) const override { return _points.at(_start + static_cast<int>(i)); }
    QRectF boundingRect() const override;

    // Keeps the newest n points; a negative n counts as 0.
    void setCapacity(int n) override;

protected:
    void takeIn(const QPointF& point) override;
    void removeAll() override
    {
        _points.clear();
        _start = 0;
    }

private:
    bool isEmpty() const { return _start == _points.size(); }
    const QPointF& oldest() const { return _points.at(_start); }
    // Dropping the oldest point only moves the start: the storage is
    // compacted once the dropped part outgrows the kept one, so that a
    // point costs the same whatever the window's length.
    void removeFirst();
    void prepend(const QPointF& point);

    QVector<QPointF> _points; // from _start on
    int _start = 0;
    std::uint32_t _capacity; // x span of the window
};
