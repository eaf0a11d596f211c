/* UART framing: receive state machine and frame output. */
#include "Hubline/DynProTransportUart.h"

#include "Hub/driver_status.h"

#include <stddef.h>

static void raise(const DynProTransportUart* transport, int32_t event, int32_t value)
{
    if (transport->callback != NULL)
        transport->callback(event, value, transport->user);
}

void DynProTransportUart_init(DynProTransportUart* transport, DynProTransportUart_cb callback,
                              void* user)
{
    transport->callback = callback;
    transport->user = user;
    transport->state = 0;
    transport->length = 0;
    transport->count = 0;
}

void DynProTransportUart_reset(DynProTransportUart* transport)
{
    transport->state = 0;
}

int DynProTransportUart_processByte(DynProTransportUart* transport, uint8_t byte)
{
    switch (transport->state)
    {
    case 0:
        if (byte == DYNPRO_SYNC0)
        {
            transport->state = 1;
            return 0;
        }
        driver_print_message(4, "DynProTransportUart: unexpected SYNC0 byte %x recevied", byte);
        raise(transport, DYNPRO_EVENT_ERROR, -1);
        return -1;
    case 1:
        if (byte == DYNPRO_SYNC1)
        {
            transport->state = 2;
            return 0;
        }
        driver_print_message(4, "DynProTransportUart: unexpected SYNC1 byte %x recevied", byte);
        transport->state = 0;
        raise(transport, DYNPRO_EVENT_ERROR, -1);
        return -1;
    case 2:
        transport->length = byte;
        transport->state = 3;
        return 0;
    case 3:
        transport->length = (uint16_t)(transport->length | (uint16_t)(byte << 8));
        transport->count = 0;
        transport->state = 4;
        raise(transport, DYNPRO_EVENT_PKT_SIZE, transport->length);
        if (transport->length == 0)
        {
            /* An empty frame ends here; otherwise the next bytes would be
             * taken as its payload until the 16-bit count wrapped. */
            transport->state = 0;
            raise(transport, DYNPRO_EVENT_END_OF_FRAME, 0);
        }
        return 1;
    default:
        ++transport->count;
        raise(transport, DYNPRO_EVENT_RX_BYTE, byte);
        if (transport->count == transport->length)
        {
            transport->state = 0;
            raise(transport, DYNPRO_EVENT_END_OF_FRAME, transport->count);
        }
        return 1;
    }
}

int DynProTransportUart_sendPacket(DynProTransportUart* transport, const uint8_t* data,
                                   uint16_t length)
{
    uint16_t i;
    raise(transport, DYNPRO_EVENT_TX_START, (int32_t)length + 4);
    raise(transport, DYNPRO_EVENT_TX_BYTE, DYNPRO_SYNC0);
    raise(transport, DYNPRO_EVENT_TX_BYTE, DYNPRO_SYNC1);
    raise(transport, DYNPRO_EVENT_TX_BYTE, length & 0xFF);
    raise(transport, DYNPRO_EVENT_TX_BYTE, length >> 8);
    for (i = 0; i < length; ++i)
        raise(transport, DYNPRO_EVENT_TX_BYTE, data[i]);
    raise(transport, DYNPRO_EVENT_TX_END, 0);
    return 0;
}
