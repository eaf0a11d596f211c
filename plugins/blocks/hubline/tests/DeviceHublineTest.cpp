// The host driver against the fake hub on simulated time: each slot of the
// operation table, time-outs, events during an exchange and recovery from
// damaged frames.
#include "HublineTestRig.h"

#include "HubTest/Hex.h"

#include <gtest/gtest.h>

#include <functional>

using namespace HublineTest;

namespace
{

std::string hex(const std::string& s)
{
    return HubTest::toHex(s.data(), s.size());
}

struct SlotCase
{
    const char* name;
    // Most rows go through the driver's operation table, as a caller of the generic interface
    // would.
    std::function<int32_t(DeviceHubline*)> call;
    int32_t result;
    std::string packet; // hexadecimal prefix of the command packet sent
};

// Each row runs one call on a fresh driver and checks its result, the start of the packet and that
// a single command went out in a single write.
TEST(DeviceHublineTest, EverySlotOnce)
{
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // The packet is 03, the command id, then the parameters with the low byte first: a period of
    // 20000 is 0x4E20 and is sent as 204e0000. Enabling with 2 sends command 25, with 0 the
    // separate command 26. For the matrix, 24 is the length of 36 bytes, of which the row lists
    // the first five words.
    const std::vector<SlotCase> cases = {
        {"reset", [](DeviceHubline* d) { return d->header.ops->reset(d); }, 0, "0311"},
        {"setup", [](DeviceHubline* d) { return d->header.ops->setup(d); }, 0, "0312"},
        {"cleanup", [](DeviceHubline* d) { return d->header.ops->cleanup(d); }, 0, "0313"},
        {"self-test", [](DeviceHubline* d) { return d->header.ops->self_test(d, 5); }, 0, "031505"},
        {"ping", [](DeviceHubline* d) { return d->header.ops->ping_sensor(d, 1); }, 0, "031701"},
        {"enable 2 starts", [](DeviceHubline* d) { return d->header.ops->enable_sensor(d, 1, 2); },
         0, "031901"},
        {"enable 0 stops", [](DeviceHubline* d) { return d->header.ops->enable_sensor(d, 1, 0); },
         0, "031a01"},
        {"period",
         [](DeviceHubline* d) { return d->header.ops->set_sensor_period_us(d, 4, 20000); }, 0,
         "031b04204e0000"},
        {"command 28", [](DeviceHubline* d) { return d->header.ops->set_sensor_timeout(d, 4, 7); },
         0, "031c0407000000"},
        {"command 29", [](DeviceHubline* d) { return d->header.ops->flush_sensor(d, 4); }, 0,
         "031d04"},
        {"flow control", [](DeviceHubline* d) { return DeviceHubline_queryFlowControl(d); }, 1,
         "03220004"},
        {"mounting matrix",
         [&](DeviceHubline* d)
         { return d->header.ops->set_sensor_mounting_matrix(d, 1, identity); },
         0,
         "0323010124"
         "00000040"
         "00000000"
         "00000000"
         "00000000"
         "00000040"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        DriverRig rig;
        // Gives the flow-control row its result of 1; the other rows expect 0 all the same.
        rig.hub.setFlowControl(1);
        EXPECT_EQ(c.result, c.call(&rig.driver)) << rig.log.text();
        ASSERT_EQ(1u, rig.hub.getCommands().size());
        const std::string sent = hex(rig.hub.getCommands()[0]);
        // The packet is cut to the length of the expected text, so a row may leave out the tail.
        EXPECT_EQ(c.packet, sent.substr(0, c.packet.size()));
        // One frame, one write.
        EXPECT_EQ(1u, rig.link.getWrites().size());
    }
}

TEST(DeviceHublineTest, WhoAmIAndFirmwareInformation)
{
    DriverRig rig;
    uint8_t identity = 0;
    ASSERT_EQ(0, DeviceHubline_whoami(&rig.driver, &identity));
    EXPECT_EQ(0x2A, identity);
    ASSERT_EQ(1u, rig.link.getWrites().size());
    // Four frame bytes come before the packet 03 10, whose second byte is command 16.
    EXPECT_EQ("55aa02000310", hex(rig.link.getWrites()[0]));
    EXPECT_STREQ("3.0.2", DeviceHubline_getVersion());

    struct Case
    {
        const char* text;
        int major, minor, patch;
        const char* suffix;
    };
    // The suffix keeps at most ten characters, so -0123456789abcdef ends after the 8. A text that
    // does not start with three numbers gives zeros and an empty suffix, yet the call still
    // returns 0.
    for (const Case& c :
         {Case{"1.2.3-beta", 1, 2, 3, "-beta"}, Case{"4.5.6", 4, 5, 6, ""},
          Case{"v1.2", 0, 0, 0, ""}, Case{"1.2.3-0123456789abcdef", 1, 2, 3, "-012345678"}})
    {
        SCOPED_TRACE(c.text);
        rig.hub.setFirmwareText(c.text);
        kx51xx_fw_info info;
        // Filled with a pattern, so that a field the call does not write cannot pass for a zero.
        std::memset(&info, 0xEE, sizeof(info));
        ASSERT_EQ(0, DeviceHubline_getFwInfo(&rig.driver, &info));
        EXPECT_EQ(c.major, info.major);
        EXPECT_EQ(c.minor, info.minor);
        EXPECT_EQ(c.patch, info.patch);
        EXPECT_STREQ(c.suffix, info.suffix);
        EXPECT_EQ(0u, info.infoWord);
    }
}

TEST(DeviceHublineTest, ConfigurationReadsAndSizes)
{
    DriverRig rig;
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    ASSERT_EQ(0, DeviceHubline_setSensorMountingMatrix(&rig.driver, 1, identity));
    float matrix[9] = {};
    // A read returns the number of bytes stored, here nine floats of four bytes.
    EXPECT_EQ(36, DeviceHubline_getSensorConfig(&rig.driver, 1, 1, matrix, sizeof(matrix)));
    for (int i = 0; i < 9; ++i)
        EXPECT_FLOAT_EQ(identity[i], matrix[i]) << i;
    // One byte too few is refused with -5.
    EXPECT_EQ(-5, DeviceHubline_getSensorConfig(&rig.driver, 1, 1, matrix, 35));

    ASSERT_EQ(0, DeviceHubline_setSensorConfig(&rig.driver, 49, 4, "abc", 3));
    // Zeroed beforehand, since only the three bytes of "abc" come back and the comparison needs a
    // terminator.
    char text[8] = {};
    EXPECT_EQ(3, DeviceHubline_getSensorConfig(&rig.driver, 49, 4, text, sizeof(text)));
    EXPECT_STREQ("abc", text);
    EXPECT_EQ(-5, DeviceHubline_getSensorConfig(&rig.driver, 49, 4, text, 2));

    // More than a configuration carries: refused, nothing sent.
    const std::size_t sent = rig.hub.getCommands().size();
    const std::string longData(65, 'x');
    EXPECT_EQ(-5, DeviceHubline_setSensorConfig(&rig.driver, 49, 4, longData.data(), 65));
    EXPECT_EQ(sent, rig.hub.getCommands().size());

    float bias[3];
    // The hub now gives a length of 13 for configuration type 3, which does not fit a bias and is
    // refused.
    rig.hub.setConfigLength(3, 13);
    EXPECT_EQ(-5, DeviceHubline_getSensorBias(&rig.driver, 1, bias));
    // The hub's own error comes before the length check: the wrong length is still set, but the
    // result is -1 and not -5.
    rig.hub.setResult(36, -1);
    EXPECT_EQ(-1, DeviceHubline_getSensorBias(&rig.driver, 1, bias));
    EXPECT_EQ(-1, DeviceHubline_getSensorConfig(&rig.driver, 49, 4, text, sizeof(text)));
}

// Time is simulated, so the waits are exact and can be compared to the millisecond.
TEST(DeviceHublineTest, TimeOuts)
{
    struct Case
    {
        const char* name;
        uint8_t id;
        long delay; // -1: never answered
        int32_t result;
        long long slept;
    };
    // An exchange waits 1000 ms, but the setup has its own limit of 5000 ms, which is why an
    // answer after 4500 ms still counts.
    const std::vector<Case> cases = {
        {"no answer", 16, -1, -4, 1000},
        {"setup waits 5000 ms", 18, -1, -4, 5000},
        {"late setup answer in time", 18, 4500, 0, 4500},
        // An answer read in the last round completes the exchange.
        {"answer in the last round", 16, 990, 0, 990},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        DriverRig rig;
        rig.hub.setDelay(c.id, c.delay);
        // The rows use only ids 16 and 18; any id other than 16 would run the setup.
        const int32_t rc = c.id == 16 ? DeviceHubline_whoami(&rig.driver, nullptr)
                                      : DeviceHubline_setup(&rig.driver);
        EXPECT_EQ(c.result, rc);
        EXPECT_EQ(c.slept, rig.time.sleptMilliseconds());
        // Every wait is one round of 10 ms, so the 1000 ms limit is 100 rounds.
        for (long wait : rig.time.sleeps())
            EXPECT_EQ(10, wait);
    }
}

TEST(DeviceHublineTest, LateAnswerDoesNotCompleteTheNextExchange)
{
    DriverRig rig;
    // The first exchange gives up at 1000 ms, so its answer arrives 500 ms into the next one.
    rig.hub.setDelay(16, 1500);
    EXPECT_EQ(-4, DeviceHubline_whoami(&rig.driver, nullptr));
    // 700 ms puts the reset's answer behind the stale one but inside its own limit. The result 5
    // shows which answer completed the exchange.
    rig.hub.setDelay(17, 700);
    rig.hub.setResult(17, 5);
    EXPECT_EQ(5, DeviceHubline_reset(&rig.driver));
    EXPECT_EQ(1, rig.count("DeviceHubline: response to command 16 while waiting for 17. Dropped."))
        << rig.log.text();
}

TEST(DeviceHublineTest, EventsDuringAnExchangeComeFirst)
{
    DriverRig rig;
    // The delay keeps the exchange waiting long enough for the queued event to be read first.
    rig.hub.setDelay(16, 50);
    rig.hub.queueEvent(bytes({0, 1, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 3}));
    std::size_t eventsAtAnswer = 0;
    uint8_t identity = 0;
    ASSERT_EQ(0, DeviceHubline_whoami(&rig.driver, &identity));
    // No poll is called here: the event was delivered by the exchange itself while it waited for
    // its answer.
    eventsAtAnswer = rig.events.size();
    EXPECT_EQ(1u, eventsAtAnswer);
    EXPECT_EQ(0x2A, identity);
}

TEST(DeviceHublineTest, DamagedFrameIsSkipped)
{
    DriverRig rig;
    // The response's header byte turned into group 2.
    rig.hub.setFault(HublineFake::FakeHub::Fault::Corrupt, 4, 0x42);
    // The damaged answer is lost, not repaired, so the exchange runs into its time-out.
    EXPECT_EQ(-4, DeviceHubline_whoami(&rig.driver, nullptr));
    EXPECT_EQ(1, rig.count("DeviceHubline: DynProtocol_processPktByte(42) returned -1"));
    EXPECT_EQ(2, rig.count("DeviceHubline: ERROR event with value -1 received"));
    // The fault hit one answer only, and the reader has found the start of the next frame again.
    uint8_t identity = 0;
    EXPECT_EQ(0, DeviceHubline_whoami(&rig.driver, &identity));
    EXPECT_EQ(0x2A, identity);

    // A dropped answer times out; the link goes on.
    rig.hub.setFault(HublineFake::FakeHub::Fault::Drop);
    EXPECT_EQ(-4, DeviceHubline_cleanup(&rig.driver));
    EXPECT_EQ(0, DeviceHubline_cleanup(&rig.driver));

    // A duplicated answer completes its exchange once.
    rig.hub.setFault(HublineFake::FakeHub::Fault::Duplicate);
    rig.hub.setResult(17, 3);
    EXPECT_EQ(3, DeviceHubline_reset(&rig.driver));
    // An answer while nobody waits is dropped.
    rig.link.inject(HublineFake::FakeHub::frame(bytes({0x43, 0x11, 0x07})));
    EXPECT_EQ(0, DeviceHubline_poll(&rig.driver));
    // The -1 in the message means that no exchange is open. Such an answer is logged and dropped,
    // and the poll still succeeds.
    EXPECT_EQ(1, rig.count("DeviceHubline: response to command 17 while waiting for -1. Dropped."));
}

// A poll reports a failed read at once as -3, while an exchange keeps trying until its time-out
// and returns -4.
TEST(DeviceHublineTest, ReadFailures)
{
    DriverRig rig;
    rig.link.setReadFailure(true);
    EXPECT_EQ(-3, DeviceHubline_poll(&rig.driver));
    EXPECT_EQ(-4, DeviceHubline_reset(&rig.driver));
    // One failed read from the poll and 100 from the reset, one for each 10 ms round of its 1000
    // ms.
    EXPECT_EQ(101, rig.count("serial_read_cb() returned -1"));
}

// These operations have no function in the table, so a caller must test the pointer before calling
// through it.
TEST(DeviceHublineTest, EmptySlots)
{
    DriverRig rig;
    const device_ops* ops = rig.driver.header.ops;
    EXPECT_EQ(nullptr, ops->load);
    EXPECT_EQ(nullptr, ops->set_system_flag);
    EXPECT_EQ(nullptr, ops->write_register_block);
    EXPECT_EQ(nullptr, ops->read_register_block);
    // The header points back to the driver that contains it.
    EXPECT_EQ(&rig.driver, rig.driver.header.instance);
}

} // namespace
