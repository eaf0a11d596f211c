/* The KX5170's variant record and the decoder of its own sensor ids. */
#include "Hub/kx51xx_protocol.h"

#include "Hub/byte_order.h"

#include <string.h>

#define NONE KX51XX_NO_SENSOR

/* The sensorMap is indexed by the chip id itself and has 64 entries, the packet table by the chip
   id minus 32. Chip id 36, for example, has the packet count 2 and the sensor type 30. */
const kx51xx_variant kx51xx_kx5170_variant = {
    .number = 1,
    .statusMask = 5,
    /* chip ids 32 to 63 */
    .dataPackets = {7, 1, 1, 1, 2, 1, 7, 7, 1, 7, 7, 7, 7, 7, 7, 7,
                    7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7},
    .sensorMap = {0,    1,    2,    3,    4,    5,    6,    7,    8,    9,    10,   11,   12,
                  13,   14,   15,   16,   17,   18,   19,   20,   21,   22,   23,   24,   25,
                  NONE, NONE, NONE, NONE, NONE, 26,   38,   32,   35,   34,   30,   33,   31,
                  28,   61,   NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE,
                  NONE, NONE, NONE, NONE, 49,   50,   51,   52,   53,   54,   55,   56},
    .decoder = kx51xx_kx5170_decoder,
};

/* Returns 1 when the event is filled in and 0 to leave the frame to the generic decoder. */
int32_t kx51xx_kx5170_decoder(uint8_t chipId, const uint8_t* payload, uint16_t length,
                              SensorEvent* event)
{
    /* Its own ids start at 32; below them the generic decoder takes the frame. */
    if (chipId < 32 || chipId >= 64)
        return 0;
    /* The range check above keeps the index inside the 64 entries. */
    switch (sensor_type_layout(kx51xx_kx5170_variant.sensorMap[chipId]))
    {
    case SENSOR_LAYOUT_XT_IMU:
        memcpy(event->payload, payload, 6);
        return 1;
    case SENSOR_LAYOUT_RAW_VECTOR3:
    case SENSOR_LAYOUT_HIGH_RATE_GYRO:
        for (int i = 0; i < 3; ++i)
        {
            /* Each 16-bit value is widened with its sign: the bytes FE FF become -2 in 32 bits.
               Input offsets are 0, 2 and 4, output offsets 0, 4 and 8. */
            const int32_t value = hub_get_i16_le(payload + 2 * i);
            memcpy(event->payload + 4 * i, &value, sizeof value);
        }
        return 1;
    case SENSOR_LAYOUT_RAW_TEMPERATURE:
        memcpy(event->payload, payload, 4);
        return 1;
    case SENSOR_LAYOUT_EIS:
        /* Six values in sixteenths become floats, so a raw 24 gives 1.5. They fill the event bytes
           0 to 23, which puts the two single bytes after them at 24 and 25. */
        for (int i = 0; i < 6; ++i)
            hub_put_f32_le(event->payload + 4 * i,
                           (float)(hub_get_i16_le(payload + 2 * i) / 16.0));
        event->payload[24] = payload[12];
        event->payload[25] = payload[13];
        return 1;
    /* The frame counts as decoded, but the event payload is left as the caller passed it. */
    case SENSOR_LAYOUT_OIS:
        return 1;
    case SENSOR_LAYOUT_GESTURE:
        /* The received bytes are not read; the event carries just the number 1. */
        hub_put_u32_le(event->payload, 1);
        return 1;
    case SENSOR_LAYOUT_CUSTOM:
        /* Copies what arrived, cut to the size of the event payload. */
        memcpy(event->payload, payload,
               length < SENSOR_PAYLOAD_SIZE ? length : SENSOR_PAYLOAD_SIZE);
        return 1;
    default:
        return 0;
    }
}
