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

// Threads user code may start where the system bounds a user's tasks (it
// does not bound root's).
constexpr unsigned kThreadLimit = 64;

// The runner leads a process group of its own, may start no process nor
// replace itself by another program, may trace, read, write or signal no
// process but itself, and may start kThreadLimit threads. Poco::SystemException
// naming what could not be put in place: user code must not run then. Returns
// what the kernel does not offer and leaves open, empty when nothing.
std::string install();

} // namespace ProcessGuard
} // namespace Hub
