#include "RunnerWatchdog.h"

#include "Hub/CCodeProtocol.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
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

using Clock = std::chrono::steady_clock;

int waitMs(bool armed, Clock::time_point due)
{
    if (!armed)
        return -1;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now()).count() + 1;
    return static_cast<int>(std::max<long long>(0, std::min<long long>(left, 1 << 30)));
}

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
    if (process < 0)
        return 3;
    if (::getppid() != parent)
        return 0; // the runner dies with the application by itself
    const auto end = [process]
    {
        ::syscall(SYS_pidfd_send_signal, process, SIGKILL, nullptr, 0);
        return 0;
    };

    std::string buffer;
    bool armed = false;
    Clock::time_point due;
    for (;;)
    {
        pollfd ready[2] = {{0, POLLIN, 0}, {process, POLLIN, 0}};
        const int count = ::poll(ready, 2, waitMs(armed, due));
        if (count < 0 && errno != EINTR)
            return end();
        if (ready[1].revents != 0)
            return 0; // the runner has ended
        if (count > 0 && ready[0].revents != 0)
        {
            char chunk[4096];
            const ssize_t size = ::read(0, chunk, sizeof chunk);
            if (size == 0 || (size < 0 && errno != EINTR && errno != EAGAIN))
                return end();
            if (size > 0)
                buffer.append(chunk, static_cast<std::size_t>(size));
            CCodeProtocol::WatchMessage kind{};
            std::uint32_t limitMs = 0;
            while (CCodeProtocol::takeWatchMessage(buffer, kind, limitMs))
            {
                armed = kind == CCodeProtocol::WatchMessage::Request;
                due = Clock::now() + std::chrono::milliseconds(std::uint64_t(limitMs) +
                                                               CCodeProtocol::kWatchOverrunMs);
            }
        }
        if (armed && Clock::now() >= due)
            return end();
    }
}

} // namespace RunnerWatchdog
} // namespace Hub
