/*
 * Checks a generation-2 pod object over a controller rig, comparing the requests it sends with the
 * state its model reaches. Much of it concerns when traffic is allowed: values already in sync are
 * not read again, a busy controller blocks reads, and missing options are refused before anything
 * is sent. The rest covers streaming, the search for a pod on another channel, reset and
 * conversions. Tests drain the request list after their setup, so the order of those calls
 * matters.
 */
#include "PodRig.h"

#include <Poco/Exception.h>
#include <Poco/Util/OptionException.h>
#include <gtest/gtest.h>

#include <cmath>

using Tidelink::Controller;
using Tidelink::Tumblet2;
using TidelinkTest::body;
using TidelinkTest::PodRig;
using Strings = std::vector<std::string>;

namespace
{

// A generation-2 pod whose firmware lacks both options.
class OptionlessPod : public Tumblet2
{
public:
    using Tumblet2::Tumblet2;
    // The pod's setters ask these two before writing, so answering false is enough to trigger the
    // refusal.
    bool supportsAutoPower() override { return false; }
    bool supportsLed() override { return false; }
};

} // namespace

TEST(TumbletTest, DefaultTriesFollowTheController)
{
    EXPECT_EQ(PodRig(1).pod->defaultTries(), 20);
    EXPECT_EQ(PodRig(2).pod->defaultTries(), 100);
}

TEST(TumbletTest, FrequencyBecomesTheSamplePeriod)
{
    struct Case
    {
        unsigned hz;
        int period;
        double frequency;
    };
    // One count is 0.75 us. 100 Hz needs 13333.3 counts and gets 13333, or 9999.75 us, which reads
    // back as 100.0025 Hz.
    const Case cases[] = {{100, 13333, 100.0025}, {75, 17778, 74.9991}, {200, 6667, 199.990}};
    for (int generation : {1, 2})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::to_string(c.hz) + " Hz on controller generation " +
                         std::to_string(generation));
            PodRig rig(generation);
            rig.pod->setFrequency(c.hz);
            EXPECT_EQ(rig.podRequests(), Strings{body(2, Tumblet2::SAMPLE_PERIOD, c.period)});
            EXPECT_EQ(rig.model().reg(Tumblet2::SAMPLE_PERIOD), c.period);
            EXPECT_NEAR(rig.pod->getFrequency(), c.frequency, 1e-4);
            EXPECT_TRUE(rig.podRequests().empty()) << "the period written is known";
        }
}

TEST(TumbletTest, FrequencyIsReadOnlyWhileTheControllerIsIdle)
{
    PodRig rig;
    rig.model().setReg(Tumblet2::SAMPLE_PERIOD, 13333);
    Tidelink::Register& period = rig.pod->getRegister(Tumblet2::SAMPLE_PERIOD);
    // Puts the register out of sync without sending, so that getFrequency has a reason to read it.
    period.getField(0).setValue(1, false);

    rig.controller->setState(2);
    rig.requests();
    // With the controller busy the read is skipped and the period is still 0, so the frequency
    // comes out as infinity and no error is raised.
    EXPECT_TRUE(std::isinf(rig.pod->getFrequency())) << "read-back still 0";
    EXPECT_TRUE(rig.requests().empty());

    rig.controller->setState(0);
    rig.requests();
    EXPECT_NEAR(rig.pod->getFrequency(), 100.0025, 1e-4);
    EXPECT_EQ(rig.podRequests(), Strings{body(3, Tumblet2::SAMPLE_PERIOD, 0)});
}

