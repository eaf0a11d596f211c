/*
 * Pins down the byte protocol of the simulated controller and its pods by feeding requests and
 * comparing the exact replies. A request is the prefix and four bytes: a code, a register number
 * and a 16-bit value, high byte first. Time is passed in with each call, so feed() answers at once
 * and tick() returns what has fallen due by the given moment, without any waiting. The fixture
 * starts with a pod already selected; the plain tests build their own controller.
 */
#include "RadioFake/FakeController.h"

#include "DeviceIOTest/Bytes.h"

#include <gtest/gtest.h>

#include <string>

using DeviceIOTest::bytes;
using RadioFake::FakeController;
using RadioFake::FakePod;

namespace
{

const std::string kPrefix = bytes({0x55, 0xAA, 0x55, 0xAA});
// The reply to a pod request that no pod answers. It has the length of a normal reply, so it can
// be told apart by its four 0xFF bytes alone.
const std::string kTimeout = kPrefix + bytes({0xFF, 0xFF, 0xFF, 0xFF});
const Poco::Timestamp kStart = Poco::Timestamp::fromEpochTime(1767225600);

std::string frame(std::initializer_list<int> body)
{
    return kPrefix + bytes(body);
}

// Poco::Timestamp counts microseconds, hence the factor: at(25) is kStart plus 25000.
Poco::Timestamp at(long milliseconds)
{
    return kStart + static_cast<Poco::Timestamp::TimeDiff>(milliseconds) * 1000;
}

// Controller generation 2, firmware 1.0 (a 2000 ns tick), on code 0x12, with
// pod A00012 selected.
class SelectedPodTest : public ::testing::Test
{
protected:
    explicit SelectedPodTest(int podGeneration = 2) : _controller(2, 1, 0)
    {
        // The pod must be on the controller's channel code and its serial selected before it
        // answers. Of serial 0xA00012, register 0x04 takes the low 16 bits, 0x0012, and the low
        // byte of register 0x03 takes the top byte, 0xA0.
        _controller.addPod(FakePod(podGeneration, 0xA00012, 0x12));
        send({0x04, 0x02, 0x0F, 0x12});
        send({0x04, 0x04, 0x00, 0x12});
        send({0x04, 0x03, 0x12, 0xA0});
    }

    std::string send(std::initializer_list<int> body, long milliseconds = 0)
    {
        return _controller.feed(frame(body), at(milliseconds));
    }

    FakePod& pod() { return *_controller.pod(0xA00012); }

    FakeController _controller;
};

} // namespace

TEST(FakeControllerTest, EchoesWritesAndAnswersVersionWithItsHardwareType)
{
    for (int generation : {1, 2})
    {
        SCOPED_TRACE(generation);
        FakeController controller(generation, 1, 0);
        EXPECT_EQ(controller.feed(frame({0x04, 0x02, 0x0F, 0x12}), kStart),
                  frame({0x04, 0x02, 0x0F, 0x12}));
        EXPECT_EQ(controller.rfCode(), 0x12);
        const std::string reply = controller.feed(frame({0x05, 0x00, 0x00, 0x00}), kStart);
        ASSERT_EQ(reply.size(), 8u);
        // Only the first six bytes are compared as a whole; the low four bits of the next one
        // carry the hardware type, 2 for generation 1 and 5 for generation 2.
        EXPECT_EQ(reply.substr(0, 6), frame({0x05, 0x00}));
        EXPECT_EQ(static_cast<unsigned char>(reply[6]) & 0x0F, generation == 1 ? 2 : 5);
    }
}

TEST(FakeControllerTest, TakesRequestsSplitOverWritesAndAfterNoise)
{
    FakeController controller(2, 1, 0);
    const std::string request = frame({0x04, 0x02, 0x0F, 0x12});
    // The noise ends in 0x55, which is also how the prefix begins. The model sees 00 55 55 AA 55
    // AA 04 and must find the prefix at the second 0x55, then keep the unfinished request until
    // the other three bytes come.
    EXPECT_EQ(controller.feed(bytes({0x00, 0x55}) + request.substr(0, 5), kStart), "");
    EXPECT_EQ(controller.feed(request.substr(5), kStart), request);
    EXPECT_EQ(controller.feed(frame({0xFF, 0x00, 0x00, 0x00}), kStart), "") << "link check";
}

