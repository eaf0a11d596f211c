#include "Plot/ParkingCurveData.h"

void ParkingCurveData::append(const QPointF& point)
{
    QMutexLocker parked(&_pendingMutex);
    _pending.append(point);
    tryTakeInPending();
}

void ParkingCurveData::clear()
{
    QMutexLocker parked(&_pendingMutex);
    QWriteLocker writing(&_lock);
    // Parked points belong to what is cleared.
    _pending.clear();
    removeAll();
}

void ParkingCurveData::unlock()
{
    _lock.unlock();
    QMutexLocker parked(&_pendingMutex);
    tryTakeInPending();
}

void ParkingCurveData::takeInPending()
{
    for (const QPointF& point : qAsConst(_pending))
        takeIn(point);
    _pending.clear();
}

void ParkingCurveData::tryTakeInPending()
{
    if (_pending.isEmpty() || !_lock.tryLockForWrite())
        return;
    takeInPending();
    _lock.unlock();
}
