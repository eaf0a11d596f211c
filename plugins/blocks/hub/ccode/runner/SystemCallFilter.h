// The runner's system call filter: what user C may not ask the kernel for
// (processes, other processes' memory, descriptors and signals), decided on
// each call's number and arguments.
#pragma once

#include <sys/types.h>

namespace Hub
{
namespace SystemCallFilter
{

// From here on, this process and its threads may not start a process or
// another program, trace, read or write another process, take its
// descriptors, signal it, or make a descriptor signal it; self is the runner's
// process id, which also names its process group. Needs PR_SET_NO_NEW_PRIVS
// set; throws Poco::SystemException where the filter cannot be installed.
void install(pid_t self);

} // namespace SystemCallFilter
} // namespace Hub
