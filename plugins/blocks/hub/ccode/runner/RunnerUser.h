// The user a runner that root starts runs user code as. The kernel bounds no
// task count of root's, so such a runner leaves root for an id its user
// namespace maps (/proc/self/uid_map and gid_map), drawn at random from the
// upper half of the mapped ids, and held by no other task of its user
// namespace: the kernel counts a user's tasks in each user namespace apart
// (across its pid namespaces), so an id with tasks there is someone else's,
// another runner's or a real user's, and another is drawn; one of the same
// host id in another user namespace is not seen.
// Leaving root this way drops every capability; what root's user code may
// still read beyond that user's rights, the engine hands over (ServedFiles).
#pragma once

#include <string>
#include <sys/types.h>

namespace Hub
{
namespace RunnerUser
{

struct Outcome
{
    // False when the runner stays as it started (root, or another user).
    bool leftRoot;
    // What user code is then not bounded by, for the log; empty otherwise.
    std::string note;
};

// Where the runner runs as root, leaves it if the namespace maps an id to
// change to and the process may change to it; else stays root and says what
// that leaves unbounded. Poco::SystemException where the change began and
// could not be completed, or the claim of an id could not start, so that
// user code must not run.
Outcome leaveRoot();

} // namespace RunnerUser
} // namespace Hub
