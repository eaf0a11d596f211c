// Ends the runner when a request goes on past its time limit and an overrun:
// the engine ends a runner at the limit, but an engine that is stopped, or
// gone, does not. A timer of the kernel's that kills the process, so it needs
// no thread of its own and goes off whatever user code does with its threads.
#pragma once

#include <cstdint>

namespace Hub
{

class RunnerDeadline
{
public:
    // Poco::SystemException when the kernel gives no timer.
    RunnerDeadline();
    // The timer is left to the process's end: the system call filter keeps
    // user code from deleting it, the runner included.
    ~RunnerDeadline() = default;
    RunnerDeadline(const RunnerDeadline&) = delete;
    RunnerDeadline& operator=(const RunnerDeadline&) = delete;

    // The kernel's id of the timer, which the system call filter names.
    int getId() const { return _timer; }

    // The runner ends limitMs (more than 0) from now unless disarmed before.
    void arm(std::uint64_t limitMs);
    void disarm();

private:
    int _timer = -1;
};

} // namespace Hub
