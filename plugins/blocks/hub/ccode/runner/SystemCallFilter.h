// The runner's system call filter: what user C may not ask the kernel for
// (processes, other processes' memory, descriptors, signals, limits and
// scheduling), decided on each call's number and arguments.
#pragma once

#include <sys/types.h>

namespace Hub
{
namespace SystemCallFilter
{

// From here on, this process and its threads may not start a process or
// another program, trace, read or write another process, take its
// descriptors, signal it, make a descriptor signal it, or change its limits,
// priority or processors; nor change their parent-death signal or delete the
// timer deadlineTimer (the kernel's id). self is the runner's process id,
// which also names its process group. Needs PR_SET_NO_NEW_PRIVS set; throws
// Poco::SystemException where the filter cannot be installed.
void install(pid_t self, int deadlineTimer);

} // namespace SystemCallFilter
} // namespace Hub
