#include "RunnerDeadline.h"

#include <Poco/Exception.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

namespace Hub
{

RunnerDeadline::RunnerDeadline()
{
    sigevent event{};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGKILL;
    if (::timer_create(CLOCK_MONOTONIC, &event, &_timer) != 0)
        throw Poco::SystemException(std::string("cannot create the runner's deadline timer: ") +
                                    std::strerror(errno));
}

RunnerDeadline::~RunnerDeadline()
{
    ::timer_delete(_timer);
}

void RunnerDeadline::arm(std::uint64_t limitMs)
{
    itimerspec when{};
    when.it_value.tv_sec = static_cast<time_t>(limitMs / 1000);
    when.it_value.tv_nsec = static_cast<long>(limitMs % 1000) * 1000000L;
    // A zero time would disarm it.
    if (limitMs == 0)
        when.it_value.tv_nsec = 1;
    ::timer_settime(_timer, 0, &when, nullptr);
}

void RunnerDeadline::disarm()
{
    const itimerspec never{};
    ::timer_settime(_timer, 0, &never, nullptr);
}

} // namespace Hub
