// What root's runner may not open as its own user, yet the compile or user
// code may read: the files of the project's folder and the compiler's (its
// include and library folders, the runner's own headers). The engine, which
// keeps root's rights, opens such a file where it lies in one of those
// folders and hands over its bytes, which the runner reads from a sealed copy
// of its own. Only the runner's first thread asks, and only while it handles
// a request, since the protocol is that thread's; elsewhere an open fails as
// it did. What these keep is set on the first thread, and read there alone
// (the flag that tells whether a request is handled is atomic), so user C's
// own threads may open files at any time.
#pragma once

#include <cstdio>
#include <string>

namespace Hub
{

class RunnerIo;

namespace ServedFiles
{

// From now on a read-only open that failed with EACCES is asked of the
// engine through io, which outlives the runner's use of it.
void enable(RunnerIo& io);
bool isEnabled();
// Whether the calling thread is the runner's first, whose the protocol is.
bool isFirstThread();
// Around the handling of each request.
void setHandling(bool handling);
// Whether the engine may be asked now: from the runner's first thread while
// it handles a request, as the protocol is that thread's.
bool mayAskEngine();

// The engine's folder, where relative paths are read from, when the runner
// cannot enter it as its own user (root's folder, 0700): relative paths are
// then taken from it by name. Empty once the runner entered its folder.
void setFolder(const std::string& folder);
// path, or on the first thread path taken from that folder.
std::string resolve(const char* path);
// The same made absolute from the current folder where it is still relative.
std::string absolute(const char* path);

// For an open of path with flags that failed with EACCES: a descriptor of
// the engine's copy, or -1 with errno set (EACCES where it is not served).
int fetch(const char* path, int flags);

// User code's fopen: the C library's, then for reading the engine's copy.
FILE* fopenForUser(const char* path, const char* mode);

} // namespace ServedFiles
} // namespace Hub
