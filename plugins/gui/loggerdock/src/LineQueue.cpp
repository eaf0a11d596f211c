/*
 * Empties or closes the queue by swapping its list out under the lock.
 */
#include "Bench/Private/LineQueue.h"

namespace Bench
{
namespace Private
{

const char* const LineQueue::LostDataLine = "lost data...";

QList<QString> LineQueue::take()
{
    QList<QString> taken;
    std::lock_guard<std::mutex> lock(_mutex);
    taken.swap(_lines);
    return taken;
}

void LineQueue::close()
{
    // Declared before the lock, so the dropped lines are freed after the mutex is released.
    QList<QString> dropped;
    std::lock_guard<std::mutex> lock(_mutex);
    _closed = true;
    dropped.swap(_lines);
}

} // namespace Private
} // namespace Bench
