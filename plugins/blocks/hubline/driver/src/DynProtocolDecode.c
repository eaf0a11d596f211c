/* Packet codec: decoding of sensor events and responses. */
#include "Hub/byte_order.h"
#include "Hub/driver_status.h"
#include "Hub/sensor_types.h"
#include "dynprotocol_internal.h"

#include <string.h>

static void words(const uint8_t* bytes, int count, uint8_t q, uint8_t target, int32_t* out)
{
    int i;
    for (i = 0; i < count; ++i)
        out[i] = hub_q_rescale(hub_get_i16_le(bytes + 2 * i), q, target);
}

/* Bytes of the event payload a type's layout reads; 0 for a rejected type. */
static uint16_t layoutSize(uint8_t type, const uint8_t* bytes, uint16_t count)
{
    switch (sensor_type_layout(type))
    {
    case SENSOR_LAYOUT_ACCELERATION:
    case SENSOR_LAYOUT_VECTOR3_BIAS:
    case SENSOR_LAYOUT_ORIENTATION:
        return 13;
    case SENSOR_LAYOUT_UNCALIBRATED:
        return 19;
    case SENSOR_LAYOUT_EIS:
        return 20;
    case SENSOR_LAYOUT_TEMPERATURE:
    case SENSOR_LAYOUT_PROXIMITY:
        return 8;
    case SENSOR_LAYOUT_GAME_ROTATION:
        return 15;
    case SENSOR_LAYOUT_ROTATION:
        return 17;
    case SENSOR_LAYOUT_OIS:
    case SENSOR_LAYOUT_RAW_VECTOR3:
    case SENSOR_LAYOUT_OIS_1:
        return 12;
    case SENSOR_LAYOUT_STEP_COUNTER:
        return 14;
    case SENSOR_LAYOUT_ACTIVITY:
    case SENSOR_LAYOUT_WOM:
        return 11;
    case SENSOR_LAYOUT_WORD:
    case SENSOR_LAYOUT_RAW_TEMPERATURE:
    case SENSOR_LAYOUT_TRIGGER:
    case SENSOR_LAYOUT_GESTURE:
    case SENSOR_LAYOUT_MOTION_GESTURE:
    case SENSOR_LAYOUT_SEDENTARY_REMIND:
        return 10;
    case SENSOR_LAYOUT_CUSTOM:
        return count > 6 ? (uint16_t)(7 + bytes[6]) : 7;
    default:
        return DynProtocol_eventLength(type) == DYNPRO_LENGTH_NONE ? 0 : 6;
    }
}

#ifdef HUBLINE_HBX4090
static int decodeEvent(const DynProtocol* codec, const uint8_t* bytes, uint16_t count,
                       DynProEvent* event);

/* The older layout read as the current one: status and type in bytes of their own. */
int dynpro_decode_event(const DynProtocol* codec, const uint8_t* bytes, uint16_t count,
                        DynProEvent* event)
{
    uint8_t current[DYNPRO_PAYLOAD_CAPACITY + 1];
    if (count < 1 || count > DYNPRO_PAYLOAD_CAPACITY)
    {
        memset(event, 0, sizeof(*event));
        return -1;
    }
    current[0] = (uint8_t)(bytes[0] >> 6);
    current[1] = (uint8_t)(bytes[0] & 0x3F);
    memcpy(current + 2, bytes + 1, (size_t)(count - 1));
    return decodeEvent(codec, current, (uint16_t)(count + 1), event);
}

static int decodeEvent(const DynProtocol* codec, const uint8_t* bytes, uint16_t count,
                       DynProEvent* event)
#else
int dynpro_decode_event(const DynProtocol* codec, const uint8_t* bytes, uint16_t count,
                        DynProEvent* event)
