/*
 * Converts integers to and from byte buffers with explicit shifts, so the result does not depend
 * on the host's byte order, hashes a buffer, and aligns the top set bit of a word for
 * normalisation.
 */
#include "vltn_binary.h"

uint8_t* vltn_int32_to_big8(int32_t value, uint8_t out[4])
{
    uint32_t bits = (uint32_t)value;
    out[0] = (uint8_t)(bits >> 24);
    out[1] = (uint8_t)(bits >> 16);
    out[2] = (uint8_t)(bits >> 8);
    out[3] = (uint8_t)bits;
    return out;
}

uint8_t* vltn_int16_to_big8(int32_t value, uint8_t out[2])
{
    uint32_t bits = (uint32_t)value;
    out[0] = (uint8_t)(bits >> 8);
    out[1] = (uint8_t)bits;
    return out;
}

int32_t vltn_big8_to_int32(const uint8_t in[4])
{
    return (int32_t)(((uint32_t)in[0] << 24) | ((uint32_t)in[1] << 16) | ((uint32_t)in[2] << 8) |
                     (uint32_t)in[3]);
}

static int32_t signExtend16(uint32_t bits)
{
    /* The cast through int16_t makes bit 15 the sign: bytes giving 0xFFFE come out as -2. */
    return (int32_t)(int16_t)(uint16_t)bits;
}

int32_t vltn_big8_to_int16(const uint8_t in[2])
{
    return signExtend16(((uint32_t)in[0] << 8) | in[1]);
}

int32_t vltn_little8_to_int16(const uint8_t in[2])
{
    return signExtend16(((uint32_t)in[1] << 8) | in[0]);
}

uint32_t vltn_checksum(const uint8_t* data, int32_t length)
{
    uint32_t hash = 5381u;
    uint32_t count;
    uint32_t i;
    if (length <= 0)
        return hash;
    /* Frames never exceed 64 KiB; longer lengths wrap to a short count. */
    count = ((uint32_t)(length - 1) & 0xFFFFu) + 1u;
    for (i = 0; i < count; ++i)
        hash = hash * 33u + data[i];
    return hash;
}

/* Moves the top set bit to bit 30 and returns the left shifts made, or -1 for one right shift.
   0x10000000 becomes 0x40000000 and returns 2. Zero is left unchanged and returns 0, so the loop
   below always ends. */
int16_t vltn_get_highest_bit_position(uint32_t* value)
{
    uint32_t bits = *value;
    int16_t shifts = 0;
    if (bits == 0)
        return 0;
    if (bits & 0x80000000u)
    {
        *value = bits >> 1;
        return -1;
    }
    while (!(bits & 0x40000000u))
    {
        bits <<= 1;
        ++shifts;
    }
    *value = bits;
    return shifts;
}
