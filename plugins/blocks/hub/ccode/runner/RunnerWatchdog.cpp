#include "RunnerWatchdog.h"

#include "ProcessorDemand.h"

#include "Hub/CCodeProtocol.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <deque>
#include <fcntl.h>
#include <numeric>
#include <poll.h>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

namespace Hub
{
namespace RunnerWatchdog
{
namespace
{

using CCodeProtocol::monotonicNs;

constexpr std::uint64_t kNsPerMs = 1000000;
// While a request is open, what the engine sends is read at least this
// often, so that its pipe (64 KiB) never fills: the fastest calls send some
// 26 bytes each 20 microseconds.
constexpr std::uint64_t kReadPeriodNs = 20 * kNsPerMs;
// How often the threads' figures are read, and how many readings make the
// second a budget holds for.
constexpr std::uint64_t kSamplePeriodNs = 100 * kNsPerMs;
constexpr std::size_t kSamplesInBudget = 1000 / (kSamplePeriodNs / kNsPerMs);

// Why the watchdog ends, for the engine, which reads the first byte it says
// after kWatching.
int say(char why)
{
    const ssize_t written = ::write(1, &why, 1);
    (void)written; // the engine may have gone
    return 0;
}

int kill(int process)
{
    ::syscall(SYS_pidfd_send_signal, process, SIGKILL, nullptr, 0);
    return 0;
}

// Says why, then ends the runner.
int end(int process, char why)
{
    say(why);
    return kill(process);
}

// When the engine's requests were open, from what it says of each: from the
// time it was sent until its answer came, but no longer than its limit and
// kWatchOverrunMs (its due time). The runner's start, until the engine's
// first message, is work the engine waits for too.
class Requests
{
public:
    explicit Requests(std::uint64_t startNs) { open(startNs, CCodeProtocol::kRequestLimitMs); }

    void take(const CCodeProtocol::WatchNote& note)
    {
        close(note.atNs);
        if (note.kind == CCodeProtocol::WatchMessage::Request)
            open(note.atNs, note.limitMs);
    }

    bool isOpen() const { return _open; }
    bool isOpenAt(std::uint64_t nowNs) const { return _open && nowNs < _dueNs; }
    bool isOverdueAt(std::uint64_t nowNs) const { return _open && nowNs >= _dueNs; }
    std::uint64_t getDueNs() const { return _dueNs; }

    // How long requests were open up to now, in all. Never less than it said
    // before: an answer may come with a time before a reading that took its
    // request as still open.
    std::uint64_t openUntil(std::uint64_t nowNs)
    {
        const std::uint64_t open = _closedNs + (_open ? span(_startNs, nowNs) : 0);
        _saidNs = std::max(_saidNs, open);
        return _saidNs;
    }

private:
    void open(std::uint64_t atNs, std::uint32_t limitMs)
    {
        _open = true;
        _startNs = atNs;
        _dueNs = atNs + (std::uint64_t(limitMs) + CCodeProtocol::kWatchOverrunMs) * kNsPerMs;
    }
    void close(std::uint64_t atNs)
    {
        if (_open)
            _closedNs += span(_startNs, atNs);
        _open = false;
    }
    // Of a request that started at startNs, the part until endNs.
    std::uint64_t span(std::uint64_t startNs, std::uint64_t endNs) const
    {
        const std::uint64_t end = std::min(endNs, _dueNs);
        return end > startNs ? end - startNs : 0;
    }

    bool _open = false;
    std::uint64_t _startNs = 0;
    std::uint64_t _dueNs = 0;
    std::uint64_t _closedNs = 0;
    std::uint64_t _saidNs = 0;
};

class Watch
{
public:
    Watch(pid_t runner, int process)
        : _process(process), _requests(monotonicNs()), _demand(runner),
          _processors(static_cast<std::uint64_t>(std::max(1L, ::sysconf(_SC_NPROCESSORS_CONF)))),
          _nextSampleNs(monotonicNs() + kSamplePeriodNs)
    {
    }

    int run()
    {
        for (;;)
        {
            // Between requests a request wakes it; during one it reads now
            // and then, so that the messages of calls that end in time do not
            // wake it each.
            std::uint64_t now = monotonicNs();
            std::uint64_t wake = _nextSampleNs;
            if (_requests.isOpen())
                wake = std::min(wake, now + kReadPeriodNs);
            if (_requests.isOpenAt(now))
                wake = std::min(wake, _requests.getDueNs());
            pollfd ready[2] = {{0, static_cast<short>(_requests.isOpen() ? 0 : POLLIN), 0},
                               {_process, POLLIN, 0}};
            const std::uint64_t waitNs = wake > now ? wake - now : 0;
            const int count =
                ::poll(ready, 2, static_cast<int>((waitNs + kNsPerMs - 1) / kNsPerMs));
            if (count < 0 && errno != EINTR)
                return end(CCodeProtocol::kCannotGoOn);
            if (ready[1].revents != 0)
                return say(CCodeProtocol::kRunnerEnded);
            if (!readMessages())
                return kill(); // the engine has gone
            now = monotonicNs();
            if (!_demand.isMeasured())
            {
                // Without its figures, a request past its due time is all
                // the watchdog can tell.
                if (_requests.isOverdueAt(now))
                    return end(CCodeProtocol::kEndedPastLimit);
                continue;
            }
            if (!account(now))
                return hasRunnerEnded() ? say(CCodeProtocol::kRunnerEnded)
                                        : end(CCodeProtocol::kCannotGoOn);
            // Never during a request within its limit: the engine waits for
            // it.
            if ((_over || _ending) && !_requests.isOpenAt(now))
            {
                if (_requests.isOverdueAt(now))
                    return end(CCodeProtocol::kEndedPastLimit);
                if (_ending)
                    return kill();
                // Said first: a request the engine sent meanwhile is
                // answered before the runner ends, and the engine, which
                // sees what was said while it waits, ends the runner then.
                say(CCodeProtocol::kEndedBetweenRequests);
                _ending = true;
                if (!readMessages())
                    return kill();
                if (!_requests.isOpenAt(monotonicNs()))
                    return kill();
            }
        }
    }

private:
    int end(char why) { return RunnerWatchdog::end(_process, why); }
    int kill() { return RunnerWatchdog::kill(_process); }

