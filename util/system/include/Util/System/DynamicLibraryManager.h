// Loads each library path once and keeps it loaded until it is unloaded or the
// manager goes. Not synchronised: one thread at a time.
#pragma once

#include "Util/System/DynamicLibrary.h"
#include "Util/System/Export.h"
#include "Util/System/Registry.h"

#include <Poco/Mutex.h>

#include <string>
#include <vector>

namespace Util
{
namespace System
{

class UTIL_SYSTEM_API DynamicLibraryManager
{
public:
    DynamicLibraryManager();
    DynamicLibraryManager(const DynamicLibraryManager&) = delete;
    DynamicLibraryManager& operator=(const DynamicLibraryManager&) = delete;
    virtual ~DynamicLibraryManager();

    // The library already loaded from path, or a newly loaded one. A load
    // failure raises Poco::LibraryLoadException and registers nothing.
    DynamicLibrary* load(const std::string& path);
    // Unloads the library loaded from path; false when there is none.
    bool unload(const std::string& path);
    // The loaded paths in load order.
    void enumerate(std::vector<std::string>& paths) const;

private:
    Registry<std::string, DynamicLibrary, 1, Poco::NullMutex> _libraries;
};

} // namespace System
} // namespace Util
