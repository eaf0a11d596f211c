// Confines user C to its runner: a child of the runner would outlive the time
// limit and the runner, and a runner that could trace, read, write or signal
// other processes of the user (the application first) could take them over.
// Installed before any user code runs.
#pragma once

#include <string>

namespace Hub
{
namespace ProcessGuard
{

// Threads user code may start.
constexpr unsigned kThreadLimit = 64;

struct Confinement
{
    // Started by root, the runner runs as a user of its own (RunnerUser).
    bool leftRoot;
    // What the kernel does not offer and leaves open; empty when nothing.
    std::string notes;
};

// The runner leads a process group of its own, runs as a user of its own
// when started by root wherever the kernel lets it, may start no process nor
// replace itself by another program, may trace, read, write, signal or
// change the limits or scheduling of no process but itself, keeps its
// parent-death signal and the timer deadlineTimer (the kernel's id), and may
// start kThreadLimit threads. Poco::SystemException naming what could not be
// put in place: user code must not run then.
Confinement install(int deadlineTimer);

} // namespace ProcessGuard
} // namespace Hub
