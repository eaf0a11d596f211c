// The GUI core's own version, as plain C functions so that plug-ins, tools and
// launchers can ask a loaded library what it is without C++ name mangling.
#pragma once

#include "Bench/Export.h"
#include "QuillbenchVersion.h"

extern "C"
{
    // The version packed as major * 65536 + minor * 256 + patch (3.6.0: 198144).
    BENCH_CORE_API int BenchVersion();
    // QB_BENCH_VERSION, such as "3.6.0-dev1".
    BENCH_CORE_API const char* BenchVersionName();
}

namespace Bench
{
// The GUI core version compiled into whatever includes this header; a
// plug-in's manifest states it, so a core of another version refuses it.
inline constexpr const char* BenchVersionText = QB_BENCH_VERSION;
} // namespace Bench
