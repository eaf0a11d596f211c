#include "RunnerWatchdog.h"

#include "Hub/CCodeProtocol.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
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

} // namespace

int watch(pid_t runner, pid_t parent)
{
    // Not stopped with the application's job, nor ended with it by a signal
    // from its terminal: the engine's end closes the pipe.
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
    const auto end = [process]
    {
        ::syscall(SYS_pidfd_send_signal, process, SIGKILL, nullptr, 0);
        return 0;
    };

    std::string buffer;
    bool armed = false;
    std::uint64_t due = 0;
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
        }
        return true;
    };
    for (;;)
    {
        // Idle, a request wakes it; armed, it looks at its due time and now
        // and then, so that the messages of a call that ends in time do not
        // wake it (the pipe's end still does).
        int wait = -1;
        if (armed)
        {
            const std::uint64_t now = CCodeProtocol::monotonicMs();
            wait = static_cast<int>(now >= due ? 0 : std::min(due - now, kReadPeriodMs));
        }
        pollfd ready[2] = {{0, static_cast<short>(armed ? 0 : POLLIN), 0}, {process, POLLIN, 0}};
        const int count = ::poll(ready, 2, wait);
        if (count < 0 && errno != EINTR)
            return end();
        if (ready[1].revents != 0)
            return 0; // the runner has ended
        if (!readMessages())
            return end();
        if (armed && CCodeProtocol::monotonicMs() >= due)
            return end();
    }
}

} // namespace RunnerWatchdog
} // namespace Hub
