// The run lock of one flow. The flow's worker holds it for each pass; any other
// thread that changes the flow takes a disabler lock, which waits for the end of
// the pass and keeps the worker out meanwhile. Blocking input buffers wait
// through it, so their waits end when the flow is stopped or needed elsewhere.
#pragma once

#include "Weft/Core/Export.h"

#include <Poco/Event.h>
#include <Poco/Mutex.h>

#include <atomic>
#include <thread>

namespace Weft
{
namespace Core
{

class WEFT_CORE_API Synchronizer
{
public:
    // Holds the disabler locks of up to two flows for its lifetime. Two flows
    // are always taken in ascending address order and released in descending
    // order, so two threads locking the same pair cannot deadlock.
    class WEFT_CORE_API DisablerLocker
    {
    public:
        explicit DisablerLocker(Synchronizer& synchronizer);
        DisablerLocker(Synchronizer* first, Synchronizer* second);
        DisablerLocker(Synchronizer& first, Synchronizer& second);
        ~DisablerLocker();

        DisablerLocker(const DisablerLocker&) = delete;
        DisablerLocker& operator=(const DisablerLocker&) = delete;

    private:
        // _first is the lower address; either may be null.
        Synchronizer* _first = nullptr;
        Synchronizer* _second = nullptr;
    };

    Synchronizer();
    ~Synchronizer();

    Synchronizer(const Synchronizer&) = delete;
    Synchronizer& operator=(const Synchronizer&) = delete;

    // The calling thread as the run lock knows it; a thread that runs many
    // passes looks itself up once and hands this to every lock and unlock.
    struct PassThread
    {
        std::thread::id id;
        int* passDepth; // the thread's count behind isInPass()
    };
    static PassThread currentThread();

    // Held by the flow's worker for one pass (also through Poco::ScopedLock).
    void lock();
    void unlock();
    // The same for thread, which must be the calling thread.
    void lock(const PassThread& thread);
    void unlock(const PassThread& thread);

    // Holds the run lock for one pass of thread, the calling thread. It keeps
    // its own copy of thread, so a temporary (currentThread()) may be passed;
    // the synchronizer must outlive it, as for any lock.
    class ScopedPass
    {
    public:
        ScopedPass(Synchronizer& synchronizer, PassThread thread)
            : _synchronizer(synchronizer), _thread(thread)
        {
            _synchronizer.lock(_thread);
        }
        ~ScopedPass() { _synchronizer.unlock(_thread); }

        ScopedPass(const ScopedPass&) = delete;
        ScopedPass& operator=(const ScopedPass&) = delete;

    private:
        Synchronizer& _synchronizer;
        const PassThread _thread;
    };
    // Whether a disabler waits for the run lock: a worker that keeps the lock
    // from one pass to the next lets it go then.
    bool isWanted() const { return _gateClosed.load(); }

    // Whether the calling thread is inside a pass of any flow (holds some
    // synchronizer through lock()): it must not wait for another worker.
    static bool isInPass();

    void enable();
    void disable();

    // A disabler lock; the thread holding the run lock through lock() passes
    // through without waiting and without being counted.
    void disableAndLock();
    void enableAndUnlock();

    // Called by a blocking buffer holding mutex with an empty buffer: sleeps on
    // event until signal(event), disable(), a disabler lock or destruction;
    // returns at once while the flow is disabled or a disabler lock is held.
    // mutex is held again on return.
    void wait(Poco::FastMutex& mutex, Poco::Event& event);
    void signal(Poco::Event& event);

private:
    void unblock(const Poco::FastMutex::ScopedLock& stateLock);
    void takeRun(std::thread::id self);
    void releaseRun();

    Poco::FastMutex _stateMutex; // never held while waiting
    bool _enabled = true;
    int _disablerCount = 0;
    // Written under _stateMutex; a push reads it without the lock and takes
    // the lock only when a reader waits. The reader registers while it still
    // holds its buffer's mutex, so a push that follows sees the registration.
    std::atomic<Poco::Event*> _waitingEvent{nullptr};
    // Raised under _stateMutex as the reader registers, lowered by the reader
    // when it stops spinning on _waitingEvent; the destructor waits for it.
    std::atomic<bool> _readerSpinning{false};
    int _pendingDisablers = 0;

    Poco::Mutex _runMutex; // recursive
    Poco::Event _gate;     // closed while a disabler waits for the run lock
    // Whether _gate may be closed: raised before it closes and lowered after
    // it opens, under _stateMutex; lock() reads it without a lock.
    std::atomic<bool> _gateClosed{false};

    // The thread holding the run lock by any means, and how often it took it;
    // the depths are touched only by that thread while it holds the lock. The
    // ids are read only to compare with the reader's own id, which only the
    // reader itself stores, so relaxed order suffices.
    std::atomic<std::thread::id> _runHolder;
    int _runDepth = 0;
    // The thread holding the run lock through lock().
    std::atomic<std::thread::id> _ownerThread;
    int _ownerDepth = 0;
};

} // namespace Core
} // namespace Weft
