// Base of the scrolling curve series, which a writer fills while a plot may
// be painting them. append() never waits for a reader: when the read lock is
// held it parks the point, and the point is taken in by the next append, by
// the reader's unlock(), or first thing by an operation that needs the write
// lock (dropBefore, setCapacity), so order is kept and nothing stays parked
// once the last reader is done. Lock order: the parking mutex, then the
// read-write lock. The standard library's locks, which ThreadSanitizer sees.
#pragma once

#include "Plot/Data.h"

#include <QVector>

#include <mutex>
#include <shared_mutex>

class ParkingCurveData : public CurveData
{
public:
    void append(const QPointF& point) final;
    void clear() final;
    void lockForRead() override { _lock.lock_shared(); }
    void unlock() override;

protected:
    // Under the write lock: store one point, oldest first.
    virtual void takeIn(const QPointF& point) = 0;
    // Under the write lock: forget every stored point.
    virtual void removeAll() = 0;
    // Runs work under the write lock, after the parked points were taken in.
    template <class Work> void exclusively(Work work)
    {
        std::lock_guard<std::mutex> parked(_pendingMutex);
        std::lock_guard<std::shared_mutex> writing(_lock);
        takeInPending();
        work();
    }

private:
    // Needs the parking mutex and the write lock.
    void takeInPending();
    // Needs the parking mutex; takes the pending points in if no one reads.
    void tryTakeInPending();

    std::shared_mutex _lock;   // guards the subclass's points
    std::mutex _pendingMutex;  // guards _pending
    QVector<QPointF> _pending; // appended while _lock was busy
};
