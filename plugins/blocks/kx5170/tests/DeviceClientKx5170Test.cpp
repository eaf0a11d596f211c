// The KX5170 client's own operations against a booted chip fake: the text
// settings as the firmware receives them, reading them back, the watchdog
// and the self-test.
#include "Kx51xxClientFixture.h"

#include "Hub/driver_status.h"
#include "HubTest/Hex.h"

#include <stdexcept>
#include <vector>

using HubClientTest::failureOf;
using HubClientTest::Kx51xxClientFixture;

namespace
{

// Adds a second, locally filled device map to the shared fixture, so that the tests can work out
// by themselves which chip id a command should carry.
class DeviceClientKx5170Test : public Kx51xxClientFixture
{
protected:
    // The client is started first, with an assertion that ends the set-up if it throws. The log is
    // cleared last, so that the line counts in the tests cover only what the test itself caused.
    void SetUp() override
    {
        ASSERT_NO_THROW(client->start()) << log.text();
        kx51xx_init_kx5170(&_map, &adapter->getHostSerif(), nullptr, nullptr, 0, 0);
        log.clear();
    }
    // The chip id the driver addresses a sensor type with.
    int chipIdOf(int sensor) const
    {
        // Searches the map backwards, from sensor type to slot, and takes the first of the 64
        // slots that matches. A type without a slot gives 255, which lies outside 0 to 63.
        for (int id = 0; id < 64; ++id)
            if (_map.sensorMap[id] == sensor)
                return id;
        return 255;
    }
    // Tests compare this count before and after a call to tell a refused setting from one that was
    // sent.
    std::size_t commandCount() const { return chip->firmware().commands().size(); }

private:
    // Filled by the driver's init function in SetUp and read only by chipIdOf.
    kx51xx_device _map{};
};

} // namespace

TEST_F(DeviceClientKx5170Test, SettingsReachTheFirmwareAsTheTablesSay)
{
    // One call and what must come of it. For a refused setting the last three fields are not
    // looked at.
    struct Case
    {
        int sensor;
        std::string key;
        std::string value;
        bool result;
        int target;        // sensor type the firmware receives, when sent
        int setting;       // setting id, when sent
        std::string bytes; // hex, when sent
    };
    // The target may differ from the sensor asked for: 1 is sent as 32, and 16 as 33. Numbers
    // travel low byte first, so 420 (0x01a4) becomes a401. The fractional settings are scaled by
    // 1000000 into four signed bytes: 0.5 becomes 500000 (20a10700) and -0.25 becomes -250000
    // (702ffcff). The temperature keeps only its low byte, so 300 becomes 44 (2c).
    const Case cases[] = {
        {1, "fsr", "8", true, 32, 129, "0800"},
        {32, "fsr", "16", true, 32, 129, "1000"},
        {1, "fsr", "3", false, 0, 0, ""},
        {2, "fsr", "8", false, 0, 0, ""},
        {1, "bw", "420", true, 32, 130, "a401"},
        {33, "bw", "92", true, 33, 130, "5c00"},
        {16, "fsr", "2000", true, 33, 129, "d007"},
        {4, "bw", "93", false, 0, 0, ""},
        {38, "prop", "0.5", true, 38, 133, "20a10700"},
        {38, "intg", "-0.25", true, 38, 134, "702ffcff"},
        {38, "deri", "1", true, 38, 135, "40420f00"},
        {38, "rpid", "0", true, 38, 136, "00000000"},
        {5, "prop", "0.5", false, 0, 0, ""},
        {5, "temp", "300", true, 38, 132, "2c"},
        {38, "temp", " -1", true, 38, 132, "ff"},
        {49, "CUSTOM", std::string("\x01\xAB\xFF", 3), true, 49, 131, "01abff"},
        {49, "CUSTOM", std::string(60, 'a'), true, 49, 131, ""},
        {49, "CUSTOM", std::string(64, 'a'), false, 0, 0, ""},
        {1, "nonsense", "1", false, 0, 0, ""},
    };
    for (const Case& c : cases)
    {
        // Taken anew for each case, because the fake keeps the commands of the earlier cases.
        const std::size_t before = commandCount();
        const std::string what = std::to_string(c.sensor) + " " + c.key;
        EXPECT_EQ(client->setSensorSetting(c.sensor, c.key, c.value), c.result) << what;
        const auto& commands = chip->firmware().commands();
        if (!c.result)
        {
            // A refusal must happen before anything is sent, not merely be reported afterwards.
            EXPECT_EQ(commandCount(), before) << what;
            continue;
        }
        // Exactly one command per setting. This has to be an assertion, since the code below reads
        // the last command.
        ASSERT_EQ(commandCount(), before + 1) << what << "\n" << log.text();
        const auto& sent = commands.back();
        EXPECT_EQ(sent.command, 17) << what;
        EXPECT_EQ(sent.chipId, chipIdOf(c.target)) << what;
        // The first four payload bytes are a header: byte 0 holds the setting and byte 3 the
        // length of the data. The size is asserted before either is indexed.
        ASSERT_GE(sent.payload.size(), 4u) << what;
        // The id goes out without its 128, so 129 arrives as 1 and 136 as 8.
        EXPECT_EQ(static_cast<std::uint8_t>(sent.payload[0]), c.setting - 128) << what;
        // The frame's padding follows the data.
        const std::string data = sent.payload.substr(4, static_cast<std::uint8_t>(sent.payload[3]));
        // An empty expectation means that the value must arrive unchanged, which spares the
        // 60-byte case a long hex text.
        if (!c.bytes.empty())
            EXPECT_EQ(HubTest::toHex(data.data(), data.size()), c.bytes) << what;
        else
            EXPECT_EQ(data, c.value) << what;
    }
    // What the firmware cannot take in one block is the driver's to refuse.
    EXPECT_EQ(failureOf([&] { client->setSensorSetting(49, "CUSTOM", std::string(61, 'a')); }),
              "Wrong size error: Fail to set the buffer for the sensor");
    // This line comes from the refused case of sensor 2, so the request is logged even when no
    // command follows.
    EXPECT_EQ(countLines("Updating KX51xx sensor SENSOR_MAGNETOMETER configuration(fsr=8)"), 1)
        << log.text();
    // Raw bytes are logged as hex with their count, not as text.
    EXPECT_EQ(countLines("(CUSTOM=01 ab ff  [3])"), 1) << log.text();
    // The log shows the number after its cut to one byte: 300 - 256 = 44.
    EXPECT_EQ(countLines("setSensorConfigXTIMUPIDTemp 44 "), 1) << log.text();
    // Both the parsed fraction and its scaled integer are logged.
    EXPECT_EQ(countLines("setSensorConfigXTIMUPIDParameter 0.500000 500000 "), 1) << log.text();
}

