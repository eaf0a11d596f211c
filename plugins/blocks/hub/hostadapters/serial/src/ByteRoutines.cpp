// Sleep and the hex dump of the serial routines' header; the byte packing
// is plain C in the driver (byte_order.c).
#include "Hub/serial_routines.h"

#include "Poco/DeviceIO/Timing.h"

#include <cstdio>

extern "C" void os_sleep_ms(uint32_t milliseconds)
{
    try
    {
        Poco::DeviceIO::Sleeper::sleep(static_cast<long>(milliseconds));
    }
    catch (...)
    {
        // An interrupted sleep only ends the wait early: every caller polls again.
    }
}

extern "C" char* hex_dump(const uint8_t* bytes, size_t count, size_t per_line, char* out,
                          size_t capacity)
{
    if (out == nullptr || capacity == 0)
        return out;
    size_t used = 0;
    bool full = false;
    // Appends while the text and its terminator fit; the rest is cut.
    auto append = [&](const char* text, size_t length)
    {
        if (full || used + length + 1 > capacity)
        {
            full = true;
            return;
        }
        for (size_t i = 0; i < length; ++i)
            out[used++] = text[i];
    };
    for (size_t i = 0; i < count && !full; ++i)
    {
        char piece[8];
        std::snprintf(piece, sizeof piece, "0x%02x ", bytes[i]);
        append(piece, 5);
        if (per_line > 0 && (i + 1) % per_line == 0)
            append("\n", 1);
    }
    append("\n", 1);
    out[used] = '\0';
    return out;
}