TEST(FakeControllerTest, PodAnswersOnlyWhenSelectedOnItsChannel)
{
    FakeController controller(2, 1, 0);
    controller.addPod(FakePod(2, 0xA00012, 0x12));
    controller.feed(frame({0x04, 0x02, 0x0F, 0x12}), kStart);
    // The channel matches here but no serial is selected, so the request times out. Further down
    // the serial stays selected and only the channel moves away to 0x10, with the same result.
    EXPECT_EQ(controller.feed(frame({0x03, 0x80, 0x00, 0x00}), kStart), kTimeout);
    controller.feed(frame({0x04, 0x04, 0x00, 0x12}), kStart);
    controller.feed(frame({0x04, 0x03, 0x12, 0xA0}), kStart);
    // The last byte is the firmware version, major in the high half and minor in the low: 0x10 is
    // 1.0.
    EXPECT_EQ(controller.feed(frame({0x03, 0x80, 0x00, 0x00}), kStart),
              frame({0x03, 0x80, 0x01, 0x10}));
    controller.feed(frame({0x04, 0x02, 0x0F, 0x10}), kStart);
    EXPECT_EQ(controller.feed(frame({0x03, 0x80, 0x00, 0x00}), kStart), kTimeout);
}

TEST_F(SelectedPodTest, RegistersOfAnotherGenerationTimeOut)
{
    EXPECT_EQ(send({0x03, 0x8C, 0x00, 0x00}), kTimeout) << "generation 2 has no EEPROM_CTRL";
    // A register that this generation does have echoes the write and gives the value back, so the
    // time-out above comes from the register and not from a lost selection.
    EXPECT_EQ(send({0x02, 0x81, 0x13, 0x88}), frame({0x02, 0x81, 0x13, 0x88}));
    EXPECT_EQ(send({0x03, 0x81, 0x00, 0x00}), frame({0x03, 0x81, 0x13, 0x88}));
}

TEST_F(SelectedPodTest, StreamingSendsOneFramePerPodAndPeriodInSlotOrder)
{
    // The low byte of register 0x86 is the slot. The pod added second gets slot 0 and the
    // fixture's pod slot 1, so the expected order shows that slots decide and not the order of
    // adding.
    _controller.addPod(FakePod(2, 0xA00013, 0x12)).setReg(0x86, 0x0100);
    pod().setReg(0x86, 0x0101);
    pod().setSample(bytes({0x12, 0x34}));
    // 5000 ticks of 2000 ns: a frame every 10 ms.
    EXPECT_EQ(send({0x04, 0x01, 0x93, 0x88}), frame({0x04, 0x01, 0x93, 0x88}));
    EXPECT_EQ(_controller.tick(at(9)), "");

    std::string expected;
    for (int number : {0, 1})
    {
        // A frame has 21 bytes: prefix, 0x01, slot, a two-byte frame number and 13 sample bytes.
        // Bytes without a set sample are zero.
        expected += frame({0x01, 0x00, 0x00, number}) + std::string(13, '\0');
        expected += frame({0x01, 0x01, 0x00, number, 0x12, 0x34}) + std::string(11, '\0');
    }
    // Frames fell due at 10 and 20 ms, so one late tick returns both periods at once, two pods
    // each.
    EXPECT_EQ(_controller.tick(at(25)), expected);

    // Register 0x09 widens the payload from 16 to 22 bytes, so a frame grows from 21 to 27 bytes.
    // The frame number runs on with 2 at 30 ms.
    send({0x04, 0x09, 0x00, 0x01}, 25);
    const std::string wide = _controller.tick(at(30));
    ASSERT_EQ(wide.size(), 2u * (5 + 22));
    EXPECT_EQ(wide.substr(0, 8), frame({0x01, 0x00, 0x00, 0x02}));

    // The same period of 5000 (0x1388) without the top bit of 0x9388 stops the stream. At 100 ms
    // seven more periods have passed and none may show.
    send({0x04, 0x01, 0x13, 0x88}, 30);
    EXPECT_EQ(_controller.tick(at(100)), "");
}

TEST_F(SelectedPodTest, FrameNumbersWrap)
{
    pod().setReg(0x86, 0x0100);
    pod().setFrameNumber(65535);
    send({0x04, 0x01, 0x93, 0x88});
    const std::string frames = _controller.tick(at(30));
    ASSERT_EQ(frames.size(), 3u * 21);
    const std::string numbers[] = {bytes({0xFF, 0xFF}), bytes({0x00, 0x00}), bytes({0x00, 0x01})};
    // The frame number stands at offset 6, after the four prefix bytes, 0x01 and the slot. Three
    // frames fall due at 10, 20 and 30 ms, numbered 65535, 0 and 1.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(frames.substr(21 * i + 6, 2), numbers[i]);
}

TEST(FakeControllerTest, PairingSendsTheScriptedSerialAfterItsDelay)
{
    FakeController controller(2, 1, 0);
    controller.schedulePairing(0xA00012, 300);
    EXPECT_EQ(controller.tick(at(1000)), "") << "not pairing yet";
    // The delay counts from this request and not from schedulePairing(): 1000 + 300 = 1300 ms,
    // with silence one millisecond earlier.
    controller.feed(frame({0x04, 0x05, 0x00, 0x01}), at(1000));
    EXPECT_EQ(controller.tick(at(1299)), "");
    EXPECT_EQ(controller.tick(at(1300)), frame({0x06, 0xA0, 0x00, 0x12}));
    EXPECT_EQ(controller.tick(at(2000)), "") << "once";
}

