// One runner process of a C code engine and the engine's end of its
// protocol: whole frames sent and received against deadlines. Any failure
// (deadline passed, runner gone, broken message) kills and reaps the runner
// before the exception leaves, so a failed runner is never reused. The
// runner leads a process group of its own, and killing it kills the group;
// what it prints comes through a pipe read while the engine waits, and goes
// to the log at a bounded rate. A watchdog process of its own, which says at
// the runner's start whether it holds the runner, is told when each request
// starts and ends, and ends a runner that goes on using the processor past
// its request's limit or between requests, whether this process acts or not.
// Each request looks at the watchdog once (most while they wait for their
// answer): a runner whose watchdog has gone, having ended it or itself, is
// ended as the request is answered, or when a request fails because the
// watchdog ended it, which the failure says; or when the owner asks
// (endIfWatchdogGone). So no runner that was watched is used on unwatched.
#pragma once

#include "RunnerOutput.h"

#include "Hub/CCodeProtocol.h"

#include <Poco/Pipe.h>
#include <Poco/Process.h>

#include <chrono>
#include <memory>
#include <string>

namespace Hub
{

class RunnerProcess
{
public:
    using Clock = std::chrono::steady_clock;

    // Starts the runner and waits for its first message. Poco::SystemException
    // when it cannot be started. What it prints goes to printed, which the
    // runners of one engine share so that a new runner brings no new allowance.
    RunnerProcess(const std::string& path, RunnerOutput& printed);
    ~RunnerProcess();
    RunnerProcess(const RunnerProcess&) = delete;
    RunnerProcess& operator=(const RunnerProcess&) = delete;

    // Poco::TimeoutException after the deadline; Poco::RuntimeException when
    // the runner has gone.
    void send(const std::string& frame, Clock::time_point deadline);
    std::string receive(Clock::time_point deadline);

    // Kills the runner's process group and reaps the runner; nothing more
    // can be sent.
    void end();
    bool hasEnded() const { return !_process; }
    int getProcessId() const;
    // The runner's watchdog, 0 when it has none: it could not start or does
    // not hold the runner.
    int getWatchdogProcessId() const;
    // Whether user code left threads running in the runner after its call.
    bool hasLeftOverThreads() const;
    // Ends the runner once its watchdog has gone, which one line in the log
    // says, naming the runner and why (but for a runner that ended by
    // itself); true when it did. One read of the watchdog's pipe.
    bool endIfWatchdogGone();

private:
    class Watchdog;

    // It said it holds the runner, and has not said or shown since that it
    // no longer does.
    bool isWatched() const { return _watching && _watchdogEnding == 0; }
    // Not reading from the first failure on.
    void tellWatchdog(CCodeProtocol::WatchMessage kind, std::uint32_t limitMs);
    // Reads what the watchdog said, once, unless it is known to have gone.
    void lookAtWatchdog();
    // The log line of a runner whose watchdog has gone; empty while it
    // watches or where the runner ended by itself.
    std::string describeWatchdogEnding() const;
    // Logs why the watchdog does not watch at the runner's start, and goes
    // on without it.
    void dropWatchdog();
    [[noreturn]] void fail(const std::string& reason);
    [[noreturn]] void timeOut();
    // True when fd is ready for events before the deadline; forwards what
    // the runner prints meanwhile.
    bool waitFor(int fd, short events, Clock::time_point deadline);
    void readOutput();

    Poco::Pipe _toRunner;
    Poco::Pipe _fromRunner;
    Poco::Pipe _output;
    bool _outputOpen = false;
    RunnerOutput& _printed;
    std::unique_ptr<Poco::ProcessHandle> _process;
    // Null when it could not be started or has failed; ended before the
    // runner is reaped, so that it never signals a process that took the
    // runner's id.
    std::unique_ptr<Watchdog> _watchdog;
    // It said at the runner's start that it holds the runner.
    bool _watching = false;
    // 0 while it watches; else what it said (CCodeProtocol::kEndedPastLimit
    // ...), or that it went without a word or does not read.
    int _watchdogEnding = 0;
    // Since the request was sent.
    bool _watchdogLooked = false;
    // A request was sent and its answer has not come yet.
    bool _inRequest = false;
    std::string _buffer;
};

} // namespace Hub
