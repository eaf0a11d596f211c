// An input pin without its value type: its buffer settings, its source and the
// rule that picks the buffer strategy for the link it has.
#pragma once

#include "Weft/Core/Export.h"
#include "Weft/Core/Pin.h"
#include "Weft/Core/Synchronizer.h"

#include <atomic>
#include <cstddef>
#include <optional>

namespace Weft
{
namespace Core
{

class AbstractOutputPin;

// Aligned to a cache line, so that what a pass touches of the pin, its head,
// sits on one line.
class WEFT_CORE_API __attribute__((aligned(64))) AbstractInputPin : public virtual Pin
{
public:
    // Registers the pin with its owner, when it has one.
    AbstractInputPin(const std::string& name, PinManager* owner);
    ~AbstractInputPin() override;

    // Null when not linked.
    virtual AbstractOutputPin* getSource() const { return _source.load(); }
    virtual void clearData() = 0;
    // Rebuilds the buffer for the current source, settings and flows; the
    // input starts empty afterwards.
    virtual void updateBufferStrategy() = 0;

    // Called by the source output while it holds both flows' disabler locks:
    // stores the link and rebuilds the buffer.
    virtual void setSource(AbstractOutputPin* source, bool synchronous);

    // Pin
    void detach() override;
    void detachIfSynchronous() override;
    bool isAttached() const override { return _source.load() != nullptr; }

    void getBufferProperties(std::size_t& bufferSize, bool& isLifo) const;
    // A size of 0 raises Poco::RangeException: an input holds at least one value.
    void setBufferProperties(std::size_t bufferSize, bool isLifo);
    bool getIsBlocking() const { return _isBlocking.load(); }
    bool getIsSynchronous() const { return _isSynchronous.load(); }
    void setIsBlocking(bool isBlocking);

    // What a pass reads and writes of the pin, for a worker to prefetch: its
    // head, with the vtable pointer a push goes through and the typed pin's
    // value at hand.
    const void* getPassData() const { return this; }

protected:
    enum class StrategyKind
    {
        Simple,       // one thread writes and reads
        ThreadSafe,   // producer and consumer on different threads, reads never wait
        Synchronized, // reads may wait for a producer in another flow
    };
    // The protection the link to the current source needs.
    StrategyKind chooseStrategy() const;
    // Out of line, so that the typed pins' data() stays small.
    [[noreturn]] void throwNoData() const;

    // What a pass reads and writes, kept by the typed pin, first so that
    // they share the head's cache line with the vtable pointer: the storage
    // of a one-value buffer kept in place, whether it is in use, the value
    // at hand and the time of the last consumed one. _inPlace outlasts the
    // typed pin's strategy, which may live in it.
    static constexpr std::size_t kInPlaceSize = 3 * sizeof(void*);
    alignas(void*) unsigned char _inPlace[kInPlaceSize];
    bool _isDirect = false;
    const void* _current = nullptr;
    double _lastTime = 0.0;

private:
    // Holds the disabler locks of this pin's flow and of its source's flow.
    // The source is looked at only under this pin's flow lock: a source
    // changes, and goes away, only while that lock is held.
    void lockLink(std::optional<Synchronizer::DisablerLocker>& lock) const;

    // Changed only under the locks of both flows of the link; atomic so that
    // other threads may read them at any time.
    std::atomic<AbstractOutputPin*> _source{nullptr};
    std::atomic<std::size_t> _bufferSize{1};
    std::atomic<bool> _isLifo{false};
    std::atomic<bool> _isSynchronous{true};
    std::atomic<bool> _isBlocking{true};
};

} // namespace Core
} // namespace Weft
