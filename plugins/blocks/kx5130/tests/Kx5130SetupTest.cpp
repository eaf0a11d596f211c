// The KX5130's boot through its operation table, the chip ids it takes,
// and its self-test, which is the oscillator check only.
#include "Kx5130Fixture.h"

#include "Hub/driver_status.h"

using Kx5130Test::Kx5130Fixture;

namespace
{

class Kx5130SetupTest : public Kx5130Fixture
{
protected:
    const device_ops& ops() const { return *_device.device.ops; }
    static void countHook(void* user) { ++*static_cast<int*>(user); }
};

} // namespace

TEST_F(Kx5130SetupTest, TheTableIsTheChipsOwnAndFull)
{
    EXPECT_EQ(_device.device.ops, &kx51xx_kx5130_ops);
    const auto* slots = reinterpret_cast<void* const*>(&kx51xx_kx5130_ops);
    static_assert(sizeof kx51xx_kx5130_ops == 22 * sizeof(void*), "22 slots");
    for (int slot = 0; slot < 22; ++slot)
        EXPECT_NE(slots[slot], nullptr) << "slot " << slot;
}

TEST_F(Kx5130SetupTest, BootsInDebugModeWithLowPowerAndLogsEachStep)
{
    _device.debug = 1;
    int hooked = 0;
    _device.setupHook = &Kx5130SetupTest::countHook;
    _device.setupUser = &hooked;
    _chip->firmware().setVersion(5, 2, 1, "-kx", 0x01020304);
    _chip->firmware().setNanosecondsPerTick(30517);
    ASSERT_EQ(ops().setup(&_device), DRIVER_SUCCESS) << _log.text();
    EXPECT_EQ(_log.lines(), (std::vector<std::string>{
                                "Booting up Kx51xx...",
                                "Reseting device...",
                                "Reading WHOAMI...",
                                "WHOAMI value: 0x91",
                                "Starting M0 (debug=on)",
                                "Putting Kx51xx in sleep mode...",
                                "Calling debugger hook...",
                                "Retrieving FIFOs configuration...",
                                "fifo 0 config: pkt_size=14 size=223 wm=55",
                                "fifo 1 config: pkt_size=14 size=3583 wm=55",
                                "fifo 2 config: pkt_size=14 size=447 wm=55",
                                "fifo 3 config: pkt_size=14 size=3583 wm=55",
                                "Ping system to see if it is responding...",
                                "Receive response (id=0, command=14, payload=6)",
                                "System responded OK to ping",
                                "Getting clock rate...",
                                "Receive response (id=0, command=13, payload=6)",
                                "System clock rate is 30517 ns/tick",
                                "Reading firmware version...",
                                "Receive response (id=0, command=11, payload=16)",
                                "Firmware version: 5.2.1-kx",
                                "We're good to go !",
                            }));
    EXPECT_EQ(hooked, 1);
    EXPECT_EQ(_device.clock, 30517u);
    EXPECT_EQ(_device.fwInfo.infoWord, 0x01020304u);
    EXPECT_EQ(_chip->reg(0, 2) & 0x09, 0x09) << "the M0 runs, SPI bit set";
    EXPECT_EQ(_chip->reg(0, 253), 5) << "debug on";
    EXPECT_EQ(_chip->reg(0, 6) & 0x15, 0x14) << "sleep mode with low power allowed";
    EXPECT_EQ(chip()->noLowPower, 0);
    EXPECT_EQ(chip()->inhibitDepth, 0);
}

TEST_F(Kx5130SetupTest, OnlyChipIds0And255AreRefused)
{
    struct Case
    {
        std::uint8_t id;
        int status;
        const char* line;
    };
    const Case cases[] = {
        {0x90, DRIVER_SUCCESS, "WHOAMI value: 0x90"},
        {0x01, DRIVER_SUCCESS, "WHOAMI value: 0x1"},
        {0x00, DRIVER_ERROR_UNSPECIFIED, "Unexpected WHOAMI value 0x0. Aborting setup."},
        {0xFF, DRIVER_ERROR_UNSPECIFIED, "Unexpected WHOAMI value 0xff. Aborting setup."},
    };
    for (const Case& c : cases)
    {
        reinit();
        _chip->setWhoAmI(c.id);
        _log.clear();
        EXPECT_EQ(ops().setup(&_device), c.status) << int(c.id) << "\n" << _log.text();
        EXPECT_TRUE(_log.contains(c.line)) << int(c.id) << "\n" << _log.text();
        EXPECT_EQ(_log.contains("Starting M0"), c.status == DRIVER_SUCCESS) << int(c.id);
    }
}

TEST_F(Kx5130SetupTest, TheSelfTestIsTheOscillatorAlone)
{
    struct Case
    {
        std::uint32_t sensor;
        std::uint32_t hz;
        int status;
    };
    const Case cases[] = {
        {0, 31130, DRIVER_ERROR_UNSPECIFIED},
        {0, 31131, DRIVER_SUCCESS},
        {0, 32768, DRIVER_SUCCESS},
        {0, 34405, DRIVER_SUCCESS},
        {0, 34406, DRIVER_ERROR_UNSPECIFIED},
        {1, 32768, DRIVER_ERROR_NOT_IMPLEMENTED},
        {4, 32768, DRIVER_ERROR_NOT_IMPLEMENTED},
    };
    for (const Case& c : cases)
    {
        _chip->setCounter(0x1000, c.hz, _time.now());
        _adapter.clearTransfers();
        _log.clear();
        const long long before = slept();
        EXPECT_EQ(ops().self_test(&_device, c.sensor), c.status) << c.sensor << " at " << c.hz;
        EXPECT_TRUE(_log.contains("Self Tests KX51xx sensor ")) << _log.text();
        if (c.sensor == 0)
        {
            EXPECT_EQ(slept() - before, 1000) << c.hz;
            EXPECT_TRUE(_log.contains(
                "Checking oscillator frequency. Expected value: 32768 Hz with 5% tolerance"));
            EXPECT_TRUE(
                _log.contains("Measured oscillator frequency: " + std::to_string(c.hz) + " Hz"))
                << _log.text();
        }
        else
            EXPECT_TRUE(_adapter.transfers().empty()) << "no motion-sensor test on this chip";
    }
}
