#include "HeldLoads.h"

namespace Util
{
namespace System
{
namespace Private
{

void* HeldLoads::open(CheckedFilesPointer checked, int flags, CheckedFiles::Open open)
{
    std::string name;
    {
        Poco::FastMutex::ScopedLock lock(_mutex);
        const auto held = _held.find(checked->getFiles());
        if (held != _held.end())
            name = held->second->getName();
    }
    // The held descriptors keep the name leading to the same files.
    if (!name.empty())
        return open(name.c_str(), flags);
    void* const handle = checked->load(flags, open);
    // A library that did not load needs its descriptors no longer.
    if (handle)
    {
        Poco::FastMutex::ScopedLock lock(_mutex);
        _held.emplace(checked->getFiles(), std::move(checked));
    }
    return handle;
}

} // namespace Private
} // namespace System
} // namespace Util
