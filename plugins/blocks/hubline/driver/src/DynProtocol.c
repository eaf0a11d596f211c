/* Packet codec: length tables and the receive state machine. */
#include "Hubline/DynProtocol.h"

#include "Hub/driver_status.h"
#include "dynprotocol_internal.h"

#include <stddef.h>
#include <string.h>

uint16_t dynpro_command_length(uint8_t id)
{
    switch (id)
    {
    case 0:
    case 16:
    case 17:
    case 18:
    case 19:
    case 22:
        return 0;
    case 21:
    case 23:
    case 25:
    case 26:
    case 29:
    case 33:
        return 1;
    case 31:
    case 34:
    case 36:
        return 2;
    case 27:
    case 28:
        return 5;
    case 30:
        return 8;
    case 32:
        return 38;
    case 35:
        return 67;
    default:
        return DYNPRO_LENGTH_NONE;
    }
}

uint16_t dynpro_response_length(uint8_t id)
{
    switch (id)
    {
    case 0:
    case 22:
        return 16;
    case 16:
    case 17:
    case 18:
    case 19:
    case 21:
    case 23:
    case 25:
    case 26:
    case 27:
    case 28:
    case 29:
    case 30:
    case 32:
    case 34:
    case 35:
        return 1;
    case 31:
        return 9;
    case 33:
        return DYNPRO_DATA_RESPONSE_LENGTH;
    case 36:
        return 68;
    default:
        return DYNPRO_LENGTH_NONE;
    }
}

#ifdef HUBLINE_HBX4090
/* The older event layout carries status and type in one byte, so each event
 * is one byte shorter, and knows fewer types. */
static uint16_t currentEventLength(uint8_t sensorType);

uint16_t DynProtocol_eventLength(uint8_t sensorType)
{
    switch (sensorType)
    {
    case 7:
    case 12:
    case 13:
    case 21:
    case 27:
    case 59:
    case 60:
        return DYNPRO_LENGTH_NONE;
    default:
        if ((sensorType >= 36 && sensorType <= 46) || sensorType >= 62)
            return DYNPRO_LENGTH_NONE;
        return currentEventLength(sensorType) == DYNPRO_LENGTH_NONE
                   ? DYNPRO_LENGTH_NONE
                   : (uint16_t)(currentEventLength(sensorType) - 1);
    }
}

static uint16_t currentEventLength(uint8_t sensorType)
#else
uint16_t DynProtocol_eventLength(uint8_t sensorType)
#endif
{
    switch (sensorType)
    {
    case 1:
    case 2:
    case 3:
    case 4:
    case 9:
    case 10:
        return 13;
    case 5:
    case 6:
    case 17:
    case 18:
    case 21:
    case 22:
    case 23:
    case 24:
    case 25:
    case 28:
    case 35:
    case 42:
    case 47:
    case 48:
    case 58:
        return 10;
    case 7:
    case 8:
    case 13:
    case 60:
    case 61:
        return 8;
    case 11:
    case 20:
        return 17;
    case 14:
    case 16:
        return 19;
    case 15:
    case 29:
    case 64:
    case 65:
        return 15;
    case 19:
    case 44:
    case 46:
        return 14;
    case 26:
    case 39:
    case 57:
        return 11;
    case 30:
        return 20;
    case 31:
    case 32:
    case 33:
    case 34:
    case 66:
        return 12;
    case 36:
    case 45:
        return 22;
    case 40:
        return 16;
    case 41:
        return 31;
    case 43:
        return 50;
    case 49:
    case 50:
    case 51:
    case 52:
    case 53:
    case 54:
    case 55:
    case 56:
        return 71;
    case 59:
        return 34;
    default:
        return DYNPRO_LENGTH_NONE;
    }
}

uint8_t DynProtocol_sensorQ(const DynProtocol* codec, uint8_t sensorType)
{
    switch (sensorType)
    {
    case 1:
    case 9:
    case 10:
        return codec->accQ;
    case 4:
    case 16:
        return codec->gyrQ;
    case 2:
    case 14:
        return 4;
    case 3:
        return 6;
#ifndef HUBLINE_HBX4090
    case 7:
    case 13:
        return 8;
    case 64:
    case 65:
#endif
    case 11:
    case 15:
    case 20:
    case 29:
        return 14;
    default:
        return 0;
    }
}

