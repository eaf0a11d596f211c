// The USB adapters behind their clients: the settings they take, and the
// adapter search finding each kind in its turn.
#include "Hub/AardvarkI2cAdapter.h"
#include "Hub/CheetahAdapter.h"
#include "Hub/Ft4222SpiAdapter.h"
#include "Hub/HostAdapterClient.h"

#include "TestSupport.h"
#include "UsbAdapterTestSupport.h"

#include <memory>
#include <stdlib.h>

namespace
{

// No bridge board: an empty device tree for its port search.
class NoBridgeBoard
{
public:
    // The folder is a member, so it exists before the variable names it, and the destructor clears
    // the variable before the folder is removed.
    NoBridgeBoard() { ::setenv("QB_SYSFS_ROOT", _root.file("").c_str(), 1); }
    ~NoBridgeBoard() { ::unsetenv("QB_SYSFS_ROOT"); }

private:
    TestSupport::TempDir _root;
};

} // namespace

TEST(UsbAdapterSettingsTest, EachAdapterTakesItsKeys)
{
    HubFake::DriverLog log;
    Hub::AardvarkI2cAdapter aardvark;
    // The values expected after one setConfig on a new adapter. The rows that change nothing show
    // the defaults: 400, 107 and no slave mode.
    struct AardvarkCase
    {
        const char* key;
        const char* value;
        int bitRate;
        int address;
        bool slaveMode;
    };
    // Numbers follow the C prefixes: 0x6C is hexadecimal, 014 is octal 12 and 107 is decimal. "6C"
    // without a prefix is refused and the address stays 107. setConfig returns false for each row,
    // so only the getters tell whether a value was taken.
    const AardvarkCase aardvarkCases[] = {
        {"addr", "0x6C", 400, 0x6C, false},
        {"addr", "014", 400, 12, false},
        {"addr", "107", 400, 107, false},
        {"addr", "6C", 400, 107, false},
        {"clock", "100", 100, 107, false},
        {"speed", "0x10", 400, 107, false},
        {"clock_speed", "1000", 1000, 107, false},
        {"slavemode", "0x1", 400, 107, true},
        {"port", "1", 400, 107, false},
    };
    for (const AardvarkCase& c : aardvarkCases)
    {
        Hub::AardvarkI2cAdapter adapter;
        EXPECT_FALSE(adapter.setConfig(c.key, c.value)) << c.key;
        EXPECT_EQ(adapter.getBitRate(), c.bitRate) << c.key << " " << c.value;
        EXPECT_EQ(adapter.getSlaveAddress(), c.address) << c.key << " " << c.value;
        EXPECT_EQ(adapter.isSlaveMode(), c.slaveMode) << c.key << " " << c.value;
    }
    EXPECT_TRUE(log.contains("Invalid value '6C' for the setting 'addr'"));

    Hub::CheetahAdapter cheetah;
    // 4000000000 is above 2147483647, the largest 32-bit signed number, so the id has to be kept
    // unsigned. For "-1" the key is still recognised, hence true, but the earlier id stays.
    EXPECT_TRUE(cheetah.setConfig("uid", "4000000000"));
    EXPECT_EQ(cheetah.getUniqueId(), 4000000000u);
    EXPECT_TRUE(cheetah.setConfig("uid", "-1"));
    EXPECT_EQ(cheetah.getUniqueId(), 4000000000u) << "not an id";
    EXPECT_TRUE(cheetah.setConfig("clock_speed", "8000"));
    EXPECT_EQ(cheetah.getBitRate(), 8000);
    EXPECT_FALSE(cheetah.setConfig("addr", "1"));

    // "speed" and "clock" set the same value, the later call winning. "clock_speed", which the
    // other two adapters take, is unknown here and changes nothing.
    Hub::Ft4222SpiAdapter ft4222;
    EXPECT_TRUE(ft4222.setConfig("speed", "1000"));
    EXPECT_TRUE(ft4222.setConfig("clock", "2000"));
    EXPECT_EQ(ft4222.getClock(), 2000);
    EXPECT_FALSE(ft4222.setConfig("clock_speed", "3000"));
    EXPECT_EQ(ft4222.getClock(), 2000);
}

TEST(UsbAdapterClientTest, TheSearchTriesAardvarkCheetahThenFt4222)
{
    NoBridgeBoard noBridge;
    HubFake::DriverLog log;
    HubUsbTest::SelectedStandIn aardvark(FakeUsb::aardvarkPath(), "QB_AARDVARK_LIBRARY");
    HubUsbTest::SelectedStandIn cheetah(FakeUsb::cheetahPath(), "QB_CHEETAH_LIBRARY");
    HubUsbTest::SelectedStandIn ft4222(FakeUsb::ft4222Path(), "QB_FT4222_LIBRARY");
    HubUsbTest::SelectedFtd2xx ftdi;

    // All libraries load but list no device: the search ends with null, not with an exception.
    EXPECT_EQ(Hub::findHostAdapterClient(), nullptr);

    struct Case
    {
        bool aardvark;
        bool cheetah;
        bool ft4222;
        const char* name;
    };
    // Each row takes away the kind that won before, so the name found shows the order and not just
    // that a kind can be found.
    const Case cases[] = {
        {true, true, true, "Aardvark"},
        {false, true, true, "Cheetah"},
        {false, false, true, "FT4222 SPI"},
    };
    for (const Case& c : cases)
    {
        aardvark.setDevices(c.aardvark ? std::vector<FakeUsb::Device>{{1, 0}}
                                       : std::vector<FakeUsb::Device>{});
        cheetah.setDevices(c.cheetah ? std::vector<FakeUsb::Device>{{1, 9}}
                                     : std::vector<FakeUsb::Device>{});
        ftdi.configure(c.ft4222 ? HubUsbTest::ft4222Interfaces()
                                : std::vector<FakeFtd2xx::Device>{});
        // The client lives for one round only. Its deletion releases the device before the next
        // search begins.
        auto client = Hub::findHostAdapterClient();
        ASSERT_NE(client, nullptr) << c.name;
        EXPECT_EQ(client->getName(), c.name);
        EXPECT_TRUE(client->isOpen());
        EXPECT_EQ(Hub::getCurrentHostAdapter(), &client->getAdapter());
        // Bus type 1 belongs to the Aardvark, and 2 to both others.
        EXPECT_EQ(client->getHostSerif().busType, c.aardvark ? 1 : 2);
    }
    EXPECT_EQ(ftdi.calls("FT_Close").size(), 2u) << "deleting the client closed both interfaces";

    // A device found but not free ends the search.
    aardvark.setDevices({{0x8001, 0}});
    // The loop above already made the Cheetah search its devices. Without the reset those calls
    // would still be in the log, and the check for an empty list below would fail.
    cheetah.reset();
    cheetah.setDevices({{1, 9}});
    EXPECT_THROW(Hub::findHostAdapterClient(), Hub::HostAdapterClient::OpenException);
    EXPECT_TRUE(cheetah.calls("c_ch_find_devices_ext").empty());

    aardvark.reset();
    aardvark.setDevices({{1, 0}});
    // The device opens, but setting its bit rate answers 100, while the adapter's default is 400.
    // The failure therefore comes after the open, and the one close below shows that the handle is
    // given back.
    aardvark.setResult("c_aa_i2c_bitrate", 100);
    EXPECT_THROW(Hub::tryOpenAardvark(), Hub::HostAdapterClient::ProtocolException);
    EXPECT_EQ(aardvark.calls("c_aa_close").size(), 1u) << "the client deleted";
}
