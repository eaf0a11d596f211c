// Where a vendor library that is loaded by name at run time is taken from:
// the default name, or what an environment variable sets. Only a bare name or
// an absolute path is taken, never a path relative to the working folder; a
// bare name is looked for beside the module that loads it, then on the
// system's library path.
#pragma once

#include <string>

namespace Poco
{
namespace DeviceIO
{

// What to load. Raises Poco::LibraryLoadException naming the library (what)
// when the variable holds neither a bare name nor an absolute path.
std::string vendorLibraryPath(const char* variable, const std::string& defaultName,
                              const std::string& what);

} // namespace DeviceIO
} // namespace Poco
