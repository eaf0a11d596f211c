// Keeps user C from starting processes: a child of the runner would outlive
// the time limit and the runner. Installed before any user code runs.
#pragma once

#include <string>

namespace Hub
{
namespace ProcessGuard
{

// The runner leads a process group of its own, may start no process, and
// user code may not replace it by another program. Empty, or what could not
// be put in place (the group kill of the engine still holds).
std::string install();

} // namespace ProcessGuard
} // namespace Hub
