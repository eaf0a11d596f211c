/* The serial port of the UART host adapters on termios, C-callable and
 * implemented beside the driver's routines (Hub/serial_routines.h).
 * Failures return -1 (or null), never throw. */
#ifndef HUB_SERIAL_PORT_H
#define HUB_SERIAL_PORT_H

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

#ifdef __cplusplus
}
#endif

#endif
