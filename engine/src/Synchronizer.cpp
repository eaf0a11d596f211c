#include "Weft/Core/Synchronizer.h"

#include "Util/System/CpuRelax.h"
#include "Util/System/ScopeExit.h"

#include <functional>
#include <utility>

namespace Weft
{
namespace Core
{

namespace
{

std::thread::id self()
{
    return std::this_thread::get_id();
}

// Run locks the calling thread holds through lock(), over all flows.
thread_local int tPassDepth = 0;

// Rounds a reader spins, registered and with its buffer released, before it
// sleeps on its event: a producer that pushes within them spares both sides
// the sleep and the wake-up. Chosen with bench/FlowBench (two flows at period
// 0, and the hand-off to a consumer asleep on a blocking input).
constexpr int kWaitSpins = 256;

} // namespace

Synchronizer::Synchronizer() : _gate(Poco::Event::EVENT_MANUALRESET)
{
    _gate.set();
}

Synchronizer::~Synchronizer()
{
    {
        Poco::FastMutex::ScopedLock state(_stateMutex);
        _enabled = false;
        unblock(state);
    }
    // A reader released while it spins still reads the registration; it
    // leaves the spin at once now that the registration is cleared.
    while (_readerSpinning.load())
        Util::System::cpuRelax();
}

Synchronizer::PassThread Synchronizer::currentThread()
{
    return PassThread{self(), &tPassDepth};
}

void Synchronizer::lock()
{
    lock(currentThread());
}

void Synchronizer::unlock()
{
    unlock(currentThread());
}

void Synchronizer::lock(const PassThread& thread)
{
    // A thread that already holds the run lock takes it again at once: at the
    // gate it would wait for a disabler that waits for this very thread.
    // The flag spares a pass the event's own mutex while no disabler waits.
    if (_gateClosed.load() && _runHolder.load(std::memory_order_relaxed) != thread.id)
        _gate.wait();
    takeRun(thread.id);
    if (_ownerDepth++ == 0)
        _ownerThread.store(thread.id, std::memory_order_relaxed);
    ++*thread.passDepth;
}

void Synchronizer::unlock(const PassThread& thread)
{
    --*thread.passDepth;
    if (--_ownerDepth == 0)
        _ownerThread.store(std::thread::id(), std::memory_order_relaxed);
    releaseRun();
}

bool Synchronizer::isInPass()
{
    return tPassDepth != 0;
}

void Synchronizer::enable()
{
    Poco::FastMutex::ScopedLock state(_stateMutex);
    _enabled = true;
}

void Synchronizer::disable()
{
    Poco::FastMutex::ScopedLock state(_stateMutex);
    _enabled = false;
    unblock(state);
}

void Synchronizer::disableAndLock()
{
    const std::thread::id me = self();
    if (_ownerThread.load(std::memory_order_relaxed) == me)
        return;
    {
        Poco::FastMutex::ScopedLock state(_stateMutex);
        // Closing the gate keeps the worker from taking the run lock again
        // before this disabler has had it.
        if (_pendingDisablers++ == 0)
        {
            _gateClosed.store(true);
            _gate.reset();
        }
        ++_disablerCount;
        unblock(state);
    }
    bool taken = false;
    Util::System::ScopeExit announced(
        [this, &taken]
        {
            Poco::FastMutex::ScopedLock state(_stateMutex);
            if (!taken)
                --_disablerCount;
            if (--_pendingDisablers == 0)
            {
                _gate.set();
                _gateClosed.store(false);
            }
        });
    takeRun(me);
    taken = true;
}

void Synchronizer::enableAndUnlock()
{
    if (_ownerThread.load(std::memory_order_relaxed) == self())
        return;
    Poco::FastMutex::ScopedLock state(_stateMutex);
    --_disablerCount;
    releaseRun();
}

void Synchronizer::wait(Poco::FastMutex& mutex, Poco::Event& event)
{
    {
        Poco::FastMutex::ScopedLock state(_stateMutex);
        if (!_enabled || _disablerCount != 0)
            return;
        // Registered before the buffer mutex is released: a push that takes
        // that mutex from here on finds the registration in signal().
        _waitingEvent = &event;
        _readerSpinning = true;
        mutex.unlock();
    }
    bool woken = false;
    Util::System::ScopeExit relock(
        [&]
        {
            if (!woken)
            {
                Poco::FastMutex::ScopedLock state(_stateMutex);
                if (_waitingEvent == &event)
                    _waitingEvent = nullptr;
            }
            mutex.lock();
        });
    // signal() and unblock() set the event before they clear the
    // registration, so once it is cleared the wait below returns at once.
    for (int i = 0; i < kWaitSpins && _waitingEvent.load() == &event; ++i)
        Util::System::cpuRelax();
    // The last touch of this synchronizer, which may be destroyed from here on.
    _readerSpinning = false;
    event.wait();
    woken = true;
}

void Synchronizer::signal(Poco::Event& event)
{
    // Nobody waits on event: the common case of a push costs no lock.
    if (_waitingEvent.load() != &event)
        return;
    Poco::FastMutex::ScopedLock state(_stateMutex);
    if (_waitingEvent != &event)
        return;
    event.set();
    _waitingEvent = nullptr;
}

void Synchronizer::unblock(const Poco::FastMutex::ScopedLock&)
{
    if (Poco::Event* waiting = _waitingEvent.load())
    {
        waiting->set();
        _waitingEvent = nullptr;
    }
}

void Synchronizer::takeRun(std::thread::id me)
{
    _runMutex.lock();
    if (_runDepth++ == 0)
        _runHolder.store(me, std::memory_order_relaxed);
}

void Synchronizer::releaseRun()
{
    if (--_runDepth == 0)
        _runHolder.store(std::thread::id(), std::memory_order_relaxed);
    _runMutex.unlock();
}

Synchronizer::DisablerLocker::DisablerLocker(Synchronizer& synchronizer) : _first(&synchronizer)
{
    synchronizer.disableAndLock();
}

Synchronizer::DisablerLocker::DisablerLocker(Synchronizer* first, Synchronizer* second)
{
    if (first == second)
        second = nullptr;
    if (!first || (second && std::less<Synchronizer*>()(second, first)))
        std::swap(first, second);
    if (first)
        first->disableAndLock();
    if (second)
    {
        Util::System::ScopeExit releaseFirst([first] { first->enableAndUnlock(); });
        second->disableAndLock();
        releaseFirst.dismiss();
    }
    _first = first;
    _second = second;
}

Synchronizer::DisablerLocker::DisablerLocker(Synchronizer& first, Synchronizer& second)
    : DisablerLocker(&first, &second)
{
}

Synchronizer::DisablerLocker::~DisablerLocker()
{
    if (_second)
        _second->enableAndUnlock();
    if (_first)
        _first->enableAndUnlock();
}

} // namespace Core
} // namespace Weft
