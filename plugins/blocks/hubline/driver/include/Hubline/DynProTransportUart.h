/* UART framing of the Hubline link: 0x55 0xAA, a 16-bit little-endian length,
 * then one packet. Cuts received bytes into frames and writes frames out byte
 * by byte through the event callback, so the owner decides how to buffer. */
#ifndef HUBLINE_DYNPRO_TRANSPORT_UART_H
#define HUBLINE_DYNPRO_TRANSPORT_UART_H

#include <stdint.h>

#ifdef __cplusplus
extern "C"
{
#endif

#define DYNPRO_SYNC0 0x55
#define DYNPRO_SYNC1 0xAA

/* Transport events. */
#define DYNPRO_EVENT_ERROR 0        /* value -1 */
#define DYNPRO_EVENT_PKT_SIZE 1     /* value: frame length */
#define DYNPRO_EVENT_RX_BYTE 2      /* value: the byte */
#define DYNPRO_EVENT_END_OF_FRAME 3 /* value: the byte count */
#define DYNPRO_EVENT_TX_START 4     /* value: frame size, length + 4 */
#define DYNPRO_EVENT_TX_BYTE 5      /* value: the byte */
#define DYNPRO_EVENT_TX_END 6

    typedef void (*DynProTransportUart_cb)(int32_t event, int32_t value, void* user);

    typedef struct DynProTransportUart
    {
        DynProTransportUart_cb callback;
        void* user;
        uint8_t state; /* 0 sync0, 1 sync1, 2 length low, 3 length high, 4 payload */
        uint16_t length;
        uint16_t count;
    } DynProTransportUart;

    void DynProTransportUart_init(DynProTransportUart* transport, DynProTransportUart_cb callback,
                                  void* user);
    void DynProTransportUart_reset(DynProTransportUart* transport);
    /* -1 on a sync error, 0 while the header is incomplete, 1 for the second
     * length byte and every payload byte. */
    int DynProTransportUart_processByte(DynProTransportUart* transport, uint8_t byte);
    int DynProTransportUart_sendPacket(DynProTransportUart* transport, const uint8_t* data,
                                       uint16_t length);

#ifdef __cplusplus
}
#endif

#endif
