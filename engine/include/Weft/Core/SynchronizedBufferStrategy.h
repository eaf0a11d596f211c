// A buffer strategy whose consumer, the worker of the consumer's flow, waits in
// pop for data from a producer in another flow. The wait goes through the
// consumer flow's synchronizer, so it ends when that flow is disabled or
// another thread takes a disabler lock on it; pop then reads nothing.
#pragma once

#include "Weft/Core/LockedBufferStrategy.h"
#include "Weft/Core/Synchronizer.h"

#include <Poco/Event.h>

namespace Weft
{
namespace Core
{

template <class TSD, template <class> class Buffer>
class SynchronizedBufferStrategy final : public LockedBufferStrategy<TSD, Buffer>
{
public:
    // synchronizer is the consumer's flow and must outlive the strategy. The
    // other arguments go to the buffer: a capacity for FIFO and LIFO buffers,
    // none for the single-value buffer.
    template <class... BufferArgs>
    explicit SynchronizedBufferStrategy(Synchronizer& synchronizer, BufferArgs... bufferArgs)
        : LockedBufferStrategy<TSD, Buffer>(bufferArgs...), _synchronizer(&synchronizer),
          _event(Poco::Event::EVENT_AUTORESET)
    {
    }

    ~SynchronizedBufferStrategy() override
    {
        SpinningLock lock(this->_mutex);
        _synchronizer->signal(_event);
    }

    void push(const TSD& value) override
    {
        SpinningLock lock(this->_mutex);
        this->_buffer.push(value);
        _synchronizer->signal(_event);
    }

    bool pop(const TSD*& out) override
    {
        SpinningLock lock(this->_mutex);
        if (this->_buffer.isEmpty())
            _synchronizer->wait(this->_mutex, _event);
        return this->_buffer.pop(out);
    }

private:
    Synchronizer* _synchronizer;
    Poco::Event _event;
};

} // namespace Core
} // namespace Weft
