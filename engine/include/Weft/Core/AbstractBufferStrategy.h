// The queue between an output pin and one input pin it feeds. Implementations
// combine a buffer (how many values, read in which order) with the locking the
// link needs.
#pragma once

#include <Poco/Exception.h>

#include <cstddef>

namespace Weft
{
namespace Core
{

template <class TSD> class AbstractBufferStrategy
{
public:
    virtual ~AbstractBufferStrategy() = default;

    virtual void push(const TSD& value) = 0;
    // On success out points at the value read, valid until the next pop, clear
    // or destruction; on failure out is left as it was.
    virtual bool pop(const TSD*& out) = 0;
    virtual void clear() = 0;
    virtual std::size_t getBufferSize() const = 0;
    virtual bool isEmpty() const = 0;
    virtual std::size_t getCount() const = 0;

    AbstractBufferStrategy(const AbstractBufferStrategy&) = delete;
    AbstractBufferStrategy& operator=(const AbstractBufferStrategy&) = delete;

protected:
    AbstractBufferStrategy() = default;
};

// An input buffer holds at least one value.
inline void checkBufferSize(std::size_t bufferSize)
{
    if (bufferSize == 0)
        throw Poco::RangeException("Buffer size must be at least 1");
}

} // namespace Core
} // namespace Weft