void DynProtocol_init(DynProtocol* codec, DynProtocol_cb callback, void* user)
{
    memset(codec, 0, sizeof(*codec));
    codec->callback = callback;
    codec->user = user;
    codec->frameSize = DYNPRO_LENGTH_NONE;
    codec->accQ = 11;
    codec->gyrQ = 4;
}

void DynProtocol_setFrameSize(DynProtocol* codec, uint16_t size)
{
    codec->frameSize = size;
}

void DynProtocol_reset(DynProtocol* codec)
{
    codec->state = 0;
}

static uint16_t expectedLength(const DynProtocol* codec)
{
    if (codec->count == 0)
    {
        uint16_t length = DYNPRO_LENGTH_NONE;
        if (codec->type == 0)
            length = dynpro_command_length(codec->id);
        else if (codec->type == 1)
            length = dynpro_response_length(codec->id);
        else if (codec->type == 2 && codec->id == DYNPRO_EVENT_ID)
            length = DYNPRO_EVENT_HEADER_LENGTH;
        if (length == DYNPRO_LENGTH_NONE)
            driver_print_message(2, "DynProtocol: returned payload is -1");
        return length;
    }
    if (codec->type != 2)
        return codec->expected;
    if (DYNPRO_EVENT_TYPE(codec->payload) == 0)
        return codec->count;
    return DynProtocol_eventLength(DYNPRO_EVENT_TYPE(codec->payload));
}

static int checkFrameSize(const DynProtocol* codec)
{
    if (codec->expected == DYNPRO_LENGTH_NONE)
    {
        driver_print_message(1, "DynProtocol: Unknown frame");
        return DRIVER_ERROR_SIZE;
    }
    if (codec->frameSize != DYNPRO_LENGTH_NONE && codec->frameSize < codec->expected + 2)
    {
        driver_print_message(1, "DynProtocol: Frame size error. size=%dB (expected %dB)",
                             codec->frameSize, codec->expected + 2);
        return DRIVER_ERROR_SIZE;
    }
    return 0;
}

static int deliver(DynProtocol* codec)
{
    int32_t packetClass;
    int rc = 0;
    codec->state = 0;
    memset(&codec->packet, 0, sizeof(codec->packet));
    switch (codec->type)
    {
    case 0:
        packetClass = DYNPRO_CLASS_COMMAND;
        break;
    case 1:
        packetClass = DYNPRO_CLASS_RESPONSE;
        rc = dynpro_decode_response(codec, codec->id, codec->payload, codec->count, &codec->packet);
        break;
    case 2:
        packetClass = DYNPRO_CLASS_EVENT;
        rc = codec->id == DYNPRO_EVENT_ID
                 ? dynpro_decode_event(codec, codec->payload, codec->count, &codec->packet.event)
                 : -1;
        break;
    default:
        driver_print_message(2, "DynProtocol: Unexpected packet type");
        return -1;
    }
    if (rc < 0)
    {
        driver_print_message(1, "DynProtocol: Unexpected packet received.");
        return rc;
    }
    if (codec->callback != NULL)
        codec->callback(packetClass, codec->id, &codec->packet, codec->user);
    return 1;
}

int DynProtocol_processPktByte(DynProtocol* codec, uint8_t byte)
{
    int rc;
    switch (codec->state)
    {
    case 0:
        codec->type = (uint8_t)(byte >> 6);
        codec->group = (uint8_t)(byte & 0x3F);
        if (codec->group != DYNPRO_GROUP_ID)
        {
            driver_print_message(1, "DynProtocol: Invalid group ID");
            codec->state = 0;
            return -1;
        }
        codec->state = 1;
        return 0;
    case 1:
        codec->id = byte;
        codec->state = 2;
        codec->count = 0;
        codec->expected = expectedLength(codec);
        rc = checkFrameSize(codec);
        if (rc < 0)
        {
            codec->state = 0;
            return rc;
        }
        return codec->expected == 0 ? deliver(codec) : 0;
    default:
        if (codec->count >= DYNPRO_PAYLOAD_CAPACITY)
        {
            codec->state = 0;
            return DRIVER_ERROR_SIZE;
        }
        codec->payload[codec->count++] = byte;
        if (codec->count == codec->expected)
        {
            /* A sensor event grows once its type byte is known. */
            codec->expected = expectedLength(codec);
            rc = checkFrameSize(codec);
            if (rc < 0)
            {
                codec->state = 0;
                return rc;
            }
        }
        return codec->count == codec->expected ? deliver(codec) : 0;
    }
}
