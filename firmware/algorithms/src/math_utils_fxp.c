#include "math_utils_fxp.h"

#include "fxp_wrap.h"

int32_t vlt_q16_mult(int32_t a, int32_t b)
{
    return fxp_low32(((int64_t)a * b) >> 16);
}

int32_t vltn_math_mult_q15_v2_fxp(int32_t a, int32_t b)
{
    return fxp_low32(((int64_t)a * b + 0x4000) >> 15);
}
