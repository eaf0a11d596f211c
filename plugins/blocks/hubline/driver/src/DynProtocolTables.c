/* Packet codec: the lengths of each packet kind and the Q formats of the
 * sensor types, which the parser, the decoder and the encoder all read. */
#include "Hubline/DynProtocol.h"

#include "dynprotocol_internal.h"

/* encode_command sizes and clears its buffer by these numbers and then writes at fixed offsets, so
   a length and its case there change together. Id 30, for example, is sensor, value and three
   16-bit words: 2 + 6 = 8. */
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
    /* Sensor, value and length bytes plus the full 64-byte data field, 3 + 64 = 67, however few
       data bytes are used. */
    case 35:
        return 67;
    default:
        return DYNPRO_LENGTH_NONE;
    }
}

/* The ids listed here are those that dynpro_response_length gives a payload of one byte, so adding
   an id here also changes its length there. */
int DynProtocol_isValueResponse(uint8_t id)
{
    switch (id)
    {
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
    default:
        return 0;
    }
}

uint16_t dynpro_response_length(uint8_t id)
{
    /* Asked first because the switch below does not list these ids and would answer
       DYNPRO_LENGTH_NONE for them. */
    if (DynProtocol_isValueResponse(id))
        return 1;
    switch (id)
    {
    case 0:
    case 22:
        return 16;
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

/* Takes the length from the shared table and drops one byte: type 1 has 13 there and 12 here. The
   refused types have to be sorted out first, since the table does hold lengths for many of them,
   such as 8 for type 7. */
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
        /* DYNPRO_LENGTH_NONE is passed on as it is; one less would look like a real length. */
        return currentEventLength(sensorType) == DYNPRO_LENGTH_NONE
                   ? DYNPRO_LENGTH_NONE
                   : (uint16_t)(currentEventLength(sensorType) - 1);
    }
}

/* The switch below is the body of this helper in the HUBLINE_HBX4090 build and of
   DynProtocol_eventLength itself otherwise, so a changed length reaches both layouts. */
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

/* The number of fraction bits in a sensor's 16-bit values: with 4, a raw 800 stands for 800 / 16 =
   50. Types without an entry get 0, whole numbers, and no error; encode_command asks before it has
   checked the command id, so any byte must have an answer. */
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
    /* In the HUBLINE_HBX4090 build these types and 64 and 65 fall to the default of 0;
       DynProtocol_eventLength refuses all four there. */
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
