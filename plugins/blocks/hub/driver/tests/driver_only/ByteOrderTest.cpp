// The one set of field readers and writers every hub driver and converter
// uses: fixed bytes against known values, so a byte-order or sign slip in
// any of them shows here and not only in one family's decoder.
#include "Hub/byte_order.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace
{

const std::uint8_t kBytes[] = {0x01, 0x80, 0xFE, 0x7F};

TEST(ByteOrderTest, FieldsReadInTheirByteOrder)
{
    EXPECT_EQ(hub_get_u16_le(kBytes), 0x8001u);
    EXPECT_EQ(hub_get_i16_le(kBytes), -32767);
    EXPECT_EQ(hub_get_u32_le(kBytes), 0x7FFE8001u);
    EXPECT_EQ(hub_get_u16_be(kBytes), 0x0180u);
    EXPECT_EQ(hub_get_u32_be(kBytes), 0x0180FE7Fu);
    const std::uint8_t one[] = {0x00, 0x00, 0x80, 0x3F};
    EXPECT_EQ(hub_get_f32_le(one), 1.0f);
}

TEST(ByteOrderTest, WrittenFieldsReadBack)
{
    std::uint8_t out[4] = {};
    hub_put_u16_le(out, 0x8001);
    EXPECT_EQ(hub_get_u16_le(out), 0x8001u);
    EXPECT_EQ(out[0], 0x01);
    hub_put_u32_le(out, 0x7FFE8001u);
    EXPECT_EQ(std::vector<std::uint8_t>(out, out + 4),
              std::vector<std::uint8_t>(kBytes, kBytes + 4));
    hub_put_u32_be(out, 0x0180FE7Fu);
    EXPECT_EQ(std::vector<std::uint8_t>(out, out + 4),
              std::vector<std::uint8_t>(kBytes, kBytes + 4));
    hub_put_f32_le(out, -2.5f);
    EXPECT_EQ(hub_get_f32_le(out), -2.5f);
}

TEST(ByteOrderTest, FixedPointValues)
{
    const struct
    {
        double value;
        double scale;
        int rounded;
        std::int32_t expected;
    } cases[] = {
        {1.0, HUB_Q16_ONE, 1, 65536},
        {-0.5, HUB_Q30_ONE, 1, -536870912},
        {2.5 / 65536, HUB_Q16_ONE, 1, 3}, // half away from zero
        {-2.5 / 65536, HUB_Q16_ONE, 1, -3},
        {2.5 / 65536, HUB_Q16_ONE, 0, 2}, // truncated toward zero
        {-2.5 / 65536, HUB_Q16_ONE, 0, -2},
        {1e6, HUB_Q16_ONE, 1, INT32_MAX}, // beyond 32 bits: saturated
        {-1e6, HUB_Q16_ONE, 1, INT32_MIN},
        {std::numeric_limits<double>::quiet_NaN(), HUB_Q16_ONE, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hub_fixed_from_real(c.value, c.scale, c.rounded), c.expected) << c.value;

    EXPECT_EQ(hub_q_rescale(-3, 7, 16), -3 * 512);
    EXPECT_EQ(hub_q_rescale(-65536, 16, 14), -16384);
    EXPECT_EQ(hub_q_rescale(100, 16, 16), 100);
}

} // namespace
