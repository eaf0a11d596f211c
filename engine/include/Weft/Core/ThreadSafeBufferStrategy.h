// A buffer strategy for a producer and a consumer on different threads where
// the consumer never waits: an empty buffer reads as nothing at once.
#pragma once

#include "Weft/Core/LockedBufferStrategy.h"

namespace Weft
{
namespace Core
{

template <class TSD, template <class> class Buffer>
class ThreadSafeBufferStrategy final : public LockedBufferStrategy<TSD, Buffer>
{
public:
    // The arguments go to the buffer: a capacity for FIFO and LIFO buffers,
    // none for the single-value buffer.
    template <class... BufferArgs>
    explicit ThreadSafeBufferStrategy(BufferArgs... bufferArgs)
        : LockedBufferStrategy<TSD, Buffer>(bufferArgs...)
    {
    }
};

} // namespace Core
} // namespace Weft
