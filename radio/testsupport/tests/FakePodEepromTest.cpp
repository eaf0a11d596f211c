/*
 * Checks how a simulated pod's EEPROM behaves in generations 2 to 4, driven by the same requests a
 * program would send. Register 0x85 places a window over the EEPROM, and low register numbers then
 * reach the words in it, so page 0x2100 and register 0x04 mean address 0x2104. Each test compares
 * what the registers return with what the pod really stores, and an unwritten word is 0xFFFF.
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

const std::string kPodPrefix = bytes({0x55, 0xAA, 0x55, 0xAA});

// One pod of the generation on code 0x12, selected, driven by command bytes.
class PodEeprom
{
public:
    explicit PodEeprom(int generation) : _controller(2, 1, 0)
    {
        _controller.addPod(FakePod(generation, 0xA00012, 0x12));
        send(0x04, 0x02, 0x0F12);
        send(0x04, 0x04, 0x0012);
        send(0x04, 0x03, 0x12A0);
    }

    // Splits the value into its two bytes, high one first: 0x0F12 is sent as 0F 12.
    std::string send(int code, int number, int value)
    {
        return _controller.feed(kPodPrefix + bytes({code, number, value >> 8, value & 0xFF}),
                                Poco::Timestamp());
    }
    void write(int number, int value) { send(0x02, number, value); }
    // The value stands in bytes 6 and 7 of the reply. The casts keep a byte such as 0xAB from
    // turning negative, and at() throws if the reply is too short.
    int read(int number)
    {
        const std::string reply = send(0x03, number, 0);
        return static_cast<unsigned char>(reply.at(6)) << 8 |
               static_cast<unsigned char>(reply.at(7));
    }
    FakePod& pod() { return *_controller.pod(0xA00012); }

private:
    FakeController _controller;
};

} // namespace

TEST(FakePodEepromTest, WindowWritesNeedEachGenerationsEnable)
{
    struct Case
    {
        int generation;
        void (*enable)(PodEeprom&);
    };
    // Generation 2 enables writing with the top bit of the window register itself, the later ones
    // with a command in register 0x8C.
    const Case cases[] = {
        {2, [](PodEeprom& p) { p.write(0x85, 0x2100 | 0x8000); }},
        {3, [](PodEeprom& p) { p.write(0x8C, 0x0100); }},
        {4, [](PodEeprom& p) { p.write(0x8C, 0x0100); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.generation);
        PodEeprom p(c.generation);
        p.write(0x85, 0x2100);
        p.write(0x04, 0x1234);
        EXPECT_EQ(p.pod().eepromWord(0x2104), 0xFFFF) << "not enabled";
        c.enable(p);
        p.write(0x04, 0x1234);
        EXPECT_EQ(p.pod().eepromWord(0x2104), 0x1234);
        EXPECT_EQ(p.read(0x04), 0x1234);
    }
}

TEST(FakePodEepromTest, Generation4ArmsOneWordPerCommand)
{
    PodEeprom p(4);
    p.write(0x85, 0xFC80);
    p.write(0x8C, 0x0100);
    p.write(0x00, 0xABCD);
    // The command before armed a single word, and the write to 0x00 used it up, so this one must
    // leave 0xFFC82 - 0xF0000 = 0xFC82 untouched.
    p.write(0x02, 0x1111);
    EXPECT_EQ(p.read(0x00), 0xABCD);
    EXPECT_EQ(p.pod().eepromWord(0xFC80), 0xABCD);
    EXPECT_EQ(p.pod().eepromWord(0xFC82), 0xFFFF);
}

TEST(FakePodEepromTest, Generation3WritesUntilEndAndErasesSectors)
{
    PodEeprom p(3);
    // Set directly, past the window, as a mark in another sector that the erase below must leave
    // alone.
    p.pod().setEepromWord(0xFA10, 0x0102);
    p.write(0x85, 0xFC00);
    p.write(0x8C, 0x0100);
    p.write(0x10, 0x2222);
    p.write(0x12, 0x3333);
    // Ends the writing that 0x0100 began; until then generation 3 takes one word after another.
    p.write(0x8C, 0x0000);
    p.write(0x14, 0x4444);
    EXPECT_EQ(p.pod().eepromWord(0xFC10), 0x2222);
    EXPECT_EQ(p.pod().eepromWord(0xFC12), 0x3333);
    EXPECT_EQ(p.pod().eepromWord(0xFC14), 0xFFFF) << "after the end command";
    p.write(0x8C, 0x0322);
    EXPECT_EQ(p.pod().eepromWord(0xFC10), 0xFFFF);
    EXPECT_EQ(p.pod().eepromWord(0xFA10), 0x0102) << "another sector";
}

TEST(FakePodEepromTest, Generation3RebootsIntoItsProtectedArea)
{
    PodEeprom p(3);
    p.write(0x86, 0x0800);
    // Bits 4 to 7 of register 0x80 are the major firmware version, 1 here; the protected area
    // reports 15 instead.
    EXPECT_EQ(p.read(0x80) >> 4 & 0xF, 1) << "no request in the EEPROM";
    p.write(0x85, 0xFF80);
    p.write(0x8C, 0x0100);
    // Window 0xFF80 plus 0x7E is address 0xFFFE, the word that holds the request. Without it the
    // same 0x0800 command leaves the firmware running.
    p.write(0x7E, 0xFFFE);
    p.write(0x86, 0x0800);
    EXPECT_EQ(p.read(0x80) >> 4 & 0xF, 15);
    p.write(0x86, 0x0400);
    EXPECT_EQ(p.read(0x80) >> 4 & 0xF, 1) << "a reset starts the firmware again";
}

TEST(FakePodEepromTest, ResetRestoresPowerOnRegistersAndPinnedWordsNeverStick)
{
    PodEeprom p(2);
    p.write(0x81, 5000);
    p.write(0x86, 0x0400);
    EXPECT_EQ(p.read(0x81), 0);
    EXPECT_EQ(p.read(0x88), 0x0383);
    p.pod().pinWord(0x2100);
    // 0xA100 is page 0x2100 with the enable bit 0x8000, so only the pinning can keep the word at
    // 0xFFFF.
    p.write(0x85, 0xA100);
    p.write(0x00, 0x5555);
    EXPECT_EQ(p.read(0x00), 0xFFFF);
}
