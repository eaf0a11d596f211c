#include "RunnerDeadline.h"

#include <Poco/Exception.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

namespace Hub
{

// Through the system calls themselves, so that the id is the kernel's, as the
// system call filter sees it.
RunnerDeadline::RunnerDeadline()
{
    sigevent event{};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGKILL;
    if (::syscall(SYS_timer_create, CLOCK_MONOTONIC, &event, &_timer) != 0)
        throw Poco::SystemException(std::string("cannot create the runner's deadline timer: ") +
                                    std::strerror(errno));
}

void RunnerDeadline::arm(std::uint64_t limitMs)
{
    itimerspec when{};
    when.it_value.tv_sec = static_cast<time_t>(limitMs / 1000);
    when.it_value.tv_nsec = static_cast<long>(limitMs % 1000) * 1000000L;
    // A zero time would disarm it.
    if (limitMs == 0)
        when.it_value.tv_nsec = 1;
    ::syscall(SYS_timer_settime, _timer, 0, &when, nullptr);
}

void RunnerDeadline::disarm()
{
    const itimerspec never{};
    ::syscall(SYS_timer_settime, _timer, 0, &never, nullptr);
}

} // namespace Hub
