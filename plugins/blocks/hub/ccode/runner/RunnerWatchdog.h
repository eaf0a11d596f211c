// The runner started with --watch: a process of the engine's of its own,
// outside the runner's process group and confinement, that user code can
// neither signal nor trace. It ends the runner when a request is still
// unanswered kWatchOverrunMs after its time limit, which holds where user
// code disarmed the runner's own deadline while the application is stopped,
// and when the engine closes its end of the watchdog's standard input (gone,
// or done with the runner). It ends with the runner.
#pragma once

#include <sys/types.h>

namespace Hub
{
namespace RunnerWatchdog
{

// Watches runner, a child of parent (this process's parent) that parent has
// not reaped; returns the exit status.
int watch(pid_t runner, pid_t parent);

} // namespace RunnerWatchdog
} // namespace Hub
