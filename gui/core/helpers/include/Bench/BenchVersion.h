// The GUI core's own version, as plain C functions so that plug-ins, tools and
// launchers can ask a loaded library what it is without C++ name mangling.
#pragma once

#include "Bench/Export.h"

extern "C"
{
    // 3.6.0 packed as major * 65536 + minor * 256 + patch: 198144.
    BENCH_CORE_API int BenchVersion();
    // "3.6.0-dev1".
    BENCH_CORE_API const char* BenchVersionName();
}

namespace Bench
{
// The versions compiled into whatever includes this header: the GUI core it
// is built against, and the engine that GUI core is built for. A plug-in's
// manifest states them, so a core of another version refuses the plug-in.
inline constexpr const char* BenchVersionText = "3.6.0-dev1";
inline constexpr const char* BuiltWeftVersionText = "0.10.0";
} // namespace Bench
