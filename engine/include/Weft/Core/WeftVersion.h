// The engine's own version, as plain C functions so that a plug-in or a tool
// can ask a loaded engine library what it is without C++ name mangling.
#pragma once

#include "QuillbenchVersion.h"
#include "Weft/Core/Export.h"

#include <Poco/Types.h>

extern "C"
{
    // The version packed as major * 65536 + minor * 256 + patch (0.10.0: 2560).
    WEFT_CORE_API Poco::UInt32 WeftVersion();
    // QB_WEFT_VERSION, such as "0.10.0".
    WEFT_CORE_API const char* WeftVersionName();
}

namespace Weft
{
namespace Core
{
// The engine version compiled into whatever includes this header: the
// version a library or plug-in is built for.
inline constexpr const char* WeftVersionText = QB_WEFT_VERSION;
} // namespace Core
} // namespace Weft
