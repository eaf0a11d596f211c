#include "Weft/Core/ObjectLiveness.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace Weft
{
namespace Core
{

namespace
{

struct Table
{
    // Guards serials and lastSerial. count mirrors serials.size() so that
    // destructors skip the lock while no object is in.
    std::mutex mutex;
    std::unordered_map<const void*, std::uint64_t> serials;
    std::uint64_t lastSerial = 0;
    std::atomic<std::size_t> count{0};
};

// Never destroyed: engine objects may leave during static destruction.
Table& table()
{
    static Table* instance = new Table;
    return *instance;
}

} // namespace

std::uint64_t ObjectLiveness::enter(const void* object)
{
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto inserted = t.serials.emplace(object, t.lastSerial + 1);
    if (inserted.second)
    {
        ++t.lastSerial;
        t.count.store(t.serials.size());
    }
    return inserted.first->second;
}

bool ObjectLiveness::isAlive(const void* object, std::uint64_t serial)
{
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto found = t.serials.find(object);
    return found != t.serials.end() && found->second == serial;
}

void ObjectLiveness::leave(const void* object) noexcept
{
    Table& t = table();
    if (t.count.load() == 0)
        return;
    std::lock_guard<std::mutex> lock(t.mutex);
    t.serials.erase(object);
    t.count.store(t.serials.size());
}

} // namespace Core
} // namespace Weft
