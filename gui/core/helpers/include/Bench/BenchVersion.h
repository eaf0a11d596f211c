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
// The GUI core version compiled into whatever includes this header; a
// plug-in's manifest states it, so a core of another version refuses it.
inline constexpr const char* BenchVersionText = "3.6.0-dev1";
} // namespace Bench
