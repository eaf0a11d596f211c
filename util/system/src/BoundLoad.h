// Loading with immediate binding and local symbols, shared by DynamicLibrary
// and LibraryWrap. Poco binds lazily, so the library is opened here first with
// RTLD_NOW | RTLD_LOCAL, which resolves every symbol; Poco's own open then
// takes a second reference and ours is dropped, leaving Poco the only owner.
//
// A file of the trusted project's code is checked first, with the libraries
// it brings: each is opened, hashed from that descriptor and loaded from it
// (/proc/self/fd/N), so another program cannot swap it between the check and
// the load. The descriptors stay open while the library is loaded: its name
// keeps leading to its file, and no later file gets that name. Those files
// hold the library too, until what it loaded by its own act is released.
#pragma once

#include "Util/System/DynamicLibrary.h"

#include <Poco/SharedLibrary.h>

#include <string>

namespace Util
{
namespace System
{
namespace Private
{

// Raises Poco::LibraryLoadException when path cannot be loaded, and
// Poco::NoPermissionException when a checked file differs from what the
// trust recorded.
CheckedFilesPointer boundLoad(Poco::SharedLibrary& library, const std::string& path,
                              DynamicLibrary::Checked checked = DynamicLibrary::TrackedFiles);

} // namespace Private
} // namespace System
} // namespace Util
