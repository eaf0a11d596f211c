// Loading with immediate binding and local symbols, shared by DynamicLibrary
// and LibraryWrap. Poco binds lazily, so the library is opened here first with
// RTLD_NOW | RTLD_LOCAL, which resolves every symbol; Poco's own open then
// takes a second reference and ours is dropped, leaving Poco the only owner.
#pragma once

#include <Poco/SharedLibrary.h>

#include <string>

namespace Util
{
namespace System
{
namespace Private
{

// Raises Poco::LibraryLoadException when path cannot be loaded.
void boundLoad(Poco::SharedLibrary& library, const std::string& path);

} // namespace Private
} // namespace System
} // namespace Util
