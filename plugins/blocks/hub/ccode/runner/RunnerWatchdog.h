// The runner started with --watch: a process of the engine's of its own,
// outside the runner's process group and confinement, that user code can
// neither signal nor trace. It judges the runner by what user code cannot
// write: what the runner's threads ask of the processor, as the kernel
// counts it (the time they run and the time they wait, ready, for a
// processor). Within a request's limit and kWatchOverrunMs the runner may ask
// as it likes; past that it may ask kOverdueBudgetMs in any second, and
// between requests kIdleBudgetMs: one that asks more is ended. A runner that
// answered and waits asks nothing, however long the engine is stopped; a
// thread user code left spinning, or code that forged its answer, does, even
// on a machine too loaded to give it much. Once it holds the runner by a
// process descriptor it says so with one byte on its standard output; it
// ends the runner when the engine's end of its standard input closes (the
// engine gone). The engine kills it when it is done with the runner, before
// it reaps the runner.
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
