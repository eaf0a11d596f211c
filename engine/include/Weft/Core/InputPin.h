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
#include <new>
#include <type_traits>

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
        static_assert(sizeof(DirectStrategy) <= AbstractInputPin::kInPlaceSize &&
                          alignof(DirectStrategy) <= alignof(void*),
                      "the one-value buffer fits the pin's head");
        updateBufferStrategy();
    }

    ~InputPin() override { this->detach(); }

    void clearData() override
    {
        this->_current = nullptr;
        this->_lastTime = 0.0;
        _strategy->clear();
    }

    void updateBufferStrategy() override
    {
        std::size_t size = 1;
        bool lifo = false;
        this->getBufferProperties(size, lifo);
        const AbstractInputPin::StrategyKind kind = this->chooseStrategy();
        // A link within one flow with a one-value buffer, the common case,
        // keeps its buffer inside the pin, beside the value at hand.
        const bool inPlace = kind == AbstractInputPin::StrategyKind::Simple && size == 1;
        std::unique_ptr<Strategy> fresh;
        switch (kind)
        {
        case AbstractInputPin::StrategyKind::Simple:
            if (!inPlace)
                fresh = createSimpleBufferStrategy(size, lifo);
            break;
        case AbstractInputPin::StrategyKind::ThreadSafe:
            fresh = createThreadSafeBufferStrategy(size, lifo);
            break;
        case AbstractInputPin::StrategyKind::Synchronized:
            fresh = createSynchronizedBufferStrategy(*this->getSynchronizer(), size, lifo);
            break;
        }
        this->_current = nullptr;
        this->_isDirect = false;
        _strategy.reset();
        if (inPlace)
            _strategy =
                StrategyPtr(new (this->_inPlace) DirectStrategy(), StrategyDeleter{true});
        else
            _strategy = StrategyPtr(fresh.release());
        this->_isDirect = inPlace;
        clearData();
    }

    void pushData(const TSD& value) override
    {
        if (this->_isDirect)
            direct().push(value);
        else
            _strategy->push(value);
    }

    // Keeps a value that has not been consumed; reads a new one otherwise.
    bool updateData()
    {
        if (!this->_current)
            pop();
        return this->_current != nullptr;
    }

    // Moves on to the next value when there is one; isNew tells whether it did.
    bool forceUpdateData(bool& isNew)
    {
        isNew = pop();
        return this->_current != nullptr;
    }

    // True only when a new value was read.
    bool forceUpdateNewData() { return pop(); }

    // Only with a value at hand (updateData returned true), else
    // Poco::IllegalStateException. consume lets the next updateData read the
    // next value.
    const T& data(bool consume)
    {
        const TSD* value = current();
        if (!value)
            this->throwNoData();
        if (consume)
        {
            this->_lastTime = value->time;
            this->_current = nullptr;
        }
        return value->data;
    }

    // Time of the value at hand, else of the last consumed one.
    double getWhen() const
    {
        const TSD* value = current();
        return value ? value->time : this->_lastTime;
    }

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
    using DirectStrategy = SimpleBufferStrategy<TSD, SingleValuePtrBuffer>;

    // Deletes a strategy from the heap, or only destroys the one in _inPlace.
    struct StrategyDeleter
    {
        bool inPlace = false;
        void operator()(Strategy* strategy) const noexcept
        {
            if (inPlace)
                strategy->~Strategy();
            else
                delete strategy;
        }
    };
    using StrategyPtr = std::unique_ptr<Strategy, StrategyDeleter>;

    // Only while _isDirect.
    SingleValuePtrBuffer<TSD>& direct()
    {
        return std::launder(reinterpret_cast<DirectStrategy*>(this->_inPlace))->buffer();
    }

    const TSD* current() const { return static_cast<const TSD*>(this->_current); }

    // A link within one flow with a one-value buffer, the common case, costs
    // no virtual call and no pointer to follow. A failed pop keeps the value.
    bool pop()
    {
        const TSD* value = current();
        const bool popped = this->_isDirect ? direct().pop(value) : _strategy->pop(value);
        this->_current = value;
        return popped;
    }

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

    // May live in the base's _inPlace, which then is declared before it and
    // outlasts it.
    StrategyPtr _strategy;
};

} // namespace Core
} // namespace Weft
