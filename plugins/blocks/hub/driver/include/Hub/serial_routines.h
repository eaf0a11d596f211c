/* Serial port routines of the bridge adapter and the small support routines
 * beside them (sleep, byte packing, hex dump, image file readers), callable
 * from the C chip driver. Failures return -1 (or null), never throw. */
#ifndef HUB_SERIAL_ROUTINES_H
#define HUB_SERIAL_ROUTINES_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C"
{
#endif

    /* An open serial port; null stands for no port. */
    typedef struct serial_port serial_port;

    /* How long one read or write may take: per_byte_ms times the bytes asked
     * for plus constant_ms; a total of 0 means no limit. read_gap_ms bounds the
     * pause between two bytes once the first came (0: none); read_end_on_data
     * ends a read as soon as some bytes are in. A read_gap_ms of
     * SERIAL_READ_NO_WAIT with zero read totals returns at once with what is
     * waiting, possibly nothing. */
#define SERIAL_READ_NO_WAIT 0xFFFFFFFFu
    typedef struct serial_timeouts
    {
        uint32_t read_gap_ms;
        uint32_t read_per_byte_ms;
        uint32_t read_constant_ms;
        int read_end_on_data;
        uint32_t write_per_byte_ms;
        uint32_t write_constant_ms;
    } serial_timeouts;

    /* Parity: 0 none, 1 odd, 2 even, 3 mark, 4 space. Flow 2 turns on RTS/CTS
     * handshake, 1 XON/XOFF, SERIAL_FLOW_OFF both off; any other value keeps
     * the port's handshake settings. Opens the
     * port exclusively, sets 8 data bits and one stop bit, reads of 10 ms per byte
     * plus 1000 ms with a gap of 1000 ms, writes of 10 ms per byte plus 1000 ms,
     * and purges both directions. Null on failure. */
#define SERIAL_FLOW_OFF (-1)
    serial_port* serial_open(const char* path, int baud, unsigned char parity, int flow);
    int serial_close(serial_port* port);
    /* Returns the number of bytes written, or -1. */
    int serial_write(serial_port* port, const uint8_t* bytes, int count);
    /* Returns the number of bytes read under the current time-outs (possibly
     * fewer than count, possibly 0), or -1. */
    int serial_read(serial_port* port, uint8_t* out, int count);
    /* Clears both directions. */
    int serial_purge(serial_port* port);
    /* Drops what came in and nobody read yet. */
    int serial_purge_input(serial_port* port);
    int serial_get_timeouts(const serial_port* port, serial_timeouts* timeouts);
    int serial_set_timeouts(serial_port* port, const serial_timeouts* timeouts);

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
