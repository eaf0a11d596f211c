// Ends the runner when a request goes on past its time limit and an overrun:
// the engine ends a runner at the limit, but an engine that is stopped, or
// gone, does not. A timer of the kernel's that kills the process, so it needs
// no thread of its own and goes off whatever user code does with its threads.
#pragma once

#include <cstdint>
#include <ctime>

namespace Hub
{

class RunnerDeadline
{
public:
    // Poco::SystemException when the kernel gives no timer.
    RunnerDeadline();
    ~RunnerDeadline();
    RunnerDeadline(const RunnerDeadline&) = delete;
    RunnerDeadline& operator=(const RunnerDeadline&) = delete;

    // The runner ends limitMs (more than 0) from now unless disarmed before.
    void arm(std::uint64_t limitMs);
    void disarm();

private:
    timer_t _timer{};
};

} // namespace Hub
