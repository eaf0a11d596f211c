#include "Tidelink/MemoryEEPROM.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace Tidelink;

namespace
{

template <class T> std::string hostBytes(T value)
{
    std::string bytes(sizeof value, '\0');
    std::memcpy(&bytes[0], &value, sizeof value);
    return bytes;
}

} // namespace

TEST(MemoryEEPROMTest, FindBlockGivesTheSectorHoldingAnAddress)
{
    MemoryEEPROM image(2048);
    image.addSector(34, 0xFC00, 512);
    image.addSector(40, 0x0000, 0x100);
    struct Case
    {
        unsigned address;
        int sector;
    };
    const Case cases[] = {{0xFBFF, 0},  {0xFC00, 34}, {0xFDFF, 34}, {0xFE00, 0},
                          {0x0000, 40}, {0x00FF, 40}, {0x0100, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(image.findBlock(c.address), c.sector) << std::hex << c.address;

    // An existing number keeps its sector.
    EXPECT_EQ(image.addSector(34, 0x1000, 16).firstAddress(), 0xFC00u);
    EXPECT_EQ(image.getBlock(34).lastAddress(), 0xFDFFu);
    EXPECT_THROW(image.getBlock(35), Poco::NotFoundException);
}

TEST(MemoryEEPROMTest, AllocateCountsEveryItemAgainstTheSector)
{
    SectorMemoryEEPROM sector(34, 0xFC00, 512);
    EXPECT_EQ(sector.freeBytes(), 512);
    sector.allocate(0xFC10, 4).addUInt32(0xFC10, 7);
    sector.allocate(0xFC00, 8).addDouble(0xFC00, 1.5);
    DataBlockMemory& again = sector.allocate(0xFC10, 1);
    again.addByte(0xFC14, 9);
    EXPECT_EQ(sector.freeBytes(), 512 - 4 - 8 - 1);
    EXPECT_EQ(sector.blockBases(), (std::vector<int>{0xFC10, 0xFC00}));
    EXPECT_EQ(&sector.getDataBlock(0xFC10), &again);
    EXPECT_EQ(again.itemCount(), 2u);
    EXPECT_EQ(again.size(), 5);
    EXPECT_THROW(sector.getDataBlock(0xFC20), Poco::NotFoundException);
}

TEST(MemoryEEPROMTest, ItemsHoldHostBytesAndKeepTheirFirstValue)
{
    DataBlockMemory block(0x100);
    block.addUInt32(0x100, 0x11223344u);
    block.addDouble(0x104, -2.25);
    block.addByte(0x10C, 0xAB);
    block.addDouble(0x100, 9.0); // the address holds an item already
    EXPECT_EQ(block.itemCount(), 3u);
    EXPECT_EQ(block.size(), 4 + 8 + 1 + 8);
    EXPECT_EQ(block.items().at(0x100), hostBytes<std::uint32_t>(0x11223344u));
    EXPECT_EQ(block.items().at(0x104), hostBytes(-2.25));
    EXPECT_EQ(block.items().at(0x10C), std::string(1, '\xAB'));
}

TEST(MemoryEEPROMTest, SettersReplaceTheBytesOfExistingItems)
{
    MemoryEEPROM image(2048);
    SectorMemoryEEPROM& sector = image.addSector(34, 0xFC00, 512);
    DataBlockMemory& block = sector.allocate(0xFC00, 13);
    block.addUInt32(0xFC00, 0);
    block.addDouble(0xFC04, 0.0);
    block.addByte(0xFC0C, 0);

    image.setUInt32(0xFC00, 0xFC00, 0xCAFEF00Du);
    image.setDouble(0xFC00, 0xFC04, 3.75);
    image.setByte(0xFC00, 0xFC0C, 0x5A);
    const DataBlockMemory& stored = image.getBlock(34).getDataBlock(0xFC00);
    EXPECT_EQ(stored.items().at(0xFC00), hostBytes<std::uint32_t>(0xCAFEF00Du));
    EXPECT_EQ(stored.items().at(0xFC04), hostBytes(3.75));
    EXPECT_EQ(stored.items().at(0xFC0C), std::string(1, '\x5A'));
    EXPECT_EQ(stored.size(), 13);

    EXPECT_THROW(image.setUInt32(0xFC00, 0xFC20, 1), Poco::NotFoundException);
    EXPECT_THROW(image.setUInt32(0x8000, 0x8000, 1), Poco::NotFoundException);
}
