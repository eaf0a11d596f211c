#include "ControllerRig.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Tidelink::Controller;
using TidelinkTest::body;
using TidelinkTest::ControllerRig;
using Strings = std::vector<std::string>;

TEST(ControllerTest, RfChannelWritesTheCodeWithItsPresetFields)
{
    ControllerRig rig;
    auto controller = rig.make();
    controller->setRfChannel(6);
    EXPECT_EQ(rig.requests(), Strings{body(4, 2, 0x0F12)});
    EXPECT_EQ(rig.device->rfCode(), 0x12);
    EXPECT_EQ(controller->getRfChannel(), 6);

    rig.device->setReg(Controller::RF_CHANNEL, 0x0F01);
    controller->getRegister(Controller::RF_CHANNEL).getField(0).setValue(0x10, false);
    EXPECT_EQ(controller->getRfChannel(), Controller::kNoChannel) << "code 0x01 is in no entry";
}

TEST(ControllerTest, SelectingThePodSelectedAlreadySendsNothing)
{
    ControllerRig rig;
    auto controller = rig.make();
    controller->selectPod(0xA00012);
    controller->selectPod(0xA00012);
    EXPECT_EQ(rig.requests(), (Strings{body(4, 4, 0x0012), body(4, 3, 0x12A0)}));
    controller->selectPod(0xA00013);
    EXPECT_EQ(rig.requests(), (Strings{body(4, 4, 0x0013), body(4, 3, 0x12A0)}));
}

TEST(ControllerTest, FrequencyBecomesTicksOfTheControllersClock)
{
    struct Case
    {
        int generation, major, minor;
        unsigned hz;
        int period;
    };
    const Case cases[] = {
        {2, 0, 7, 100, 5000}, {2, 0, 7, 200, 2500}, {2, 0, 6, 75, 13333}, {1, 1, 0, 50, 625}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.generation) + " at " + std::to_string(c.hz));
        ControllerRig rig(c.generation, c.major, c.minor);
        auto controller = rig.make();
        controller->setFrequency(c.hz);
        EXPECT_EQ(rig.device->reg(Controller::TDMA_PERIOD), c.period);
        EXPECT_NEAR(controller->getFrequency(), c.hz, c.hz * 1e-3);
    }
}

TEST(ControllerTest, FrequencyIsReadBackFromThePeriod)
{
    ControllerRig rig(1, 1, 0);
    auto controller = rig.make();
    rig.device->setReg(Controller::TDMA_PERIOD, 156);
    controller->getRegister(Controller::TDMA_PERIOD).getField(0).setValue(1, false);
    EXPECT_NEAR(controller->getFrequency(), 200.3205, 1e-4);
    EXPECT_EQ(controller->getFrequencyRounded(), 200);

    rig.device->setReg(Controller::TDMA_PERIOD, 0x8000);
    controller->getRegister(Controller::TDMA_PERIOD).getField(0).setValue(1, false);
    EXPECT_TRUE(std::isinf(controller->getFrequency())) << "period 0, running bit set";
}

TEST(ControllerTest, StreamingDeliversFramesOfTheFrameSize)
{
    ControllerRig rig(2, 0, 7);
    rig.device->addPod(RadioFake::FakePod(2, 0xA00012, 0)).setReg(0x86, 0x0103);
    auto controller = rig.make();
    controller->setFrameMode(1);
    controller->setFrequency(100);
    std::string frame;
    EXPECT_FALSE(controller->readDataFrame(frame)) << "not streaming";
    controller->setState(2);
    // The echoes of the three blind start writes come first and cost one read.
    EXPECT_FALSE(controller->readDataFrame(frame));
    ASSERT_TRUE(controller->readDataFrame(frame));
    EXPECT_EQ(frame.size(), 22u);
    EXPECT_EQ(frame[0], 3) << "slot";
    controller->setState(0);
    EXPECT_EQ(rig.device->reg(Controller::TDMA_PERIOD) & 0x8000, 0);
    EXPECT_EQ(rig.device->reg(Controller::PAIRING_CTRL), 0);
}