TEST(TumbletTest, StreamingWritesTheSlotDelayThenTheStreamBits)
{
    // The delay is 475 counts per slot plus 1: slot 3 gives 1426, slot 15 gives 7126 and slot 0
    // gives 1.
    const int slots[][2] = {{3, 1426}, {15, 7126}, {0, 1}};
    for (const auto& slot : slots)
    {
        SCOPED_TRACE(slot[0]);
        PodRig rig;
        rig.pod->setTdmaSlot(slot[0]);
        rig.pod->setState(1);
        // The slot sits in the low bits of ID and is written by setTdmaSlot. Starting then writes
        // the delay before it sets bits 8 and 9 next to the slot, so the pod has its delay when
        // the stream begins.
        EXPECT_EQ(rig.podRequests(),
                  (Strings{body(2, Tumblet2::ID, slot[0]), body(2, Tumblet2::TDMA_DELAY, slot[1]),
                           body(2, Tumblet2::ID, 0x300 | slot[0])}));
        EXPECT_EQ(rig.pod->getState(), 1);
        EXPECT_TRUE(rig.model().streamEnabled());

        rig.pod->setState(1);
        EXPECT_TRUE(rig.requests().empty());
        rig.pod->setState(0);
        EXPECT_EQ(rig.podRequests(), Strings{body(2, Tumblet2::ID, slot[0])});
        EXPECT_FALSE(rig.model().streamEnabled());
    }
}

TEST(TumbletTest, StoppingLeavesTheStateIdleWhenTheWriteFails)
{
    PodRig rig;
    rig.pod->setState(1);
    // Silenced only after the start, which needs the pod's answers. The stop write then fails, but
    // the state must not stay at streaming.
    rig.device->faults().silent = true;
    EXPECT_THROW(rig.pod->setState(0), Poco::IOException);
    EXPECT_EQ(rig.pod->getState(), 0);
}

TEST(TumbletTest, SerialNumbersOfOtherPodTypesAreRefused)
{
    // Of the serials starting with 0xA, 0xA00001 to 0xA0009F marks the accepted range, with the
    // refused neighbours on both sides listed too.
    const std::pair<unsigned, bool> cases[] = {
        {0xA00000, false}, {0xA00001, true},  {0xA0009F, true},  {0xA000A0, false},
        {0xA12345, false}, {0x012345, false}, {0x1ABCDE, false}, {0x923456, false},
        {0x023456, true},  {0x0F0000, true},  {0x2ABCDE, true},  {0x000001, true}};
    PodRig rig;
    for (const auto& c : cases)
        EXPECT_EQ(rig.pod->checkSerialNumber(c.first), c.second) << std::hex << c.first;
}

TEST(TumbletTest, APodOnAnotherChannelIsFoundAndCalledBack)
{
    PodRig rig(2, Controller::channelCode(7));
    EXPECT_TRUE(rig.pod->readVersionRegister(true));
    EXPECT_EQ(rig.model().rfCode(), Controller::channelCode(0));
    EXPECT_EQ(rig.device->rfCode(), Controller::channelCode(0));
    const Strings sent = rig.requests();
    // Stops the test here if there are fewer requests, since end() - 4 would then point before the
    // start of the list.
    ASSERT_GE(sent.size(), 4u);
    // The order is essential: the pod is told to change while the controller can still reach it on
    // channel 7. Moving the controller first would lose the pod.
    EXPECT_EQ(Strings(sent.end() - 4, sent.end()),
              (Strings{body(4, Controller::RF_CHANNEL, 0x0F46), body(3, Tumblet2::VERSION, 0),
                       body(2, Tumblet2::RF_CHANNEL, 0), body(4, Controller::RF_CHANNEL, 0x0F00)}))
        << "told over channel 7, then the controller follows";

    int type = 0, major = 0, minor = 0;
    rig.pod->readVersionFields(type, major, minor);
    EXPECT_EQ((std::vector<int>{type, major, minor}), (std::vector<int>{1, 1, 0}));
    EXPECT_TRUE(rig.podRequests().empty()) << "the version was read already";
}

TEST(TumbletTest, APodNowhereLeavesTheControllerOnItsChannel)
{
    PodRig rig;
    rig.controller->setRfChannel(4);
    rig.model().setReg(Tumblet2::RF_CHANNEL, 0x7FFF); // a code no channel has
    EXPECT_FALSE(rig.pod->readVersionRegister(false));
    EXPECT_EQ(rig.device->rfCode(), Controller::channelCode(4));
    EXPECT_FALSE(rig.pod->readVersionRegister(true));
    // A search that finds nothing puts the controller back on channel 4, where it was, and not on
    // channel 0.
    EXPECT_EQ(rig.device->rfCode(), Controller::channelCode(4));
    int type = 0, major = 0, minor = 0;
    EXPECT_FALSE(rig.pod->tryReadVersionFields(type, major, minor));
}

