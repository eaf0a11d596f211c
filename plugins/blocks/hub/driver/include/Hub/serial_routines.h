/* The routines the C drivers call and the host adapters' library implements
 * (sleep, byte packing, hex dump, image file readers). The serial port of
 * the bridge adapter is Hub/serial_port.h. Failures return -1 (or null),
 * never throw. */
#ifndef HUB_SERIAL_ROUTINES_H
#define HUB_SERIAL_ROUTINES_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C"
{
#endif

    /* Waits through the process-wide sleeper of the device code. */
    void os_sleep_ms(uint32_t milliseconds);

    void write_u32_le(uint32_t value, uint8_t* out);
    void write_u32_be(uint32_t value, uint8_t* out);
    uint32_t bytes_to_u32(const uint8_t* bytes);
    uint16_t bytes_to_u16_be(const uint8_t* bytes);

    /* "0x%02x " per byte, a line break after every per_line bytes and one at the
     * end, never beyond capacity (terminated when capacity > 0); returns out. */
    char* hex_dump(const uint8_t* bytes, size_t count, size_t per_line, char* out, size_t capacity);

    /* The whole file in a buffer of malloc(); free() it. Null when the file
     * cannot be read whole. */
    uint8_t* read_file_bytes(const char* path, size_t* size);
    /* A text image: lines of comma-separated hexadecimal numbers beginning with
     * "0x"; other lines are skipped. Null on failure, with the reason on the
     * standard error stream. */
    uint8_t* read_hex_image_file(const char* path, size_t* size);

#ifdef __cplusplus
}
#endif

#endif
