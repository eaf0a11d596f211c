// The bars of a histogram: one value over one interval each. The bounding
// rectangle is cached and recomputed only after the samples changed. No
// locking: filled and drawn on the GUI thread.
#pragma once

#include "Plot/Data.h"

#include <qwt_samples.h>

#include <QVector>

class IntervalData : public Data<QwtIntervalSample>
{
public:
    size_t size() const override { return static_cast<size_t>(_samples.size()); }
    QwtIntervalSample sample(size_t i) const override { return _samples.at(static_cast<int>(i)); }
    QRectF boundingRect() const override;

    void append(const QwtIntervalSample& sample) override;
    void clear() override;

    // Exact comparison of values, interval ends and border flags.
    bool differsFrom(const IntervalData& other) const;
    void swapSamples(IntervalData& other);

private:
    void markStale() { d_boundingRect.setWidth(-1.0); }

    QVector<QwtIntervalSample> _samples;
};