// A key outside the chip's own settings still works through the general ones. The nine matrix
// elements arrive as 36 bytes of data, four for each element, and a matrix with too few numbers
// raises an error instead of returning false.
TEST_F(DeviceClientKx5170Test, OtherKeysReachTheBaseSettings)
{
    const std::size_t before = commandCount();
    EXPECT_TRUE(client->setSensorSetting(1, "mmatrix", "1 0 0 0 1 0 0 0 1"));
    ASSERT_EQ(commandCount(), before + 1);
    const auto& sent = chip->firmware().commands().back();
    EXPECT_EQ(sent.payload[0], DEVICE_SETTING_MOUNTING_MATRIX);
    EXPECT_EQ(sent.payload[3], 36);
    EXPECT_EQ(failureOf([&] { client->setSensorSetting(1, "mmatrix", "1 0"); }),
              "Invalid arguments: Invalid argument for 'mmatrix' setting");
}

// Unlike an unknown key, which returns false, a number that cannot be parsed or represented raises
// an exception. Its type and text both matter to callers, so both are checked.
TEST_F(DeviceClientKx5170Test, NumbersThatCannotBeSentAreRefusedBeforeSending)
{
    struct Case
    {
        std::string key;
        std::string value;
        // Selects the exception type expected: std::invalid_argument when true, std::out_of_range
        // when false.
        bool invalid; // else out of range
        const char* text;
    };
    // The limit for fractions is that of a signed 32-bit integer after scaling: 2147.5 gives
    // 2147500000, above 2147483647, while 2147.48 gives about 2147480000 and fits. 1e40 is already
    // too large for a float, and nan and inf have no integer form.
    const Case cases[] = {
        {"temp", "x", true, "invalid stoi argument"},
        {"temp", "99999999999", false, "stoi argument out of range"},
        {"prop", "x", true, "invalid stof argument"},
        {"prop", "1e40", false, "stof argument out of range"},
        {"intg", "2147.5", false, "stof argument out of range"},
        {"deri", "-2148", false, "stof argument out of range"},
        {"rpid", "nan", false, "stof argument out of range"},
        {"prop", "inf", false, "stof argument out of range"},
    };
    for (const Case& c : cases)
    {
        const std::size_t before = commandCount();
        // Sensor 38 accepts all four keys used here, so a failure can only come from the number.
        const auto call = [&] { client->setSensorSetting(38, c.key, c.value); };
        if (c.invalid)
            EXPECT_EQ(failureOf<std::invalid_argument>(call), c.text) << c.key << " " << c.value;
        else
            EXPECT_EQ(failureOf<std::out_of_range>(call), c.text) << c.key << " " << c.value;
        // The exception must leave the firmware without even a partial command.
        EXPECT_EQ(commandCount(), before) << c.key << " " << c.value;
    }
    // The largest value that fits is still sent.
    EXPECT_TRUE(client->setSensorSetting(38, "prop", "2147.48"));
}