    bool hasRunnerEnded() const
    {
        pollfd ended{_process, POLLIN, 0};
        return ::poll(&ended, 1, 0) == 1;
    }

    // What came since the last look; false at the pipe's end.
    bool readMessages()
    {
        char chunk[4096];
        for (;;)
        {
            const ssize_t size = ::read(0, chunk, sizeof chunk);
            if (size > 0)
                _buffer.append(chunk, static_cast<std::size_t>(size));
            else if (size == 0 || (errno != EINTR && errno != EAGAIN))
                return false;
            else if (errno == EAGAIN)
                break;
        }
        CCodeProtocol::WatchNote note{};
        while (CCodeProtocol::takeWatchMessage(_buffer, note))
            _requests.take(note);
        return true;
    }

    // What the runner asked outside requests since the last look: the
    // process's time beyond what its threads could have used while requests
    // were open, at every look; at each reading of the threads, the larger
    // of that and what they asked beyond it. False when the figures cannot
    // be read.
    bool account(std::uint64_t now)
    {
        const std::uint64_t open = _requests.openUntil(now);
        std::uint64_t used = 0;
        if (!_demand.readProcess(used))
            return false;
        const std::uint64_t allowed = (open - _openAtLook) * _processors;
        _processBeyondNs += used > allowed ? used - allowed : 0;
        _openAtLook = open;
        if (now < _nextSampleNs)
            return true;
        std::uint64_t threadsBeyond = 0;
        if (!_demand.readThreads(open - _openAtSample, _requests.isOpenAt(now), threadsBeyond))
            return false;
        _openAtSample = open;
        _spent.push_back(std::max(threadsBeyond, _processBeyondNs));
        _processBeyondNs = 0;
        if (_spent.size() > kSamplesInBudget)
            _spent.pop_front();
        const std::uint64_t budgetMs = _requests.isOverdueAt(now) ? CCodeProtocol::kOverdueBudgetMs
                                                                  : CCodeProtocol::kIdleBudgetMs;
        _over =
            std::accumulate(_spent.begin(), _spent.end(), std::uint64_t(0)) > budgetMs * kNsPerMs;
        _nextSampleNs = now + kSamplePeriodNs;
        return true;
    }

    const int _process;
    Requests _requests;
    ProcessorDemand _demand;
    const std::uint64_t _processors;
    std::string _buffer;
    std::uint64_t _nextSampleNs;
    std::uint64_t _openAtLook = 0;
    std::uint64_t _openAtSample = 0;
    std::uint64_t _processBeyondNs = 0;
    // What each of the last readings found asked outside requests.
    std::deque<std::uint64_t> _spent;
    bool _over = false;
    // It said it ends the runner, and does once no request is open.
    bool _ending = false;
};

} // namespace

int watch(pid_t runner, pid_t parent)
{
    // Not stopped with the application's job, nor ended with it by a signal
    // from its terminal.
    ::setsid();
    // What it says once the engine has gone fails instead of ending it.
    ::signal(SIGPIPE, SIG_IGN);
    // A process descriptor, so that no signal reaches a process that took
    // the runner's id. The engine reaps the runner only once it reaped this
    // watchdog, so while the engine (this process's parent) lives, the id is
    // still the runner's.
    const int process = static_cast<int>(::syscall(SYS_pidfd_open, runner, 0));
    if (::getppid() != parent)
        return 0; // the runner dies with the application by itself
    // The engine logs why it is not watched.
    if (process < 0 || ::fcntl(0, F_SETFL, ::fcntl(0, F_GETFL) | O_NONBLOCK) != 0)
        return CCodeProtocol::kCannotWatch;
    if (::write(1, &CCodeProtocol::kWatching, 1) != 1)
        return kill(process); // the engine has gone
    try
    {
        return Watch(runner, process).run();
    }
    catch (...)
    {
        // Out of memory: the runner is not left unwatched.
        return end(process, CCodeProtocol::kCannotGoOn);
    }
}

} // namespace RunnerWatchdog
} // namespace Hub
