/*
 * Lets points be appended while readers hold the series. append parks each point under
 * _pendingMutex and moves it in only if _lock is free at once; otherwise unlock moves it in when a
 * reader leaves.
 */
#include "Plot/ParkingCurveData.h"

void ParkingCurveData::append(const QPointF& point)
{
    std::lock_guard<std::mutex> parked(_pendingMutex);
    _pending.append(point);
    tryTakeInPending();
}

void ParkingCurveData::clear()
{
    std::lock_guard<std::mutex> parked(_pendingMutex);
    std::lock_guard<std::shared_mutex> writing(_lock);
    // Parked points belong to what is cleared.
    _pending.clear();
    removeAll();
}

void ParkingCurveData::unlock()
{
    // The shared hold goes first, as the exclusive try_lock behind tryTakeInPending cannot succeed
    // while a reader holds _lock.
    _lock.unlock_shared();
    std::lock_guard<std::mutex> parked(_pendingMutex);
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
    if (_pending.isEmpty() || !_lock.try_lock())
        return;
    takeInPending();
    _lock.unlock();
}
