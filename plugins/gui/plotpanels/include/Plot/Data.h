// A data series the plot panels fill on their timer tick and the plots draw
// through Qwt. Series that may be appended to while a plot paints bracket
// their reads with lockForRead()/unlock(); the others take no locks.
#pragma once

#include <qwt_series_data.h>

#include <QPointF>

template <class T> class Data : public QwtSeriesData<T>
{
public:
    ~Data() override = default;

    virtual void append(const T& sample) = 0;
    virtual void clear() = 0;
    // Removes the samples left of x; the base removes all of them.
    virtual void dropBefore(double x)
    {
        (void)x;
        clear();
    }
    // For series that keep a window of samples; nothing by default.
    virtual void setCapacity(int n) { (void)n; }
    virtual T first() const { return this->sample(0); }
    virtual T last() const { return this->sample(this->size() - 1); }
    // Readers that may run beside a writer hold this while they read.
    virtual void lockForRead() {}
    virtual void unlock() {}
};

// The series type of every curve panel.
using CurveData = Data<QPointF>;
