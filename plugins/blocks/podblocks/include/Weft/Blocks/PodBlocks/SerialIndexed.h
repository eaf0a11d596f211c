// Objects kept one per pod serial number in list order (pod objects, pin
// groups): when the list changes, an object whose serial stays moves to its
// new position, a new serial gets a new object and a dropped one's object is
// deleted.
#pragma once

#include <map>
#include <memory>
#include <vector>

namespace Weft
{
namespace Blocks
{
namespace PodBlocks
{

// Rebuilds items and index (serial → position) for serials; make(serial) gives
// the object of a new serial. True when any object was made.
template <class T, class Make>
bool followSerials(std::vector<std::unique_ptr<T>>& items, std::map<unsigned, int>& index,
                   const std::vector<unsigned>& serials, Make make)
{
    // New objects first, so that a failing make() leaves everything as it was.
    std::map<unsigned, std::unique_ptr<T>> made;
    for (unsigned serial : serials)
        if (index.find(serial) == index.end())
            made[serial] = make(serial);
    std::vector<std::unique_ptr<T>> next;
    std::map<unsigned, int> nextIndex;
    for (unsigned serial : serials)
    {
        nextIndex[serial] = static_cast<int>(next.size());
        const auto kept = index.find(serial);
        if (kept != index.end())
            next.push_back(std::move(items[static_cast<std::size_t>(kept->second)]));
        else
            next.push_back(std::move(made[serial]));
    }
    // What was not moved over is deleted with the old list.
    items.swap(next);
    index.swap(nextIndex);
    return !made.empty();
}

} // namespace PodBlocks
} // namespace Blocks
} // namespace Weft
