#include "RunnerWatchdog.h"

#include "Hub/CCodeProtocol.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

// While a request runs, what the engine sends is read at least this often,
// so that its pipe (64 KiB) never fills: the fastest calls send some 20
// bytes each 20 microseconds.
constexpr std::uint64_t kReadPeriodMs = 20;
// How often the runner's processor time is read, and how many readings make
// the second its budget holds for.
constexpr std::uint64_t kSamplePeriodMs = 100;
constexpr std::size_t kSamplesInBudget = 1000 / kSamplePeriodMs;

// The runner's processor time, all its threads together, in milliseconds,
// read from what the kernel says of it; its id is the runner's as long as
// the engine has not reaped it, which it does only after this watchdog.
class ProcessorTime
{
public:
    explicit ProcessorTime(pid_t runner)
        : _file(
              ::open(("/proc/" + std::to_string(runner) + "/stat").c_str(), O_RDONLY | O_CLOEXEC)),
          _ticksPerSecond(std::max(1L, ::sysconf(_SC_CLK_TCK)))
    {
    }
    ~ProcessorTime()
    {
        if (_file >= 0)
            ::close(_file);
    }
    ProcessorTime(const ProcessorTime&) = delete;
    ProcessorTime& operator=(const ProcessorTime&) = delete;

    // False where it cannot be read.
    bool read(std::uint64_t& ms) const
    {
        char text[1024];
        const ssize_t size = _file < 0 ? -1 : ::pread(_file, text, sizeof text - 1, 0);
        if (size <= 0)
            return false;
        text[size] = '\0';
        // After the name, which may hold anything, its state is the third
        // field and the user and system times the 14th and 15th.
        const char* field = std::strrchr(text, ')');
        for (int index = 2; field && index < 14; ++index)
            field = std::strchr(field + 1, ' ');
        if (!field)
            return false;
        char* end = nullptr;
        const unsigned long long user = std::strtoull(field + 1, &end, 10);
        const unsigned long long system = std::strtoull(end, nullptr, 10);
        ms = (user + system) * 1000 / static_cast<unsigned long long>(_ticksPerSecond);
        return true;
    }

private:
    int _file;
    long _ticksPerSecond;
};

} // namespace

int watch(pid_t runner, pid_t parent)
{
    // Not stopped with the application's job, nor ended with it by a signal
    // from its terminal.
    ::setsid();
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
        return 0; // the engine has gone
    ::close(1);
    const auto end = [process]
    {
        ::syscall(SYS_pidfd_send_signal, process, SIGKILL, nullptr, 0);
        return 0;
    };

    const ProcessorTime usage(runner);
    std::uint64_t used = 0;
    const bool measured = usage.read(used);
    std::string buffer;
    bool armed = false;
    std::uint64_t due = 0;
    // The runner may use the processor until a reading after which it had
    // neither a request within its limit nor a message of the engine's; its
    // start is work the engine waits for.
    bool entitled = true;
    bool heard = false;
    // The processor time of each reading that counted against the budget.
    std::deque<std::uint64_t> spent;
    std::uint64_t nextSample = CCodeProtocol::monotonicMs() + kSamplePeriodMs;
    // What came since the last look, the last message counting; false at
    // the pipe's end.
    const auto readMessages = [&]
    {
        char chunk[4096];
        for (;;)
        {
            const ssize_t size = ::read(0, chunk, sizeof chunk);
            if (size > 0)
                buffer.append(chunk, static_cast<std::size_t>(size));
            else if (size == 0 || (errno != EINTR && errno != EAGAIN))
                return false;
            else if (errno == EAGAIN)
                break;
        }
        CCodeProtocol::WatchMessage kind{};
        std::uint64_t limitEnd = 0;
        while (CCodeProtocol::takeWatchMessage(buffer, kind, limitEnd))
        {
            armed = kind == CCodeProtocol::WatchMessage::Request;
            due = limitEnd + CCodeProtocol::kWatchOverrunMs;
            entitled = true;
            heard = true;
        }
        return true;
    };
    for (;;)
    {
        // Idle, a request wakes it; armed, it reads now and then, so that
        // the messages of calls that end in time do not wake it each.
        std::uint64_t now = CCodeProtocol::monotonicMs();
        std::uint64_t wake = nextSample;
        if (armed)
            wake = std::min(wake, now + kReadPeriodMs);
        if (armed && due > now)
            wake = std::min(wake, due);
        pollfd ready[2] = {{0, static_cast<short>(armed ? 0 : POLLIN), 0}, {process, POLLIN, 0}};
        const int count = ::poll(ready, 2, static_cast<int>(wake > now ? wake - now : 0));
        if (count < 0 && errno != EINTR)
            return end();
        if (ready[1].revents != 0)
            return 0; // the runner has ended
        if (!readMessages())
            return end();
        now = CCodeProtocol::monotonicMs();
        const bool withinLimit = armed && now < due;
        entitled = entitled || withinLimit || !heard;
        if (!measured)
        {
            // Without its processor time, a request past its limit is all
            // the watchdog can tell.
            if (armed && now >= due)
                return end();
            continue;
        }
        if (now < nextSample)
            continue;
        std::uint64_t total = used;
        if (!usage.read(total))
            return 0; // the runner has ended
        spent.push_back(entitled ? 0 : total - used);
        if (spent.size() > kSamplesInBudget)
            spent.pop_front();
        used = total;
        entitled = withinLimit || !heard;
        nextSample = now + kSamplePeriodMs;
        const std::uint64_t budget =
            armed ? CCodeProtocol::kOverdueBudgetMs : CCodeProtocol::kIdleBudgetMs;
        if (std::accumulate(spent.begin(), spent.end(), std::uint64_t(0)) > budget)
            return end();
    }
}

} // namespace RunnerWatchdog
} // namespace Hub
