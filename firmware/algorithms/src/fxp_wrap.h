/* Helpers shared by the library's objects: two's-complement wrapping written
 * so that no signed overflow or shift of a negative value is left to the
 * compiler. Private to the library. */
#ifndef FXP_WRAP_H
#define FXP_WRAP_H

#include <stdint.h>

#define FXP_ONE_Q30 ((int32_t)0x40000000)

/* The low 32 bits of v as a signed value. */
static inline int32_t fxp_low32(int64_t v)
{
    return (int32_t)(uint32_t)(uint64_t)v;
}

static inline int32_t fxp_add32(int32_t a, int32_t b)
{
    return (int32_t)((uint32_t)a + (uint32_t)b);
}

static inline int32_t fxp_sub32(int32_t a, int32_t b)
{
    return (int32_t)((uint32_t)a - (uint32_t)b);
}

static inline int32_t fxp_neg32(int32_t a)
{
    return (int32_t)(0u - (uint32_t)a);
}

/* a << shift with the bits above 32 dropped, for either sign. */
static inline int32_t fxp_shl32(int32_t a, unsigned shift)
{
    return (int32_t)((uint32_t)a << shift);
}

static inline int64_t fxp_shl64(int64_t a, unsigned shift)
{
    return (int64_t)((uint64_t)a << shift);
}

/* v >> shift for shift >= 0, v << -shift otherwise (bits above 64 dropped). */
static inline int64_t fxp_shift64(int64_t v, int shift)
{
    if (shift >= 0)
        return v >> (shift > 63 ? 63 : shift);
    return shift < -63 ? 0 : fxp_shl64(v, (unsigned)-shift);
}

/* v >> shift for shift >= 0, v << -shift otherwise (0 from 32 on). */
static inline int32_t fxp_shift32(int32_t v, int shift)
{
    if (shift >= 0)
        return v >> (shift > 31 ? 31 : shift);
    return shift < -31 ? 0 : fxp_shl32(v, (unsigned)-shift);
}

/* |a - b| without overflow. */
static inline int64_t fxp_distance64(int32_t a, int32_t b)
{
    int64_t d = (int64_t)a - b;
    return d < 0 ? -d : d;
}

/* Truncating Q15 and Q30 products, low 32 bits. */
static inline int32_t fxp_mul15(int32_t a, int32_t b)
{
    return fxp_low32(((int64_t)a * b) >> 15);
}

static inline int32_t fxp_mul30(int32_t a, int32_t b)
{
    return fxp_low32(((int64_t)a * b) >> 30);
}

static inline int32_t fxp_abs32(int32_t a)
{
    return a < 0 ? fxp_neg32(a) : a;
}

#endif
