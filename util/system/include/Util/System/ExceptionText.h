// One text for any exception caught with catch (...): what a log line or an
// error message says about it.
#pragma once

#include "Util/System/Export.h"

#include <exception>
#include <string>

namespace Util
{
namespace System
{

// A Poco exception's displayText(), a standard exception's what(), else
// "unknown exception"; the same for a null pointer.
UTIL_SYSTEM_API std::string describeException(std::exception_ptr failure);

} // namespace System
} // namespace Util
