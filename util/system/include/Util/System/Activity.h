// Drives one member function of its owner on a worker thread until stopped.
// The owner's loop polls isStopped(). The thread comes from a ThreadManager,
// which provides:
//   void startThread(Poco::Runnable& runnable);  // run it on the manager's thread
//   void joinThread();                           // wait for that thread to end
#pragma once

#include <Poco/Event.h>
#include <Poco/Exception.h>
#include <Poco/Mutex.h>
#include <Poco/Runnable.h>
#include <Poco/RunnableAdapter.h>

#include <atomic>

namespace Util
{
namespace System
{

template <class Owner, class ThreadManager> class Activity : public Poco::Runnable
{
public:
    using Callback = typename Poco::RunnableAdapter<Owner>::Callback;

    Activity(Owner* pOwner, Callback method, ThreadManager* threadManager)
        : _threadManager(threadManager), _owner(checked(pOwner)), _runnable(*pOwner, method),
          _done(Poco::Event::EVENT_MANUALRESET)
    {
    }

    Activity(const Activity&) = delete;
    Activity& operator=(const Activity&) = delete;

    ~Activity() override
    {
        bool running;
        {
            Poco::FastMutex::ScopedLock lock(_mutex);
            _stopped = true;
            running = _running;
        }
        if (running)
        {
            _done.wait();
            _threadManager->joinThread();
        }
    }

    // While the activity is running, withdraws a stop the owner's function
    // has not acted on yet: the function goes on, or is called again.
    void start()
    {
        Poco::FastMutex::ScopedLock lock(_mutex);
        if (_running)
        {
            _stopped = false;
            return;
        }
        _done.reset();
        _stopped = false;
        _running = true;
        try
        {
            _threadManager->startThread(*this);
        }
        catch (...)
        {
            _running = false;
            throw;
        }
    }

    // Asks the owner's loop to return; does not wait for it.
    void stop()
    {
        Poco::FastMutex::ScopedLock lock(_mutex);
        _stopped = true;
    }

    // Waits until the owner's function has returned and its thread has ended;
    // returns early when start() withdraws the stop meanwhile.
    void wait()
    {
        while (_running && !_done.tryWait(kStopPollMs))
        {
            if (!_stopped)
                return;
        }
        // Under the mutex: a start() meanwhile has joined the old thread and
        // made a new one, which is not ours to join.
        Poco::FastMutex::ScopedLock lock(_mutex);
        if (!_running)
            _threadManager->joinThread();
    }

    // Read by the worker without the mutex, hence atomic.
    bool isStopped() const { return _stopped; }
    bool isRunning() const { return _running; }

    void run() override
    {
        for (;;)
        {
            try
            {
                _runnable.run();
            }
            catch (...)
            {
                Poco::FastMutex::ScopedLock lock(_mutex);
                finish();
                throw;
            }
            Poco::FastMutex::ScopedLock lock(_mutex);
            if (_stopped)
            {
                finish();
                return;
            }
            // Started again while the function was returning: run it again.
        }
    }

private:
    static Owner* checked(Owner* pOwner)
    {
        if (!pOwner)
            throw Poco::NullPointerException("pOwner");
        return pOwner;
    }

    // How often a waiting wait() looks whether the stop was withdrawn.
    static constexpr long kStopPollMs = 10;

    // Caller holds the mutex.
    void finish()
    {
        // done first: once running reads false the worker touches this object no more.
        _done.set();
        _running = false;
    }

    ThreadManager* _threadManager;
    Owner* _owner;
    Poco::RunnableAdapter<Owner> _runnable;
    std::atomic<bool> _stopped{true};
    std::atomic<bool> _running{false};
    Poco::Event _done;
    Poco::FastMutex _mutex;
};

} // namespace System
} // namespace Util