TEST(ControllerTest, LeavingStreamingStopsBlindlyAndDrainsWithinBounds)
{
    struct Case
    {
        const char* name;
        bool busy;
        int drainReads;
        bool acknowledged;
    };
    const Case cases[] = {{"falls silent", false, 2, true}, {"stays noisy", true, 300, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ControllerRig rig;
        if (c.busy)
            rig.device->setBusyChannels({0});
        auto controller = rig.make();
        controller->setState(2);
        rig.requests();
        const int readsBefore = rig.channel->readCalls();
        controller->setState(0);

        const Strings sent = rig.requests();
        ASSERT_EQ(sent.size(), 22u);
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(sent[i], body(4, 1, 0x0000));
        EXPECT_EQ(sent[20], body(4, 5, 0x0002));
        EXPECT_EQ(sent[21], body(4, 5, 0x0000));
        // The drain's reads, then the acknowledge's prefix hunt and body.
        EXPECT_EQ(rig.channel->readCalls() - readsBefore, c.drainReads + (c.acknowledged ? 5 : 0));
        EXPECT_EQ(controller->getState(), 0);
    }
}

TEST(ControllerTest, LeavingListeningEndsWhenTheControllerNeverFallsSilent)
{
    ControllerRig rig;
    rig.device->addPod(RadioFake::FakePod(2, 0xA00012, 0)).setReg(0x86, 0x0100);
    auto controller = rig.make();
    controller->setState(3);
    // Frames of another network keep coming whatever the controller is told.
    rig.device->setReg(Controller::TDMA_PERIOD, 0x8000 | 100);
    const int readsBefore = rig.channel->readCalls();
    controller->setState(0);
    EXPECT_EQ(rig.channel->readCalls() - readsBefore, 300);
    EXPECT_EQ(controller->getState(), 0);
}

TEST(ControllerTest, PairingWaitTriesForTheTimeAllowed)
{
    struct Case
    {
        long delay;
        bool found;
    };
    // 5 s at 150 ms: 33 attempts; the 33rd sees what arrived by 33 x 150 ms.
    for (const Case& c : {Case{4950, true}, Case{5000, false}})
    {
        SCOPED_TRACE(c.delay);
        ControllerRig rig;
        rig.device->schedulePairing(0xA00012, c.delay);
        auto controller = rig.make();
        unsigned serial = 0;
        EXPECT_EQ(controller->waitPodSerialNumber(serial, 5), c.found);
        EXPECT_EQ(serial, c.found ? 0xA00012u : 0u);
        EXPECT_EQ(controller->getState(), 0);
        EXPECT_EQ(rig.device->reg(Controller::PAIRING_CTRL), 0);
    }
}

TEST(ControllerTest, ReadingASerialOutsidePairingOrAfterATimeOutFails)
{
    ControllerRig rig;
    auto controller = rig.make();
    unsigned serial = 7;
    EXPECT_FALSE(controller->readPodSerialNumber(serial));
    controller->setState(1);
    EXPECT_FALSE(controller->readPodSerialNumber(serial));
    EXPECT_EQ(serial, 7u);
}

TEST(ControllerTest, LinkCheckSendsItsFrameAndExpectsNothing)
{
    ControllerRig rig;
    auto controller = rig.make();
    const int readsBefore = rig.channel->readCalls();
    EXPECT_TRUE(controller->checkLink());
    EXPECT_EQ(rig.requests(), Strings{body(0xFF, 0, 0)});
    EXPECT_EQ(rig.channel->readCalls(), readsBefore);
}

TEST(ControllerTest, VersionSyncAndSerialPerGeneration)
{
    ControllerRig second(2, 0, 7, 0xA12345);
    auto v2 = second.make();
    EXPECT_EQ(v2->getHardwareType(), 5);
    EXPECT_EQ(v2->getSerialNumber(), 0xA12345u);
    EXPECT_EQ(v2->tickNanoseconds(), 2000);
    EXPECT_EQ(v2->compareFirmwareVersion(0, 7), 0);
    EXPECT_EQ(v2->compareFirmwareVersion(1, 0), -1);

    ControllerRig first(1, 2, 3);
    auto v1 = first.make();
    int major = 0;
    int minor = 0;
    v1->getFirmwareVersion(major, minor);
    EXPECT_EQ(major * 10 + minor, 23);
    EXPECT_EQ(v1->getHardwareType(), 2);
    v1->setSyncMode(1);
    EXPECT_EQ(v1->getSyncMode(), 0);
    EXPECT_EQ(v1->getSerialNumber(), 0u);
    EXPECT_FALSE(v1->upgradeEEPROM("any.hex"));
}

TEST(ControllerTest, AControllerWhoseEepromDoesNotAnswerIsStillMade)
{
    ControllerRig rig(2, 1, 0, 0xA12345);
    rig.device->faults().silent = true;
    auto controller = rig.make();
    EXPECT_EQ(controller->getSerialNumber(), 0u);
    rig.device->faults().silent = false;
    controller->setRfChannel(6);
    EXPECT_EQ(rig.device->rfCode(), 0x12);
}
