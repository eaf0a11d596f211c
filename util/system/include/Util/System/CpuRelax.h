// The processor hint for one round of a short busy-wait: the spinning thread
// keeps its processor but yields the core's shared resources to its sibling.
#pragma once

namespace Util
{
namespace System
{

inline void cpuRelax() noexcept
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

} // namespace System
} // namespace Util
