// The engine's own version, as plain C functions so that a plug-in or a tool
// can ask a loaded engine library what it is without C++ name mangling.
#pragma once

#include "Weft/Core/Export.h"

#include <Poco/Types.h>

extern "C"
{
    // 0.10.0 packed as major * 65536 + minor * 256 + patch: 2560.
    WEFT_CORE_API Poco::UInt32 WeftVersion();
    // "0.10.0".
    WEFT_CORE_API const char* WeftVersionName();
}

namespace Weft
{
namespace Core
{
// The engine version compiled into whatever includes this header: the
// version a library or plug-in is built for.
inline constexpr const char* WeftVersionText = "0.10.0";
} // namespace Core
} // namespace Weft
