/* Packet codec: encoding of host commands. */
#include "Hub/byte_order.h"
#include "Hub/driver_status.h"
#include "dynprotocol_internal.h"

#include <string.h>

/* A Q16 value as the low 16 bits of its arithmetic shift to Q(q). */
static void putWords(uint8_t* out, const int32_t* values, int count, uint8_t q)
{
    int i;
    for (i = 0; i < count; ++i)
    {
        /* With q 8, 1.5 arrives as 98304 and leaves as 384, bytes 80 01; a result wider than 16
           bits loses its upper bits. */
        hub_put_u16_le(out + 2 * i, (uint16_t)hub_q_rescale(values[i], 16, q));
    }
}

/* The checks come before the first write, so on -1 both out and *length keep what they held. The
   offsets used in the switch have to stay within the payload size that dynpro_command_length gives
   for the id. */
int encode_command(const DynProtocol* codec, uint8_t id, const DynProCommandArgs* args,
                   uint8_t* out, uint16_t capacity, uint16_t* length)
{
    uint16_t payload = dynpro_command_length(id);
    uint16_t needed;
    uint8_t sensor = (uint8_t)args->sensor;
    uint8_t q = DynProtocol_sensorQ(codec, sensor);
    int i;
    if (capacity < 2)
    {
        driver_print_message(1, "DynProtocol: output buffer size too small");
        return -1;
    }
    /* Raw configuration data carry at most 64 bytes. */
    if (payload == DYNPRO_LENGTH_NONE ||
        (id == DYNPRO_CMD_SET_CONFIG && args->value != DYNPRO_CONFIG_BIAS &&
         (args->length < 0 || args->length > DYNPRO_CONFIG_DATA_SIZE)))
    {
        driver_print_message(1, "DynProtocol: Unexpected argument for encode_command()");
        return -1;
    }
    needed = (uint16_t)(payload + 2);
    if (capacity < needed)
    {
        driver_print_message(1, "DynProtocol: output buffer size too small");
        return -1;
    }
    /* Bytes that a case leaves alone go out as zero: with the bias value, id 35 fills 3 + 6 of its
       67 payload bytes and the other 58 stay 0. */
    memset(out, 0, needed);
    out[0] = DYNPRO_GROUP_ID;
    out[1] = id;
    switch (id)
    {
    case 21:
    case 23:
    case 25:
    case 26:
    case 29:
    case 33:
        out[2] = sensor;
        break;
    case 27:
    case 28:
        out[2] = sensor;
        hub_put_u32_le(out + 3, (uint32_t)args->value);
        break;
    case 31:
    case 34:
    case 36:
        out[2] = sensor;
        out[3] = (uint8_t)args->value;
        break;
    case 30:
        out[2] = sensor;
        out[3] = (uint8_t)args->value;
        putWords(out + 4, args->data.fixed, 3, q);
        break;
    case 32:
        out[2] = sensor;
        out[3] = (uint8_t)args->value;
        /* Nine words of 4 bytes after sensor and value: 2 + 36 is the 38 of the length table. */
        for (i = 0; i < 9; ++i)
            hub_put_u32_le(out + 4 + 4 * i, args->data.words[i]);
        break;
    case 35:
        out[2] = sensor;
        out[3] = (uint8_t)args->value;
        out[4] = (uint8_t)args->length;
        if (args->value == DYNPRO_CONFIG_BIAS)
            putWords(out + 5, args->data.fixed, 3, q);
        else
            memcpy(out + 5, args->data.bytes, (size_t)args->length);
        break;
    /* Only the ids without a payload (0, 16 to 19, 22) get here; unknown ids have already returned
       -1. */
    default:
        break;
    }
    *length = needed;
    return 0;
}
