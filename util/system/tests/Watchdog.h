// Fails a concurrency test that does not finish in time instead of letting it
// hang. Given a progress count, it waits for a stall instead: it fires only when
// the count has not moved for a whole limit, so a slow but live test on a loaded
// machine is not taken for a lost wake-up. When it fires, it records a failure and runs the
// release step, which must let the test's threads return (stop flags, disabling
// a flow). A test still stuck after a grace period is deadlocked on a lock that
// nothing can release: the process then ends with a failure.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class Watchdog
{
public:
    Watchdog(std::chrono::milliseconds limit, std::string what,
             std::function<void()> release = std::function<void()>(),
             std::function<long long()> progress = std::function<long long()>())
        : _what(std::move(what)), _release(std::move(release)), _progress(std::move(progress))
    {
        _thread = std::thread([this, limit] { watch(limit); });
    }

    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _done = true;
        }
        _wake.notify_all();
        _thread.join();
    }

    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    bool hasFired() const
    {
        std::lock_guard<std::mutex> lock(_mutex);
        return _fired;
    }

private:
    void watch(std::chrono::milliseconds limit)
    {
        std::unique_lock<std::mutex> lock(_mutex);
        long long seen = _progress ? _progress() : 0;
        while (!_wake.wait_for(lock, limit, [this] { return _done; }))
        {
            if (!_progress)
                break;
            const long long now = _progress();
            if (now == seen)
                break;
            seen = now;
        }
        if (_done)
            return;
        _fired = true;
        lock.unlock();
        ADD_FAILURE() << "watchdog: " << _what
                      << (_progress ? " made no progress for " : " did not finish within ")
                      << limit.count() << " ms";
        if (_release)
            _release();
        lock.lock();
        if (_wake.wait_for(lock, std::chrono::seconds(10), [this] { return _done; }))
            return;
        std::fprintf(stderr, "watchdog: %s is deadlocked; ending the test process\n",
                     _what.c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }

    std::string _what;
    std::function<void()> _release;
    std::function<long long()> _progress;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    bool _done = false;
    bool _fired = false;
    std::thread _thread;
};
