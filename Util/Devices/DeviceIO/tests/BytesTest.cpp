#include "DeviceIOTest/Bytes.h"

#include <gtest/gtest.h>

using DeviceIOTest::bytes;
using DeviceIOTest::fromHex;

TEST(BytesTest, HexadecimalTextBecomesItsBytes)
{
    const struct
    {
        const char* hex;
        std::string expected;
    } cases[] = {{"", ""},
                 {"ffef00", bytes({0xFF, 0xEF, 0x00})},
                 {"0A1bFf", bytes({0x0A, 0x1B, 0xFF})},
                 {"00", std::string(1, '\0')}};
    for (const auto& c : cases)
        EXPECT_EQ(fromHex(c.hex), c.expected) << c.hex;
}

TEST(BytesTest, TextThatIsNotPairsOfHexDigitsIsRefused)
{
    // A lenient reader dropped the odd digit and read " f" or "0x" as a number.
    for (const char* hex : {"fff", "f", "zz", "0g", " f", "0x", "+1", "ff ", "-1"})
        EXPECT_THROW(fromHex(hex), Poco::SyntaxException) << '"' << hex << '"';
}
