// Runs an owner's method on a thread that ThreadManager provides, and can be
// started again once that run has ended.
#pragma once

#include <Poco/Bugcheck.h>
#include <Poco/Event.h>
#include <Poco/Exception.h>
#include <Poco/Mutex.h>
#include <Poco/Runnable.h>
#include <Poco/RunnableAdapter.h>
#include <Poco/Thread.h>

namespace Larder
{
namespace Client
{

template <class Owner, class ThreadManager> class Activity : public Poco::Runnable
{
public:
    using Method = typename Poco::RunnableAdapter<Owner>::Callback;

    Activity(ThreadManager& threadManager, Owner* pOwner, Method method)
        : _threadManager(threadManager), _owner(checked(pOwner)), _runnable(*_owner, method)
    {
        _done.set(); // nothing runs yet
    }

    ~Activity() override { stop(); }

    void start()
    {
        Poco::FastMutex::ScopedLock joinLock(_joinMutex);
        // A run that has left its owner's method may still be ending.
        joinLocked();
        Poco::FastMutex::ScopedLock lock(_mutex);
        if (_running)
            return;
        _done.reset();
        _stopped = false;
        _running = true;
        try
        {
            _threadManager.getThread().start(*this);
            _started = true;
        }
        catch (...)
        {
            _running = false;
            _done.set();
            throw;
        }
    }

    void stop()
    {
        {
            Poco::FastMutex::ScopedLock lock(_mutex);
            _stopped = true;
        }
        join();
    }

    // Waits for the run to end; false when it did not within the time.
    bool wait(long milliseconds)
    {
        if (!_done.tryWait(milliseconds))
            return false;
        join();
        return true;
    }

    void wait() { join(); }

    bool isRunning() const
    {
        Poco::FastMutex::ScopedLock lock(_mutex);
        return _running;
    }

    bool isStopped() const
    {
        Poco::FastMutex::ScopedLock lock(_mutex);
        return _stopped;
    }

    void setStopped()
    {
        Poco::FastMutex::ScopedLock lock(_mutex);
        _stopped = true;
    }

    void run() override
    {
        try
        {
            _runnable.run();
        }
        catch (...)
        {
            finish();
            throw;
        }
        finish();
    }

private:
    void finish()
    {
        Poco::FastMutex::ScopedLock lock(_mutex);
        _running = false;
        _done.set();
    }

    static Owner* checked(Owner* pOwner)
    {
        poco_check_ptr(pOwner);
        return pOwner;
    }

    // Joins at most once per start, from one caller at a time; never from the
    // thread itself.
    void join()
    {
        Poco::FastMutex::ScopedLock lock(_joinMutex);
        joinLocked();
    }

    void joinLocked()
    {
        if (!_started || Poco::Thread::current() == &_threadManager.getThread())
            return;
        _done.wait();
        _threadManager.getThread().join();
        _started = false;
    }

    ThreadManager& _threadManager;
    Owner* _owner;
    Poco::RunnableAdapter<Owner> _runnable;
    bool _stopped = true;  // guarded by _mutex
    bool _running = false; // guarded by _mutex
    Poco::Event _done{false};
    mutable Poco::FastMutex _mutex;
    Poco::FastMutex _joinMutex; // guards _started and joining the thread
    bool _started = false;
};

} // namespace Client
} // namespace Larder
