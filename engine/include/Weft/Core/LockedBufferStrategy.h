// Common part of the strategies whose producer and consumer run on different
// threads: every buffer operation holds the strategy's mutex throughout.
#pragma once

#include "Weft/Core/AbstractBufferStrategy.h"
#include "Weft/Core/SpinningLock.h"

#include <Poco/Mutex.h>

namespace Weft
{
namespace Core
{

template <class TSD, template <class> class Buffer>
class LockedBufferStrategy : public AbstractBufferStrategy<TSD>
{
public:
    void push(const TSD& value) override
    {
        SpinningLock lock(_mutex);
        _buffer.push(value);
    }

    bool pop(const TSD*& out) override
    {
        SpinningLock lock(_mutex);
        return _buffer.pop(out);
    }

    void clear() override
    {
        SpinningLock lock(_mutex);
        _buffer.clear();
    }

    // The capacity never changes, so it needs no lock.
    std::size_t getBufferSize() const override { return _buffer.getBufferSize(); }

    bool isEmpty() const override
    {
        SpinningLock lock(_mutex);
        return _buffer.isEmpty();
    }

    std::size_t getCount() const override
    {
        SpinningLock lock(_mutex);
        return _buffer.getCount();
    }

protected:
    template <class... BufferArgs>
    explicit LockedBufferStrategy(BufferArgs... bufferArgs) : _buffer(bufferArgs...)
    {
    }

    mutable Poco::FastMutex _mutex;
    Buffer<TSD> _buffer;
};

} // namespace Core
} // namespace Weft