TEST_F(DeviceClientKx5170Test, SettingsReadBackAsTheFirmwareAnswers)
{
    // Settings are stored under the ids without their 128: 1 for fsr, 2 for bw and 3 for CUSTOM.
    // The bytes D0 07 are 0x07D0 with the low byte first, hence the text 2000.
    chip->firmware().setSetting(chipIdOf(4), 1, std::string("\xD0\x07", 2));
    std::string value = "old";
    EXPECT_TRUE(client->getSensorConfig(4, "fsr", value));
    EXPECT_EQ(value, "2000");

    // An answer of three bytes does not fit a bw value. The read fails and also empties the
    // caller's string, so the old text is not left behind.
    chip->firmware().setSetting(chipIdOf(1), 2, std::string("\x01\x02\x03", 3));
    value = "old";
    EXPECT_FALSE(client->getSensorConfig(1, "bw", value));
    EXPECT_EQ(value, "");

    // CUSTOM comes back as raw bytes. The explicit length 2 is needed because the data begins with
    // a zero byte, which would otherwise end the string at once.
    chip->firmware().setSetting(chipIdOf(49), 3, std::string("\x00\xFF", 2));
    EXPECT_TRUE(client->getSensorConfig(49, "CUSTOM", value));
    EXPECT_EQ(value, std::string("\x00\xFF", 2));

    // A combination that cannot be read is refused without bus traffic, and here the caller's
    // string stays as it was, in contrast to the bad answer above.
    const std::size_t transfers = adapter->fake().transfers().size();
    value = "old";
    EXPECT_FALSE(client->getSensorConfig(2, "bw", value));
    EXPECT_FALSE(client->getSensorConfig(1, "temp", value));
    EXPECT_EQ(value, "old");
    EXPECT_EQ(adapter->fake().transfers().size(), transfers);
    // The request is logged although it was refused.
    EXPECT_EQ(countLines("Retrieving KX51xx sensor SENSOR_MAGNETOMETER configuration(bw)"), 1);
}

TEST_F(DeviceClientKx5170Test, PollChecksTheWatchdog)
{
    // The empty text stands for a poll that raised nothing, so the error below is due to the
    // changed watchdog alone.
    EXPECT_EQ(failureOf([&] { client->poll(); }), "");
    chip->setWatchdogReads(-1);
    EXPECT_EQ(failureOf([&] { client->poll(); }), "Watchdog error: Watchdog polling fail");
}

TEST_F(DeviceClientKx5170Test, MotionSelfTestsRestartTheChip)
{
    using Sample = HubFake::FakeMotionSensor::Sample;
    // All axes get the same shift code and the same response, 2620 against a regular reading of 0,
    // which the self-test accepts.
    chip->motionSensor().setShiftCodes({1, 1, 1}, {1, 1, 1});
    chip->motionSensor().setRegularSamples({Sample{0, 0, 0, 0, 0, 0}});
    chip->motionSensor().setSelfTestSamples({Sample{2620, 2620, 2620, 2620, 2620, 2620}});
    EXPECT_TRUE(client->selfTest(1)) << log.text();
    EXPECT_EQ(countLines("Booting up Kx51xx..."), 1);

    // Starts the count again, so that the zero below speaks for the two counter tests only.
    log.clear();
    // Sensor 0 tests the counter: 32768 passes and 20000 fails. Neither outcome restarts the chip.
    chip->setCounter(0x8000, 32768, time.now());
    EXPECT_TRUE(client->selfTest(0)) << log.text();
    chip->setCounter(0, 20000, time.now());
    EXPECT_FALSE(client->selfTest(0)) << log.text();
    EXPECT_EQ(countLines("Booting up Kx51xx..."), 0);

    // Half the response on the first three values is enough to fail. The chip is booted again all
    // the same, so a failed motion test does not leave it in its test state.
    chip->motionSensor().setSelfTestSamples({Sample{1310, 1310, 1310, 2620, 2620, 2620}});
    EXPECT_FALSE(client->selfTest(33)) << log.text();
    EXPECT_EQ(countLines("Booting up Kx51xx..."), 1);
}
