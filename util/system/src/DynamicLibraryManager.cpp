/*
 * Keeps loaded libraries under the exact path text given, so a repeated load() returns the same
 * object, while two spellings of one path count as two entries.
 */
#include "Util/System/DynamicLibraryManager.h"

#include <memory>

namespace Util
{
namespace System
{

DynamicLibraryManager::DynamicLibraryManager() = default;

DynamicLibraryManager::~DynamicLibraryManager() = default;

DynamicLibrary* DynamicLibraryManager::load(const std::string& path)
{
    auto it = _libraries.findKey(path);
    if (it != _libraries.end())
        return it->second;
    // Ownership is released only after registration, so an exception from registerItem() frees the
    // library.
    auto library = std::make_unique<DynamicLibrary>(path);
    _libraries.registerItem(path, library.get());
    return library.release();
}

bool DynamicLibraryManager::unload(const std::string& path)
{
    return _libraries.unregisterItem(path);
}

void DynamicLibraryManager::enumerate(std::vector<std::string>& paths) const
{
    _libraries.enumerate(paths);
}

} // namespace System
} // namespace Util
