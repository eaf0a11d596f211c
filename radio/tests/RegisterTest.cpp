#include "Tidelink/Register.h"
#include "Tidelink/Memory.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

using Tidelink::Memory;
using Tidelink::Register;

namespace
{

// Fields {0: bits 0..3, 1: bits 4..7, 2: bits 8..11}.
Register twelveBits()
{
    Register reg(0x85, 2);
    reg.addField(0, 0, 3).addField(1, 4, 7).addField(2, 8, 11);
    return reg;
}

} // namespace

TEST(RegisterTest, RawValuesSplitIntoFieldsAndJoinAgain)
{
    struct Case
    {
        std::uint32_t raw;
        std::uint32_t fields[3];
        std::uint32_t back;
    };
    const Case cases[] = {{0x0213, {3, 1, 2}, 0x0213},
                          {0xFFFF, {0xF, 0xF, 0xF}, 0x0FFF},
                          {0xF000, {0, 0, 0}, 0x0000}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.raw);
        Register reg = twelveBits();
        reg.setRaw(c.raw, false);
        for (int index = 0; index < 3; ++index)
        {
            EXPECT_EQ(reg.getField(index).getValue(false), c.fields[index]);
            EXPECT_EQ(reg.getField(index).getValue(true), 0u) << "read-back untouched";
        }
        EXPECT_EQ(reg.getRaw(false), c.back);
        EXPECT_EQ(reg.isInSync(), c.back == 0);
        reg.setRaw(c.raw, true);
        EXPECT_EQ(reg.getRaw(true), c.back);
        EXPECT_TRUE(reg.isInSync());
    }
    EXPECT_EQ(Register(1, 2).getRaw(false), 0u);
    EXPECT_TRUE(Register(1, 2).isInSync());
}

TEST(RegisterTest, AValueWiderThanItsFieldIsCutOnlyInTheRawValue)
{
    Register reg(3, 2);
    reg.addField(0, 4, 11);
    EXPECT_EQ(reg.getField(0).setValue(0x1FF, false), 0x1FFu);
    EXPECT_EQ(reg.getRaw(false), 0xFF0u);
    EXPECT_EQ(reg.getField(0).getValue(false), 0x1FFu);
    EXPECT_EQ(reg.getField(0).mask(), 0xFF0u);
}

TEST(RegisterTest, SyncFollowsWritesReadBacksAndMirrors)
{
    Register reg(3, 2);
    reg.addField(0, 0, 7).addField(1, 8, 15, true);
    reg.getField(1).setValue(9, false);
    EXPECT_TRUE(reg.isInSync()) << "a mirror field counts its value as read back";
    reg.getField(0).setValue(5, false);
    EXPECT_FALSE(reg.isInSync());
    reg.setInSync();
    EXPECT_TRUE(reg.isInSync());
    EXPECT_EQ(reg.getRaw(true), 0x0905u);
}

TEST(RegisterTest, TheFirstDefinitionOfAFieldOrRegisterStays)
{
    Register reg(3, 2);
    reg.addField(0, 0, 3).addField(0, 4, 7);
    reg.setRaw(0x00A5, false);
    EXPECT_EQ(reg.getField(0).getValue(false), 5u);

    Memory memory;
    memory.addRegister(0x81, 2).addField(0, 0, 15);
    Register& again = memory.addRegister(0x81, 2);
    EXPECT_NO_THROW(again.getField(0));
    memory.addRegister(0x80, 2);
    std::vector<int> order;
    for (const auto& entry : memory)
        order.push_back(entry.first);
    EXPECT_EQ(order, (std::vector<int>{0x80, 0x81}));
}

TEST(RegisterTest, UnknownFieldsAndRegistersAreRefused)
{
    Memory memory;
    EXPECT_THROW(memory.getRegister(7), Poco::NotFoundException);
    Register& reg = memory.addRegister(7, 2);
    EXPECT_THROW(reg.getField(0), Poco::NotFoundException);
}
