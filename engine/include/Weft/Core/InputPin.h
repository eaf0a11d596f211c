// The input pin a block reads in processData: its buffer strategy, chosen for
// the link it has, and the value at hand.
//
//   if (in.updateData()) { const T& v = in.data(true); double t = in.getWhen(); ... }
#pragma once

#include "Weft/Core/FifoBuffer.h"
#include "Weft/Core/InputPinBase.h"
#include "Weft/Core/LifoBuffer.h"
#include "Weft/Core/SimpleBufferStrategy.h"
#include "Weft/Core/SingleValueBuffer.h"
#include "Weft/Core/SingleValuePtrBuffer.h"
#include "Weft/Core/SynchronizedBufferStrategy.h"
#include "Weft/Core/ThreadSafeBufferStrategy.h"

#include <memory>

namespace Weft
{
namespace Core
{

template <class T> class InputPin : public InputPinBase<T>
{
public:
    using TSD = TimeStampedData<T>;
    using Strategy = AbstractBufferStrategy<TSD>;

    InputPin(const std::string& name, PinManager* owner)
        : Pin(name, owner), InputPinBase<T>(name, owner)
    {
        updateBufferStrategy();
    }

    ~InputPin() override { this->detach(); }

    void clearData() override
    {
        _current = nullptr;
        _lastTime = 0.0;
        _strategy->clear();
    }

    void updateBufferStrategy() override
    {
        std::size_t size = 1;
        bool lifo = false;
        this->getBufferProperties(size, lifo);
        std::unique_ptr<Strategy> fresh;
        DirectBuffer* direct = nullptr;
        switch (this->chooseStrategy())
        {
        case AbstractInputPin::StrategyKind::Simple:
            if (size == 1)
            {
                auto single = std::make_unique<SimpleBufferStrategy<TSD, SingleValuePtrBuffer>>();
                direct = &single->buffer();
                fresh = std::move(single);
            }
            else
                fresh = createSimpleBufferStrategy(size, lifo);
            break;
        case AbstractInputPin::StrategyKind::ThreadSafe:
            fresh = createThreadSafeBufferStrategy(size, lifo);
            break;
        case AbstractInputPin::StrategyKind::Synchronized:
            fresh = createSynchronizedBufferStrategy(*this->getSynchronizer(), size, lifo);
            break;
        }
        _current = nullptr;
        _strategy = std::move(fresh);
        _direct = direct;
        clearData();
    }

    void pushData(const TSD& value) override
    {
        if (_direct)
            _direct->push(value);
        else
            _strategy->push(value);
    }

    // Keeps a value that has not been consumed; reads a new one otherwise.
    bool updateData()
    {
        if (!_current)
            pop();
        return _current != nullptr;
    }

    // Moves on to the next value when there is one; isNew tells whether it did.
    bool forceUpdateData(bool& isNew)
    {
        isNew = pop();
        return _current != nullptr;
    }

    // True only when a new value was read.
    bool forceUpdateNewData() { return pop(); }

    // Only with a value at hand (updateData returned true), else
    // Poco::IllegalStateException. consume lets the next updateData read the
    // next value.
    const T& data(bool consume)
    {
        const TSD* value = _current;
        if (!value)
            this->throwNoData();
        if (consume)
        {
            _lastTime = value->time;
            _current = nullptr;
        }
        return value->data;
    }

    // Time of the value at hand, else of the last consumed one.
    double getWhen() const { return _current ? _current->time : _lastTime; }

    // Within one flow a single value is read through a pointer to the
    // producer's own value, without a copy.
    static std::unique_ptr<Strategy> createSimpleBufferStrategy(std::size_t bufferSize, bool isLifo)
    {
        return createBufferStrategy<SimpleBufferStrategy, SingleValuePtrBuffer>(bufferSize, isLifo);
    }

    static std::unique_ptr<Strategy> createThreadSafeBufferStrategy(std::size_t bufferSize,
                                                                    bool isLifo)
    {
        return createBufferStrategy<ThreadSafeBufferStrategy, SingleValueBuffer>(bufferSize,
                                                                                 isLifo);
    }

    // synchronizer is the input's flow, which the strategy waits on.
    static std::unique_ptr<Strategy> createSynchronizedBufferStrategy(Synchronizer& synchronizer,
                                                                      std::size_t bufferSize,
                                                                      bool isLifo)
    {
        return createBufferStrategy<SynchronizedBufferStrategy, SingleValueBuffer>(
            bufferSize, isLifo, synchronizer);
    }

protected:
    // The buffer behind the input; valid until the next rebuild.
    const Strategy& getBufferStrategy() const { return *_strategy; }

private:
    using DirectBuffer = SingleValuePtrBuffer<TSD>;

    // A link within one flow with a one-value buffer, the common case, costs
    // no virtual call.
    bool pop() { return _direct ? _direct->pop(_current) : _strategy->pop(_current); }

    // The buffer for the settings, under strategy S: none for size 0, the
    // single-value buffer for size 1, else a LIFO or FIFO buffer of that size.
    // strategyArgs come before the buffer's own argument.
    template <template <class, template <class> class> class S, template <class> class SingleValue,
              class... StrategyArgs>
    static std::unique_ptr<Strategy> createBufferStrategy(std::size_t bufferSize, bool isLifo,
                                                          StrategyArgs&... strategyArgs)
    {
        if (bufferSize == 0)
            return nullptr;
        if (bufferSize == 1)
            return std::make_unique<S<TSD, SingleValue>>(strategyArgs...);
        if (isLifo)
            return std::make_unique<S<TSD, LifoBuffer>>(strategyArgs..., bufferSize);
        return std::make_unique<S<TSD, FifoBuffer>>(strategyArgs..., bufferSize);
    }

    std::unique_ptr<Strategy> _strategy;
    // The buffer of _strategy when it is the one-value pointer buffer.
    DirectBuffer* _direct = nullptr;
    const TSD* _current = nullptr;
    double _lastTime = 0.0;
};

} // namespace Core
} // namespace Weft