TEST(TumbletTest, OptionsTheFirmwareLacksAreRefusedWithoutTraffic)
{
    PodRig rig;
    OptionlessPod pod(rig.controller.get(), PodRig::kSerial);
    // Drops what building the rig and the second pod object sent, so that the final check covers
    // the refused calls alone.
    rig.requests();
    try
    {
        pod.setAutoPower(0);
        FAIL() << "no error";
    }
    catch (const Poco::Util::IncompatibleOptionsException& e)
    {
        EXPECT_EQ(e.message(), "Option, AutoPower, is unreachable with current tumblet firmware, "
                               "upgrade to latest firmware");
    }
    try
    {
        pod.setLedEnabled(false);
        FAIL() << "no error";
    }
    catch (const Poco::Util::IncompatibleOptionsException& e)
    {
        EXPECT_EQ(e.message(), "Option, Enable Led, is unreachable with current tumblet firmware, "
                               "upgrade to latest firmware");
    }
    EXPECT_TRUE(rig.requests().empty());
}

TEST(TumbletTest, OptionsAndChannelAreWrittenIntoTheirFields)
{
    PodRig rig;
    rig.pod->setLedEnabled(false);
    rig.pod->setAutoPower(2);
    rig.pod->setRfChannel(6);
    // Both options share one register. From its preset 0x0006, switching the LED off clears bit 1
    // and leaves 0x0004; power setting 2 then replaces bits 2-3, and 2 << 2 gives 0x0008.
    EXPECT_EQ(rig.podRequests(), (Strings{body(2, Tumblet2::LOWPWR_CTRL, 0x0004),
                                          body(2, Tumblet2::LOWPWR_CTRL, 0x0008),
                                          body(2, Tumblet2::RF_CHANNEL, 0x12)}));
    EXPECT_EQ(rig.model().rfCode(), 0x12);
}

TEST(TumbletTest, ResetRestartsThePodAndTheImage)
{
    PodRig rig;
    rig.pod->setTdmaSlot(5);
    rig.pod->setLedEnabled(false);
    rig.pod->reset();
    // The reset is bit 10 of ID, written together with the current slot: 0x0400 | 5.
    EXPECT_EQ(rig.podRequests().back(), body(2, Tumblet2::ID, 0x0405));
    EXPECT_EQ(rig.model().slot(), 0);
    EXPECT_EQ(rig.pod->getRegister(Tumblet2::ID).getRaw(true), 0u);
    // The preset is back in the register image, LED bit included, although the LED had been
    // switched off.
    EXPECT_EQ(rig.pod->getRegister(Tumblet2::LOWPWR_CTRL).getRaw(true), 0x0006u);
    EXPECT_EQ(rig.pod->getRegister(Tumblet2::RF_CTRL).getRaw(true), 0x0383u);
    EXPECT_TRUE(rig.pod->getRegister(Tumblet2::RF_CTRL).isInSync());
}

TEST(TumbletTest, RawMeasurementsBecomeDegreesAndVolts)
{
    PodRig rig;
    EXPECT_NEAR(rig.pod->temperatureFromRaw(3000), 21.72, 0.005);
    EXPECT_NEAR(rig.pod->batteryVoltageFromRaw(3000), 3.2501, 1e-4);
    rig.model().setReg(Tumblet2::VTEMP, 3000);
    EXPECT_NEAR(rig.pod->readTemperature(), 21.72, 0.005);
    EXPECT_NEAR(rig.pod->readTemperature(), 21.72, 0.005);
    // Two calls make two reads: unlike the version or the period, a measurement is never answered
    // from the register image.
    EXPECT_EQ(rig.podRequests(),
              (Strings{body(3, Tumblet2::VTEMP, 0), body(3, Tumblet2::VTEMP, 0)}))
        << "read every time";
}
