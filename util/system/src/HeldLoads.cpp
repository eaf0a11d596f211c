#include "HeldLoads.h"

namespace Util
{
namespace System
{
namespace Private
{

void* HeldLoads::open(const Files& files, std::vector<ElfDependencies::Library> libraries,
                      int flags, Open open)
{
    {
        std::string name;
        {
            Poco::FastMutex::ScopedLock lock(_mutex);
            const auto held = _held.find(files);
            if (held != _held.end())
                name = held->second.name;
        }
        // The held descriptors keep the name leading to the same files.
        if (!name.empty())
            return open(name.c_str(), flags);
    }
    CheckedFilesPointer checked(new CheckedFiles(std::move(libraries)));
    std::string name = checked->prepare();
    void* const handle = open(name.c_str(), flags);
    // A library that did not load needs its descriptors no longer.
    if (handle)
    {
        Poco::FastMutex::ScopedLock lock(_mutex);
        _held.emplace(files, Held{std::move(checked), std::move(name)});
    }
    return handle;
}

} // namespace Private
} // namespace System
} // namespace Util
