/* Packet codec: the receive state machine. */
#include "Hubline/DynProtocol.h"

#include "Hub/driver_status.h"
#include "dynprotocol_internal.h"

#include <stddef.h>
#include <string.h>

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
