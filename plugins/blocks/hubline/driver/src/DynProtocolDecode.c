/* Packet codec: decoding of sensor events and responses. */
#include "Hub/byte_order.h"
#include "Hub/driver_status.h"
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
    switch (type)
    {
    case 1:
    case 2:
    case 3:
    case 4:
    case 9:
    case 10:
        return 13;
    case 14:
    case 16:
        return 19;
    case 30:
        return 20;
    case 7:
    case 8:
        return 8;
    case 15:
        return 15;
    case 11:
    case 20:
        return 17;
    case 31:
    case 32:
    case 33:
    case 34:
    case 66:
        return 12;
    case 19:
        return 14;
    case 26:
    case 57:
        return 11;
    case 5:
    case 6:
    case 35:
    case 17:
    case 18:
    case 22:
    case 25:
    case 23:
    case 24:
    case 28:
    case 47:
    case 48:
    case 58:
        return 10;
    case 49:
    case 50:
    case 51:
    case 52:
    case 53:
    case 54:
    case 55:
    case 56:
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
    switch (type)
    {
    case 1:
    case 2:
    case 3:
    case 4:
    case 9:
    case 10:
        words(bytes + 6, 3, DynProtocol_sensorQ(codec, type), 16, event->data);
        event->accuracy = bytes[12];
        break;
    case 14:
    case 16:
        words(bytes + 6, 6, DynProtocol_sensorQ(codec, type), 16, event->data);
        event->accuracy = bytes[18];
        break;
    case 30:
        words(bytes + 6, 6, codec->gyrQ, 16, event->data);
        event->accuracy = hub_get_u16_le(bytes + 18);
        break;
    case 7:
        words(bytes + 6, 1, 8, 16, event->data);
        break;
    case 15:
        words(bytes + 6, 4, 14, 30, event->data);
        event->accuracy = bytes[14];
        break;
    case 11:
    case 20:
        words(bytes + 6, 4, 14, 30, event->data);
        event->data[4] = hub_q_rescale(hub_get_i16_le(bytes + 14), 7, 16);
        event->accuracy = bytes[16];
        break;
    case 31:
    case 32:
    case 33:
    case 34:
    case 66:
        words(bytes + 6, 3, 0, 0, event->data);
        break;
    case 5:
    case 6:
    case 35:
        event->data[0] = (int32_t)hub_get_u32_le(bytes + 6);
        break;
    case 8:
        event->data[0] = hub_get_i16_le(bytes + 6);
        break;
    case 19:
        event->data[0] = (int32_t)hub_get_u32_le(bytes + 6);
        event->timestamp = hub_get_u32_le(bytes + 10);
        break;
    case 17:
    case 18:
    case 22:
    case 25:
        event->timestamp = hub_get_u32_le(bytes + 6);
        event->data[0] = 1;
        break;
    case 26:
        event->data[0] = (int8_t)bytes[6];
        event->timestamp = hub_get_u32_le(bytes + 7);
        break;
    case 57:
        event->data[0] = bytes[6];
        event->timestamp = hub_get_u32_le(bytes + 7);
        break;
    case 23:
    case 24:
    case 28:
    case 47:
    case 48:
    case 58:
        event->timestamp = hub_get_u32_le(bytes + 6);
        break;
    case 61:
        event->timestamp = 0;
        break;
    case 49:
    case 50:
    case 51:
    case 52:
    case 53:
    case 54:
    case 55:
    case 56:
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