TEST(FakeControllerTest, BusyChannelsAreNoisyWhileListeningOrPairing)
{
    FakeController controller(2, 1, 0);
    // The set holds channel indices, not codes: index 6 is noisy at code 0x12 and quiet at code
    // 0x10.
    controller.setBusyChannels({6});
    controller.feed(frame({0x04, 0x02, 0x0F, 0x12}), kStart);
    EXPECT_EQ(controller.tick(at(1)), "") << "idle";
    for (int pairing : {0x01, 0x02})
    {
        controller.feed(frame({0x04, 0x05, 0x00, pairing}), at(1));
        // Any bytes will do; the content of the noise is not part of the test.
        EXPECT_NE(controller.tick(at(2 + pairing)), "");
    }
    controller.feed(frame({0x04, 0x02, 0x0F, 0x10}), at(10));
    EXPECT_EQ(controller.tick(at(11)), "") << "a quiet channel";
}

TEST(FakeControllerTest, ControllerEepromHoldsTheSerialAndTakesWordsInAccessMode)
{
    FakeController controller(2, 1, 0, 0xA12345);
    // Reading takes two requests: register 0x0A takes the address, then register 0x07 returns the
    // word there. The order matters, since the second request carries no address.
    const auto readWord = [&](int address)
    {
        controller.feed(frame({0x04, 0x0A, address >> 8, address & 0xFF}), kStart);
        return controller.feed(frame({0x05, 0x07, 0x00, 0x00}), kStart);
    };
    // Serial 0xA12345 is split over two words, 0x00A1 at 0x7000 and 0x2345 at 0x7002.
    EXPECT_EQ(readWord(0x7000), frame({0x05, 0x07, 0x00, 0xA1}));
    EXPECT_EQ(readWord(0x7002), frame({0x05, 0x07, 0x23, 0x45}));

    controller.feed(frame({0x04, 0x0A, 0x60, 0x00}), kStart);
    controller.feed(frame({0x04, 0x07, 0xBE, 0xEF}), kStart);
    EXPECT_EQ(controller.eepromWord(0x6000), 0xFFFF) << "outside access mode";
    // Turns access mode on. The address 0x6000 written before is still in force, so the next write
    // needs no new one.
    controller.feed(frame({0x04, 0x08, 0x00, 0x01}), kStart);
    controller.feed(frame({0x04, 0x07, 0xBE, 0xEF}), kStart);
    EXPECT_EQ(controller.eepromWord(0x6000), 0xBEEF);
    controller.pinWord(0x6002);
    controller.feed(frame({0x04, 0x0A, 0x60, 0x02}), kStart);
    controller.feed(frame({0x04, 0x07, 0x12, 0x34}), kStart);
    EXPECT_EQ(controller.eepromWord(0x6002), 0xFFFF) << "a word that never sticks";
    // The high byte 0x18 is 24, the sector that holds address 0x6000; its words go back to 0xFFFF.
    controller.feed(frame({0x04, 0x08, 0x18, 0x04}), kStart);
    EXPECT_EQ(controller.eepromWord(0x6000), 0xFFFF) << "sector 24 erased";
}

TEST(FakeControllerTest, FaultsSpoilTheNextReplies)
{
    struct Case
    {
        const char* name;
        void (*set)(RadioFake::Faults&);
        std::string reply;
    };
    // A write is answered with itself, so this string is both the request and the undisturbed
    // reply.
    const std::string echo = frame({0x04, 0x06, 0x00, 0x07});
    const Case cases[] = {
        {"drop", [](RadioFake::Faults& f) { f.drop = 1; }, ""},
        {"duplicate", [](RadioFake::Faults& f) { f.duplicate = 1; }, echo + echo},
        {"garbage", [](RadioFake::Faults& f) { f.garbage = 1; }, bytes({0x00}) + echo},
        {"short", [](RadioFake::Faults& f) { f.shorten = 1; }, echo.substr(0, 7)},
        {"silent", [](RadioFake::Faults& f) { f.silent = true; }, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FakeController controller(2, 1, 0);
        c.set(controller.faults());
        EXPECT_EQ(controller.feed(echo, kStart), c.reply);
        // The counted faults are set to 1 and used up by the first reply, so the second comes back
        // whole. The silent flag is not counted and stays.
        const bool stays = controller.faults().silent;
        EXPECT_EQ(controller.feed(echo, kStart), stays ? "" : echo);
    }
}