#endif
{
    uint8_t type;
    uint16_t needed;
    memset(event, 0, sizeof(*event));
    if (count < 6)
        return -1;
    type = bytes[1];
    needed = layoutSize(type, bytes, count);
    if (needed == 0 || count < needed)
        return -1;
    event->status = bytes[0] & 3;
    event->sensorType = type;
    event->timestamp = hub_get_u32_le(bytes + 2);
    switch (sensor_type_layout(type))
    {
    case SENSOR_LAYOUT_ACCELERATION:
    case SENSOR_LAYOUT_VECTOR3_BIAS:
    case SENSOR_LAYOUT_ORIENTATION:
        words(bytes + 6, 3, DynProtocol_sensorQ(codec, type), 16, event->data);
        event->accuracy = bytes[12];
        break;
    case SENSOR_LAYOUT_UNCALIBRATED:
        words(bytes + 6, 6, DynProtocol_sensorQ(codec, type), 16, event->data);
        event->accuracy = bytes[18];
        break;
    case SENSOR_LAYOUT_EIS:
        words(bytes + 6, 6, codec->gyrQ, 16, event->data);
        event->accuracy = hub_get_u16_le(bytes + 18);
        break;
    case SENSOR_LAYOUT_TEMPERATURE:
        words(bytes + 6, 1, 8, 16, event->data);
        break;
    case SENSOR_LAYOUT_GAME_ROTATION:
        words(bytes + 6, 4, 14, 30, event->data);
        event->accuracy = bytes[14];
        break;
    case SENSOR_LAYOUT_ROTATION:
        words(bytes + 6, 4, 14, 30, event->data);
        event->data[4] = hub_q_rescale(hub_get_i16_le(bytes + 14), 7, 16);
        event->accuracy = bytes[16];
        break;
    case SENSOR_LAYOUT_OIS:
    case SENSOR_LAYOUT_RAW_VECTOR3:
    case SENSOR_LAYOUT_OIS_1:
        words(bytes + 6, 3, 0, 0, event->data);
        break;
    case SENSOR_LAYOUT_WORD:
    case SENSOR_LAYOUT_RAW_TEMPERATURE:
        event->data[0] = (int32_t)hub_get_u32_le(bytes + 6);
        break;
    case SENSOR_LAYOUT_PROXIMITY:
        event->data[0] = hub_get_i16_le(bytes + 6);
        break;
    case SENSOR_LAYOUT_STEP_COUNTER:
        event->data[0] = (int32_t)hub_get_u32_le(bytes + 6);
        event->timestamp = hub_get_u32_le(bytes + 10);
        break;
    case SENSOR_LAYOUT_TRIGGER:
        event->timestamp = hub_get_u32_le(bytes + 6);
        event->data[0] = 1;
        break;
    case SENSOR_LAYOUT_ACTIVITY:
        event->data[0] = (int8_t)bytes[6];
        event->timestamp = hub_get_u32_le(bytes + 7);
        break;
    case SENSOR_LAYOUT_WOM:
        event->data[0] = bytes[6];
        event->timestamp = hub_get_u32_le(bytes + 7);
        break;
    case SENSOR_LAYOUT_GESTURE:
    case SENSOR_LAYOUT_MOTION_GESTURE:
    case SENSOR_LAYOUT_SEDENTARY_REMIND:
        event->timestamp = hub_get_u32_le(bytes + 6);
        break;
    case SENSOR_LAYOUT_HIGH_RATE_GYRO:
        event->timestamp = 0;
        break;
    case SENSOR_LAYOUT_CUSTOM:
        if (bytes[6] > DYNPRO_CONFIG_DATA_SIZE)
            return -1;
        event->rawLength = bytes[6];
        memcpy(event->raw, bytes + 7, bytes[6]);
        break;
    default:
        break;
    }
    return 0;
}

int dynpro_decode_response(const DynProtocol* codec, uint8_t id, const uint8_t* bytes,
                           uint16_t count, DynProPacket* packet)
{
    if (count < 1)
        return -1;
    packet->value = (int8_t)bytes[0];
    switch (id)
    {
    case 0:
    case 22:
        if (count < 16)
            return -1;
        memcpy(packet->text, bytes, 16);
        return 0;
    case 33:
        return packet->value == 0
                   ? dynpro_decode_event(codec, bytes + 1, (uint16_t)(count - 1), &packet->event)
                   : 0;
    case 31:
    {
        int32_t values[3];
        if (count < 9)
            return -1;
        packet->sensor = bytes[1];
        packet->configType = bytes[2];
        packet->configLength = sizeof(values);
        words(bytes + 3, 3, DynProtocol_sensorQ(codec, bytes[1]), 16, values);
        memcpy(packet->configData, values, sizeof(values));
        return 0;
    }
    case 36:
        if (count < 3)
            return -1;
        packet->configType = bytes[1];
        packet->configLength = bytes[2];
        /* A reader copies configLength bytes of the store: never more than it holds. */
        if (packet->configLength > DYNPRO_CONFIG_DATA_SIZE)
            return -1;
        if (packet->configType == DYNPRO_CONFIG_BIAS)
        {
            int32_t values[3];
            if (count < 10)
                return -1;
            words(bytes + 4, 3, DynProtocol_sensorQ(codec, bytes[3]), 16, values);
            memcpy(packet->configData, values, sizeof(values));
            return 0;
        }
        if (count < 3 + packet->configLength)
            return -1;
        memcpy(packet->configData, bytes + 3, packet->configLength);
        return 0;
    default:
        return 0;
    }
}
