// A buffer strategy without locking, for links whose producer and consumer run
// on the same thread.
#pragma once

#include "Weft/Core/AbstractBufferStrategy.h"

namespace Weft
{
namespace Core
{

template <class TSD, template <class> class Buffer>
class SimpleBufferStrategy final : public AbstractBufferStrategy<TSD>
{
public:
    // The arguments go to the buffer: a capacity for FIFO and LIFO buffers,
    // none for the single-value buffers.
    template <class... BufferArgs>
    explicit SimpleBufferStrategy(BufferArgs... bufferArgs) : _buffer(bufferArgs...)
    {
    }

    void push(const TSD& value) override { _buffer.push(value); }
    bool pop(const TSD*& out) override { return _buffer.pop(out); }
    void clear() override { _buffer.clear(); }
    std::size_t getBufferSize() const override { return _buffer.getBufferSize(); }
    bool isEmpty() const override { return _buffer.isEmpty(); }
    std::size_t getCount() const override { return _buffer.getCount(); }

    // For callers that know the buffer's type and skip the virtual calls.
    Buffer<TSD>& buffer() { return _buffer; }

private:
    Buffer<TSD> _buffer;
};

} // namespace Core
} // namespace Weft
