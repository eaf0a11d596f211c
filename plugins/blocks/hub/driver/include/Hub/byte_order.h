/* Little-endian fields and fixed-point (Q format) values as the hub drivers,
 * their codecs and the event converters read and write them (and the few
 * big-endian fields of the chip's registers and the bridge): one set of
 * helpers, defined here inline so the C drivers and the C++ blocks share it. */
#ifndef HUB_BYTE_ORDER_H
#define HUB_BYTE_ORDER_H

#include <stdint.h>
#include <string.h>

#ifdef __cplusplus
extern "C"
{
#endif

#define HUB_Q16_ONE 65536.0
#define HUB_Q30_ONE 1073741824.0

    static inline uint16_t hub_get_u16_le(const uint8_t* bytes)
    {
        return (uint16_t)(bytes[0] | (bytes[1] << 8));
    }

    static inline int16_t hub_get_i16_le(const uint8_t* bytes)
    {
        return (int16_t)hub_get_u16_le(bytes);
    }

    static inline uint32_t hub_get_u32_le(const uint8_t* bytes)
    {
        return (uint32_t)bytes[0] | ((uint32_t)bytes[1] << 8) | ((uint32_t)bytes[2] << 16) |
               ((uint32_t)bytes[3] << 24);
    }

    static inline void hub_put_u16_le(uint8_t* out, uint16_t value)
    {
        out[0] = (uint8_t)value;
        out[1] = (uint8_t)(value >> 8);
    }

    static inline void hub_put_u32_le(uint8_t* out, uint32_t value)
    {
        out[0] = (uint8_t)value;
        out[1] = (uint8_t)(value >> 8);
        out[2] = (uint8_t)(value >> 16);
        out[3] = (uint8_t)(value >> 24);
    }

    static inline uint16_t hub_get_u16_be(const uint8_t* bytes)
    {
        return (uint16_t)(bytes[0] << 8 | bytes[1]);
    }

    static inline uint32_t hub_get_u32_be(const uint8_t* bytes)
    {
        return (uint32_t)bytes[0] << 24 | (uint32_t)bytes[1] << 16 | (uint32_t)bytes[2] << 8 |
               (uint32_t)bytes[3];
    }

    static inline void hub_put_u32_be(uint8_t* out, uint32_t value)
    {
        out[0] = (uint8_t)(value >> 24);
        out[1] = (uint8_t)(value >> 16);
        out[2] = (uint8_t)(value >> 8);
        out[3] = (uint8_t)value;
    }

    /* The float whose bits are the little-endian word at bytes. */
    static inline float hub_get_f32_le(const uint8_t* bytes)
    {
        const uint32_t bits = hub_get_u32_le(bytes);
        float value;
        memcpy(&value, &bits, sizeof(value));
        return value;
    }

    static inline void hub_put_f32_le(uint8_t* out, float value)
    {
        uint32_t bits;
        memcpy(&bits, &value, sizeof(bits));
        hub_put_u32_le(out, bits);
    }

    /* A value in Q(from) as Q(to); multiplication keeps negative values defined. */
    static inline int32_t hub_q_rescale(int32_t value, uint8_t from, uint8_t to)
    {
        return from <= to ? value * (int32_t)(1L << (to - from)) : value >> (from - to);
    }

    /* value x scale as a 32-bit integer: rounded half away from zero, or truncated
     * toward zero; beyond 32 bits it saturates and NaN gives 0, where a plain
     * conversion would be undefined. */
    static inline int32_t hub_fixed_from_real(double value, double scale, int rounded)
    {
        double x = value * scale;
        if (x != x)
            return 0;
        if (rounded)
            x = x >= 0 ? x + 0.5 : x - 0.5;
        if (x >= 2147483647.0)
            return INT32_MAX;
        if (x <= -2147483648.0)
            return INT32_MIN;
        return (int32_t)x;
    }

    /* Fixed-point words as floats: each word divided by scale. */
    static inline void hub_put_reals(uint8_t* out, const int32_t* values, int count, double scale)
    {
        int i;
        for (i = 0; i < count; ++i)
        {
            const float f = (float)(values[i] / scale);
            memcpy(out + 4 * i, &f, sizeof(f));
        }
    }

#ifdef __cplusplus
}
#endif

#endif
