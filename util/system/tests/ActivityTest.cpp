/*
 * Runs a worker on a real thread through Activity and checks starting, stopping, waiting,
 * restarting, destruction and failures. Worker owns both the ThreadHost that supplies the thread
 * and the activity that calls its loop, which spins until isStopped() turns true. A test starts
 * the activity, waits for the started event so that the loop has surely been entered, then stops
 * it and waits before it reads the counters. CapturingErrorHandler catches what the loop throws
 * out of its thread.
 */
#include "Util/System/Activity.h"

#include <Poco/ErrorHandler.h>
#include <Poco/Event.h>
#include <Poco/Exception.h>
#include <Poco/Thread.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>

namespace
{

// Supplies one thread, as a flow does for its worker.
class ThreadHost
{
public:
    ~ThreadHost() { joinThread(); }

    void startThread(Poco::Runnable& runnable)
    {
        // Thrown before anything is touched, so the host stays as it was and a later start can
        // succeed.
        if (failStart)
            throw Poco::SystemException("cannot start thread");
        // A run that ended by itself still leaves _joinable set, so its thread is joined before
        // _thread is used again.
        joinThread();
        _thread.start(runnable);
        _joinable = true;
    }

    void joinThread()
    {
        if (_joinable)
        {
            _thread.join();
            _joinable = false;
        }
    }

    bool failStart = false;

private:
    Poco::Thread _thread;
    bool _joinable = false;
};

class Worker;
using WorkerActivity = Util::System::Activity<Worker, ThreadHost>;

// Loops until its activity is stopped, or throws when told to.
class Worker
{
public:
    Worker() : activity(this, &Worker::loop, &host) {}

    void loop()
    {
        ++runs;
        // Set after runs is raised, so a test woken by it sees the new count. The event resets
        // itself: each wait uses up one signal.
        started.set();
        if (throwInLoop)
            throw Poco::IllegalStateException("worker failed");
        while (!activity.isStopped())
            Poco::Thread::yield();
        // Reached only when the loop ends because of a stop; a run that throws skips it.
        ++returns;
    }

    // Declared before activity, which is given its address, so it is built first and destroyed
    // last.
    ThreadHost host;
    WorkerActivity activity;
    Poco::Event started;
    std::atomic<int> runs{0};
    // Static: read after the worker is gone.
    static inline std::atomic<int> returns{0};
    std::atomic<bool> throwInLoop{false};
};

// Receives what leaves a Poco thread's runnable.
class CapturingErrorHandler : public Poco::ErrorHandler
{
public:
    // The handler is shared by the whole process, so the one before it is kept and put back on
    // destruction.
    CapturingErrorHandler() : _previous(Poco::ErrorHandler::set(this)) {}
    ~CapturingErrorHandler() override { Poco::ErrorHandler::set(_previous); }

    void exception(const Poco::Exception& e) override
    {
        // Stored before the event is set: the test reads the string from another thread as soon as
        // it wakes.
        message = e.displayText();
        caught.set();
    }

    Poco::Event caught;
    std::string message;

private:
    Poco::ErrorHandler* _previous;
};

TEST(ActivityTest, RunsUntilStoppedAndCanBeStartedAgain)
{
    Worker worker;
    EXPECT_TRUE(worker.activity.isStopped());
    EXPECT_FALSE(worker.activity.isRunning());

    for (int round = 1; round <= 2; ++round)
    {
        worker.activity.start();
        worker.started.wait();
        EXPECT_TRUE(worker.activity.isRunning());
        EXPECT_FALSE(worker.activity.isStopped());
        worker.activity.start(); // already running: nothing happens
        worker.activity.stop();
        worker.activity.wait();
        EXPECT_FALSE(worker.activity.isRunning());
        // Also proves that the second start() launched no extra run: the count is 1 after the
        // first round and 2 after the second.
        EXPECT_EQ(worker.runs, round);
    }
}

TEST(ActivityTest, ExceptionInTheRunFunctionLeavesItNotRunningAndRestartable)
{
    // Declared before the worker, so it is still installed when the worker's destructor joins the
    // thread.
    CapturingErrorHandler handler;
    Worker worker;
    worker.throwInLoop = true;
    worker.activity.start();
    ASSERT_TRUE(handler.caught.tryWait(30000)) << "the exception must leave the worker thread";
    EXPECT_EQ(handler.message, "Illegal state: worker failed");
    // Checked before wait(), so the exception alone must have ended the running state.
    EXPECT_FALSE(worker.activity.isRunning());
    worker.activity.wait(); // returns at once

    worker.throwInLoop = false;
    worker.activity.start();
    worker.started.wait();
    EXPECT_TRUE(worker.activity.isRunning());
    worker.activity.stop();
    worker.activity.wait();
    EXPECT_EQ(worker.runs, 2);
}

TEST(ActivityTest, DestructionStopsAndWaitsForTheWorker)
{
    // The count is static and carries over from other tests in the same process.
    Worker::returns = 0;
    auto worker = std::make_unique<Worker>();
    worker->activity.start();
    worker->started.wait();
    // Destroyed on another thread, so that this one can put a time limit on it.
    auto destroyed = std::async(std::launch::async, [&worker] { worker.reset(); });
    ASSERT_EQ(destroyed.wait_for(std::chrono::seconds(10)), std::future_status::ready)
        << "destruction did not stop the worker";
    EXPECT_EQ(Worker::returns, 1);
}

TEST(ActivityTest, StartBeforeTheWorkerLeavesWithdrawsTheStop)
{
    Worker::returns = 0;
    Worker worker;
    worker.activity.start();
    worker.started.wait();
    for (int n = 0; n < 100; ++n)
    {
        // Whether or not the loop saw the stop, it runs on afterwards.
        worker.activity.stop();
        worker.activity.start();
        EXPECT_TRUE(worker.activity.isRunning());
        EXPECT_FALSE(worker.activity.isStopped());
    }
    worker.activity.stop();
    worker.activity.wait();
    EXPECT_FALSE(worker.activity.isRunning());
    // How many stops the loop saw depends on timing; only the last one, which is waited for, is
    // sure to make it return.
    EXPECT_GE(Worker::returns, 1);
}

TEST(ActivityTest, FailuresOfConstructionAndStart)
{
    ThreadHost host;
    try
    {
        WorkerActivity activity(nullptr, &Worker::loop, &host);
        FAIL() << "a null owner was accepted";
    }
    catch (const Poco::NullPointerException& e)
    {
        EXPECT_EQ(e.message(), "pOwner");
    }

    Worker worker;
    worker.host.failStart = true;
    // The refused start must leave the activity able to start again. The final count of 1 shows
    // that it never reached the loop.
    EXPECT_THROW(worker.activity.start(), Poco::SystemException);
    EXPECT_FALSE(worker.activity.isRunning());
    worker.host.failStart = false;
    worker.activity.start();
    worker.started.wait();
    worker.activity.stop();
    worker.activity.wait();
    EXPECT_EQ(worker.runs, 1);
}

} // namespace
