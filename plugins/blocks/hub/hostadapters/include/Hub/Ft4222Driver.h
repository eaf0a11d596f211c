// The FT4222's own library ("libft4222.so", or what QB_FT4222_LIBRARY
// names), loaded by name at run time and never linked: its nine entry points
// bound as functors. It works on interfaces opened through the FTDI library.
// One driver per plug-in module, created on first use under a lock; a failed
// creation is tried again by the next use.
#pragma once

#include "Util/System/Functor.h"
#include "Util/System/LibraryWrap.h"

#include <cstdint>

namespace Hub
{

class Ft4222Driver : public Util::System::LibraryWrap
{
public:
    template <class... Args> using Entry = Util::System::Functor<int, Util::System::Seq<Args...>>;

    // Raises Poco::LibraryLoadException naming "LibFT4222", or
    // Poco::NotFoundException with the name of a missing entry point.
    Ft4222Driver();

    // The module's driver, created here on first use; owned by the module.
    static Ft4222Driver* instance();

    Entry<void*, int> FT4222_SetClock;
    Entry<void*, int*> FT4222_GetClock;
    // handle, data lines, clock divider code, clock polarity, clock phase, slave selects
    Entry<void*, int, int, int, int, std::uint8_t> FT4222_SPIMaster_Init;
    Entry<void*, std::uint16_t*> FT4222_GetMaxTransferSize;
    Entry<void*> FT4222_UnInitialize;
    // handle, bytes in, bytes out, count, count transferred, end of transaction
    Entry<void*, std::uint8_t*, const std::uint8_t*, std::uint16_t, std::uint16_t*, int>
        FT4222_SPIMaster_SingleReadWrite;
    Entry<void*, const std::uint8_t*, std::uint16_t, std::uint16_t*, int>
        FT4222_SPIMaster_SingleWrite;
    // handle, the directions of GPIO0 to GPIO3 (1 input, 0 output)
    Entry<void*, const int*> FT4222_GPIO_Init;
    Entry<void*, int, int> FT4222_GPIO_Write;
};

} // namespace Hub
