/*
 * Holds a histogram's samples with a bounding rectangle computed only when asked for. The methods
 * that change samples mark it stale first.
 */
#include "Plot/IntervalData.h"

QRectF IntervalData::boundingRect() const
{
    // A negative width means not computed yet.
    if (d_boundingRect.width() < 0.0)
        d_boundingRect = qwtBoundingRect(*this);
    return d_boundingRect;
}

void IntervalData::append(const QwtIntervalSample& sample)
{
    markStale();
    _samples.append(sample);
}

void IntervalData::clear()
{
    markStale();
    _samples.clear();
}

bool IntervalData::differsFrom(const IntervalData& other) const
{
    if (_samples.size() != other._samples.size())
        return true;
    // Compares values and borders exactly, without a tolerance.
    for (int i = 0; i < _samples.size(); ++i)
    {
        const QwtIntervalSample& a = _samples.at(i);
        const QwtIntervalSample& b = other._samples.at(i);
        if (a.value != b.value || a.interval.minValue() != b.interval.minValue() ||
            a.interval.maxValue() != b.interval.maxValue() ||
            a.interval.borderFlags() != b.interval.borderFlags())
            return true;
    }
    return false;
}

void IntervalData::swapSamples(IntervalData& other)
{
    // Both objects change their samples, so both cached rectangles are out of date.
    markStale();
    other.markStale();
    _samples.swap(other._samples);
}
