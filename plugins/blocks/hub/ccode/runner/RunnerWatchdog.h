// The runner started with --watch: a process of the engine's of its own,
// outside the runner's process group and confinement, that user code can
// neither signal nor trace. It judges the runner by what user code cannot
// write: what the runner's threads ask of the processor, as the kernel
// counts it (ProcessorDemand). While a request of the engine's is open,
// within its limit and kWatchOverrunMs, the runner may ask as it likes, on
// every thread; what it asks outside requests (a thread left spinning, or
// code that forged its answer) may be kIdleBudgetMs in any second, and past
// a request's limit kOverdueBudgetMs: a runner that asks more is ended, even
// on a machine too loaded to give it much. A runner that answered and waits
// asks nothing, however long the engine is stopped. Once it holds the runner
// by a process descriptor it says so with one byte on its standard output,
// and says there why as it ends the runner or finds it ended; the output
// closes as it exits, which the engine sees at its next request. It ends the
// runner when the engine's end of its standard input closes (the engine
// gone), and wherever it cannot go on watching. The engine kills it when it
// is done with the runner, before it reaps the runner.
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
