// Storage shared by the FIFO and LIFO buffers: at most `capacity` copies, the
// oldest dropped first when full, and one slot for the value last handed out.
#pragma once

#include "Weft/Core/AbstractBufferStrategy.h"

#include <cstddef>
#include <deque>
#include <utility>

namespace Weft
{
namespace Core
{

template <class TSD> class QueueBuffer
{
public:
    explicit QueueBuffer(std::size_t capacity) : _capacity(capacity) { checkBufferSize(capacity); }

    void push(const TSD& value)
    {
        if (_queue.size() >= _capacity)
            _queue.pop_front();
        _queue.push_back(value);
    }

    void clear() { _queue.clear(); }
    std::size_t getBufferSize() const { return _capacity; }
    bool isEmpty() const { return _queue.empty(); }
    std::size_t getCount() const { return _queue.size(); }

protected:
    bool popOldest(const TSD*& out)
    {
        if (_queue.empty())
            return false;
        _current = std::move(_queue.front());
        _queue.pop_front();
        out = &_current;
        return true;
    }

    bool popNewest(const TSD*& out)
    {
        if (_queue.empty())
            return false;
        _current = std::move(_queue.back());
        _queue.pop_back();
        out = &_current;
        return true;
    }

private:
    const std::size_t _capacity;
    std::deque<TSD> _queue; // oldest at the front
    TSD _current{};
};

} // namespace Core
} // namespace Weft
