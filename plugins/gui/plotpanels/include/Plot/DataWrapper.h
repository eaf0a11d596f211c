// Hands a panel's series to one plot item without giving it away: the item
// owns the wrapper, the panel keeps the series.
#pragma once

#include "Plot/Data.h"

template <class T> class DataWrapper : public QwtSeriesData<T>
{
public:
    explicit DataWrapper(Data<T>* data) : _data(data) {}

    size_t size() const override { return _data->size(); }
    T sample(size_t i) const override { return _data->sample(i); }
    QRectF boundingRect() const override { return _data->boundingRect(); }
    void setRectOfInterest(const QRectF&) override {}

    Data<T>* data() const { return _data; }

private:
    Data<T>* _data; // not owned
};
