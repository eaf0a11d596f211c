/* The KX5130's variant record and the decoder of its own sensor ids. */
#include "Hub/kx5130.h"

#include "Hub/byte_order.h"
#include "Hub/driver_status.h"

#include <string.h>

#define NONE KX51XX_NO_SENSOR

const kx51xx_variant kx51xx_kx5130_variant = {
    .number = 0,
    .statusMask = 3,
    /* chip ids 32 to 63; 0 counts as 7 */
    .dataPackets = {1, 0, 0, 0, 2, 0, 4, 0, 1, 5, 2, 2, 2, 1, 1, 1,
                    4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    .sensorMap = {0,    1,    2,    3,    4,    5,  6,  7,    8,    9,    10,   11,   12,
                  13,   14,   15,   16,   17,   18, 19, 20,   21,   22,   23,   24,   25,
                  NONE, NONE, NONE, NONE, NONE, 26, 39, NONE, NONE, NONE, 40,   NONE, 41,
                  28,   42,   43,   44,   45,   46, 47, 48,   58,   59,   NONE, NONE, NONE,
                  NONE, NONE, NONE, NONE, 49,   50, 51, 52,   53,   54,   55,   56},
    .decoder = kx51xx_kx5130_decoder,
    .operations = &kx51xx_kx5130_ops,
};

/* count little-endian words of the payload from byte at to the event from offset. */
static void words(SensorEvent* event, int offset, const uint8_t* payload, int at, int count)
{
    for (int i = 0; i < count; ++i)
        hub_put_u32_le(event->payload + offset + 4 * i, hub_get_u32_le(payload + at + 4 * i));
}

int32_t kx51xx_kx5130_decoder(uint8_t chipId, const uint8_t* payload, uint16_t length,
                              SensorEvent* event)
{
    switch (chipId)
    {
    case 21:
    {
        /* The generic form plus the two bytes this chip sends behind the value. */
        hub_put_f32_le(event->payload, (float)(hub_get_u16_le(payload) / 128.0));
        event->payload[4] = payload[2];
        event->payload[5] = payload[3];
        return 1;
    }
    case 32:
        words(event, 0, payload, 0, 1);
        event->payload[4] = payload[4];
        return 1;
    case 36:
        event->payload[0] = payload[0];
        words(event, 2, payload, 2, 2);
        return 1;
    case 38:
        event->payload[0] = payload[0];
        words(event, 4, payload, 4, 5);
        event->payload[24] = payload[24];
        return 1;
    case 39:
    case 45:
    case 46:
    case 47:
        hub_put_u32_le(event->payload, 1);
        return 1;
    case 40:
    {
        const int32_t value = (payload[0] & 0x80) ? -(int32_t)(payload[0] & 0x7F) : payload[0];
        memcpy(event->payload, &value, sizeof value);
        return 1;
    }
    case 41:
        words(event, 0, payload, 0, 11);
        return 1;
    case 42:
    case 44:
        words(event, 0, payload, 0, 2);
        return 1;
    case 43:
        words(event, 0, payload, 0, 4);
        return 1;
    case 48:
        memcpy(event->payload, payload, 28);
        return 1;
    case 33:
    case 34:
    case 35:
    case 37:
        break;
    default:
        if (chipId < 56 || chipId > 63)
            return 0;
        break;
    }
    /* The raw ids: the payload as it came. */
    memcpy(event->payload, payload, length < SENSOR_PAYLOAD_SIZE ? length : SENSOR_PAYLOAD_SIZE);
    return 1;
}

int32_t kx51xx_init_kx5130(kx51xx_device* device, const host_serif* serif,
                           device_event_cb* callback, uint8_t* buffer, uint32_t bufferSize,
                           int32_t debug)
{
    return kx51xx_init_variant(device, &kx51xx_kx5130_variant, serif, callback, buffer, bufferSize,
                               debug);
}
