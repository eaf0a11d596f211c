#include "Poco/DeviceIO/Ftd2xx/Ftd2xxDeviceList.h"

#include "FakeFtd2xx/FakeLibrary.h"

#include <gtest/gtest.h>

#include <stdexcept>

using Poco::DeviceIO::Ftd2xx::Ftd2xxDeviceList;

namespace
{

class Ftd2xxDeviceListTest : public ::testing::Test
{
protected:
    Ftd2xxDeviceListTest() { _library.select(); }

    FakeFtd2xx::FakeLibrary _library;
};

} // namespace

TEST_F(Ftd2xxDeviceListTest, ListsDevicesWithASerialNumberInOrder)
{
    // Fifteen characters fill the serial number field up to its zero byte.
    _library.configure({{"FT1A2B3C", "Radio controller", 0x2, 8, 0x04036001, 0x11},
                        {"", "Unprogrammed", 0x0, 8, 0x04036001, 0x12},
                        {"ABCDEFGHIJKLMNO", "Held elsewhere", 0x3, 5, 0x04036010, 0x13}});
    const Ftd2xxDeviceList list;
    ASSERT_EQ(list.count(), 2u);

    const Ftd2xxDeviceList::Entry& first = list.at(0);
    EXPECT_EQ(first.serialNumber, "FT1A2B3C");
    EXPECT_EQ(first.description, "Radio controller");
    EXPECT_EQ(first.type, 8u);
    EXPECT_EQ(first.id, 0x04036001u);
    EXPECT_EQ(first.locationId, 0x11u);
    EXPECT_FALSE(first.opened);

    const Ftd2xxDeviceList::Entry& second = list.at(1);
    EXPECT_EQ(second.serialNumber, "ABCDEFGHIJKLMNO");
    EXPECT_EQ(second.description, "Held elsewhere");
    EXPECT_EQ(second.type, 5u);
    EXPECT_EQ(second.locationId, 0x13u);
    EXPECT_TRUE(second.opened);

    EXPECT_THROW(list.at(2), std::out_of_range);
}

TEST_F(Ftd2xxDeviceListTest, FailingListCallsGiveAnEmptyList)
{
    struct Case
    {
        const char* name;
        bool devices;
        const char* failing;
    };
    const Case cases[] = {{"no devices", false, ""},
                          {"counting fails", true, "FT_CreateDeviceInfoList"},
                          {"listing fails", true, "FT_GetDeviceInfoList"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.devices)
            _library.configure({{"FT1A2B3C", "Radio controller"}});
        else
            _library.configure({});
        if (*c.failing)
            _library.fail(c.failing, 18);
        EXPECT_EQ(Ftd2xxDeviceList().count(), 0u);
    }
}
