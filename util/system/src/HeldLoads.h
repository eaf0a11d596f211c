// The libraries one owner loaded through a check, each held once with the
// descriptors it loaded from: a library loaded again from the very files it
// was loaded from before (the same path and SHA-256 for each) takes the one
// held, and its new descriptors are closed. Released with the owner.
//
// Thread-safe: one mutex guards what is held; it is never held while a
// library loads, as a library's constructor may load another.
#pragma once

#include "CheckedFiles.h"

#include <Poco/Mutex.h>

#include <map>
#include <string>

namespace Util
{
namespace System
{
namespace Private
{

class HeldLoads
{
public:
    HeldLoads() = default;
    HeldLoads(const HeldLoads&) = delete;
    HeldLoads& operator=(const HeldLoads&) = delete;

    // The checked library opened with flags by open, whose handle the
    // caller owns; null when open fails (dlerror tells why).
    // Poco::LibraryLoadException as CheckedFiles::load raises it.
    void* open(CheckedFilesPointer checked, int flags, CheckedFiles::Open open);

private:
    Poco::FastMutex _mutex;
    std::map<CheckedFiles::Files, CheckedFilesPointer> _held;
};

} // namespace Private
} // namespace System
} // namespace Util
