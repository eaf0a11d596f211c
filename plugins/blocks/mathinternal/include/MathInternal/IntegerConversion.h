// Double to integer conversions of the maths blocks. A cast of NaN or of a
// value out of the target's range is undefined in C++, so the range is tested
// in double first and such values get a fixed answer.
#pragma once

#include <cmath>
#include <cstdint>

// Truncation toward zero to 32 bits; NaN and out of range give -2147483648.
inline std::int32_t cvx_truncate_int32(double x)
{
    if (!(x > -2147483649.0 && x < 2147483648.0))
        return INT32_MIN;
    return static_cast<std::int32_t>(x);
}

// Truncation toward zero to 64 bits, of which the low 32 are kept as an
// unsigned number; NaN and magnitudes from 2^63 up give 0.
inline std::uint32_t cvx_truncate_low_uint32(double x)
{
    if (!(std::fabs(x) < 9223372036854775808.0))
        return 0;
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(x)));
}
