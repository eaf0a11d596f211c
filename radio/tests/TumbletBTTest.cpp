// The Bluetooth pods over the in-process pod model on simulated time.
#include "Tidelink/Protocol.h"
#include "Tidelink/Tumblet2BlueTooth.h"
#include "Tidelink/TumbletVKTNRPLz.h"

#include "ControllerRig.h"
#include "DeviceIOTest/Bytes.h"
#include "DeviceIOTest/SimulatedTime.h"
#include "RadioFake/FakeBtPod.h"
#include "RadioFake/FakeChannel.h"

#include <Poco/AutoPtr.h>
#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using DeviceIOTest::bytes;
using TidelinkTest::body;
using RadioFake::FakeBtPod;
using Strings = std::vector<std::string>;

namespace
{

// The model's channel, with a hook that sees every write and a read that
// can be made to fail.
class ProbeChannel : public RadioFake::FakeChannel
{
public:
    using FakeChannel::FakeChannel;

    // Runs before the bytes are passed on, so it sees the pod object as it is at the moment of
    // each write. It may stay empty.
    std::function<void()> onWrite;
    // While set, each read raises, until the test clears it again.
    bool failReads = false;

    int write(const char* buffer, int length) override
    {
        if (onWrite)
            onWrite();
        return FakeChannel::write(buffer, length);
    }
    int read(char* buffer, int length) override
    {
        if (failReads)
            throw Poco::IOException("the link is gone");
        return FakeChannel::read(buffer, length);
    }
};

// One Bluetooth pod object wired to its model. The members are built in the order they are
// declared, which the constructor relies on: the channel needs the model and the time, and the pod
// needs the protocol.
template <class Pod> struct BtRig
{
    // The 200 is the channel's read time-out in milliseconds, which the silent-pod test multiplies
    // by its thirty tries. The protocol gets its channel only after the pod is built, so the pod's
    // constructor has no channel to talk over.
    explicit BtRig(FakeBtPod::Kind kind)
        : model(std::make_shared<FakeBtPod>(kind)), channel(new ProbeChannel(model, time, 200)),
          protocol(new Tidelink::Protocol), pod(*protocol)
    {
        protocol->setChannel(channel);
    }

    DeviceIOTest::SimulatedTime time;
    std::shared_ptr<FakeBtPod> model;
    Poco::AutoPtr<ProbeChannel> channel;
    Poco::AutoPtr<Tidelink::Protocol> protocol;
    Pod pod;
};

using VktnrplzRig = BtRig<Tidelink::TumbletVKTNRPLz>;
using Tumblet2BtRig = BtRig<Tidelink::Tumblet2BlueTooth>;

} // namespace

TEST(TumbletBTTest, FrequencyTableOfBothPods)
{
    struct Case
    {
        unsigned hz;
        int vktnrplz;
        int tumblet2;
    };
    // The register holds the period in units of 1 us for the first pod and 0.75 us for the second,
    // rounded to the nearest count. At 150 Hz the period is 6666.67 us, giving 6667 and 8888.9, so
    // 8889.
    const Case cases[] = {{25, 40000, 53333},  {50, 20000, 26667}, {75, 13333, 17778},
                          {100, 10000, 13333}, {125, 8000, 10667}, {150, 6667, 8889},
                          {175, 5714, 7619},   {200, 5000, 6667}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.hz);
        VktnrplzRig vktnrplz(FakeBtPod::Kind::VKTNRPLz);
        vktnrplz.pod.setFrequency(c.hz);
        EXPECT_EQ(vktnrplz.model->reg(0x81), c.vktnrplz);
        // A single write and no read: setting the frequency does not fetch the register first.
        EXPECT_EQ(vktnrplz.model->takeRequests(), Strings{body(2, 0x81, c.vktnrplz)});
        Tumblet2BtRig tumblet2(FakeBtPod::Kind::Tumblet2);
        tumblet2.pod.setFrequency(c.hz);
        EXPECT_EQ(tumblet2.model->reg(0x81), c.tumblet2);
    }
}

TEST(TumbletBTTest, FrequencyReadsBackWithoutASecondRead)
{
    VktnrplzRig vktnrplz(FakeBtPod::Kind::VKTNRPLz);
    vktnrplz.pod.setFrequency(200);
    vktnrplz.model->takeRequests();
    EXPECT_DOUBLE_EQ(vktnrplz.pod.getFrequency(), 200.0);
    EXPECT_TRUE(vktnrplz.model->takeRequests().empty());

    Tumblet2BtRig tumblet2(FakeBtPod::Kind::Tumblet2);
    tumblet2.pod.setFrequency(200);
    tumblet2.model->takeRequests();
    // Rounding shows in the way back: 6667 counts of 0.75 us are 5000.25 us, hence 199.99 Hz and
    // not 200.
    EXPECT_NEAR(tumblet2.pod.getFrequency(), 199.99, 0.005);
    EXPECT_TRUE(tumblet2.model->takeRequests().empty());
}

TEST(TumbletBTTest, StartAndStopAreBlindRepeatedWritesOfIdBit8)
{
    VktnrplzRig rig(FakeBtPod::Kind::VKTNRPLz);
    std::vector<int> stateAtWrite;
    // Records the state the pod object reports at each write, which shows on which side of the
    // writes the state changes.
    rig.channel->onWrite = [&rig, &stateAtWrite] { stateAtWrite.push_back(rig.pod.getState()); };
    const int readsBefore = rig.channel->readCalls();

    rig.pod.setState(1);
    EXPECT_EQ(rig.pod.getState(), 1);
    EXPECT_EQ(rig.model->takeRequests(), Strings(10, body(2, 0x86, 0x0100)));
    // All ten start writes still see state 0: the pod counts as streaming only once the last one
    // is out. Stopping is the other way round, with the state dropped before the first write.
    EXPECT_EQ(stateAtWrite, std::vector<int>(10, 0));
    rig.pod.setState(1);
    EXPECT_TRUE(rig.model->takeRequests().empty()) << "the same state sends nothing";

    stateAtWrite.clear();
    rig.pod.setState(0);
    EXPECT_EQ(rig.model->takeRequests(), Strings(30, body(2, 0x86, 0x0000)));
    EXPECT_EQ(stateAtWrite, std::vector<int>(30, 0)) << "idle before the first stop write";
    EXPECT_EQ(rig.channel->readCalls(), readsBefore) << "no write waits for an answer";
}

TEST(TumbletBTTest, FrameReadsFindTheDataFrame)
{
    VktnrplzRig rig(FakeBtPod::Kind::VKTNRPLz);
    // The model now sends only what the test injects, besides its echoes of writes.
    rig.model->setAutoFrames(false);
    const std::string wanted(29, '\x11');
    std::string payload;
    const int readsBefore = rig.channel->readCalls();
    EXPECT_FALSE(rig.pod.readFrame(payload)) << "idle";
    EXPECT_EQ(rig.channel->readCalls(), readsBefore) << "an idle pod leaves the channel alone";

    // Starting makes ten writes, and the 80 bytes taken away below are their echoes of 8 bytes
    // each. Left in the channel, they would stand before the injected frames.
    rig.pod.setState(1);
    // The pod echoes the start writes; the test takes them away.
    EXPECT_EQ(rig.channel->readString(payload, 0x7FFF).size(), 80u);
    // Stray bytes, a frame of id 2, then the data frame.
    rig.model->inject(bytes({0x13, 0x55, 0xAA, 0x00}) +
                      FakeBtPod::dataFrame(std::string(29, 'x'), 2) + FakeBtPod::dataFrame(wanted));
    // One call has to get past the stray bytes and the complete frame with the other id.
    ASSERT_TRUE(rig.pod.readFrame(payload));
    EXPECT_EQ(payload, wanted);

    EXPECT_FALSE(rig.pod.readFrame(payload)) << "nothing more came";
    rig.channel->failReads = true;
    // The exception raised by the channel does not leave readFrame; the caller only sees false.
    EXPECT_FALSE(rig.pod.readFrame(payload)) << "a channel error is a missing frame";
}

TEST(TumbletBTTest, StreamingPodSendsFramesOfItsPayloadSize)
{
    Tumblet2BtRig rig(FakeBtPod::Kind::Tumblet2);
    rig.model->setFrameNumber(7);
    rig.pod.setFrequency(100);
    rig.pod.setState(1);
    std::string payload;
    // The start writes' echoes come first and cost at most a few reads.
    int reads = 0;
    // Ends at the first frame or after the fifth failed read, so a pod that sends nothing fails
    // the size check below and does not hang the test.
    while (!rig.pod.readFrame(payload) && ++reads < 5)
    {
    }
    ASSERT_EQ(payload.size(), 16u);
    ASSERT_TRUE(rig.pod.readFrame(payload));
    EXPECT_EQ(payload.size(), 16u);
}

TEST(TumbletBTTest, FirmwareVersionIsReadOnce)
{
    VktnrplzRig rig(FakeBtPod::Kind::VKTNRPLz);
    rig.model->setReg(0x80, 0x0023);
    int major = 0;
    int minor = 0;
    rig.pod.getFirmwareVersion(major, minor);
    // The version sits in the low byte, one digit per four bits: 0x23 is major 2, minor 3.
    EXPECT_EQ(major, 2);
    EXPECT_EQ(minor, 3);
    // The model changes its answer, yet the second call must still give 2 and 3, and the request
    // list must hold one read.
    rig.model->setReg(0x80, 0x0045);
    rig.pod.getFirmwareVersion(major, minor);
    EXPECT_EQ(major, 2);
    EXPECT_EQ(minor, 3);
    EXPECT_EQ(rig.model->takeRequests(), Strings{body(3, 0x80, 0)});
}

TEST(TumbletBTTest, ASilentPodFailsTheVersionReadAfterThirtyTries)
{
    VktnrplzRig rig(FakeBtPod::Kind::VKTNRPLz);
    rig.model->setSilent(true);
    const Poco::Timestamp start = rig.time.now();
    int major = 0;
    int minor = 0;
    try
    {
        rig.pod.getFirmwareVersion(major, minor);
        FAIL() << "a silent pod answered";
    }
    catch (const Poco::IOException& error)
    {
        EXPECT_EQ(error.message(), "Could not read register: 80");
    }
    // Poco timestamps count microseconds, hence the factor 1000: 30 * 200 * 1000 is six seconds,
    // which pass on the simulated clock only.
    EXPECT_EQ(rig.time.now() - start, 30 * 200 * 1000) << "thirty time-outs of 200 ms";
}

TEST(TumbletBTTest, RefreshWhileStreamingDoesNothing)
{
    VktnrplzRig rig(FakeBtPod::Kind::VKTNRPLz);
    Tidelink::Register& period = rig.pod.getRegister(Tidelink::TumbletBT::SAMPLE_PERIOD);
    // Gives the field a new value without sending it, which leaves the register out of sync; a
    // refresh of a register in sync would send nothing anyway.
    period.getField(0).setValue(1234, false);
    rig.pod.setState(1);
    rig.model->takeRequests();
    rig.pod.refreshRegister(period);
    EXPECT_TRUE(rig.model->takeRequests().empty());
    rig.pod.setState(0);
    std::string echoes;
    // Takes away the echoes of the stop writes, which would otherwise come before the answer to
    // the read below.
    rig.channel->readString(echoes, 0x7FFF);
    rig.model->takeRequests();
    rig.pod.refreshRegister(period);
    EXPECT_EQ(rig.model->takeRequests(), Strings{body(3, 0x81, 0)}) << "idle and out of sync";
    rig.pod.refreshRegister(period);
    EXPECT_TRUE(rig.model->takeRequests().empty()) << "in sync after the read";
}

TEST(TumbletBTTest, OptionsAndSlotLandInTheirRegisters)
{
    VktnrplzRig rig(FakeBtPod::Kind::VKTNRPLz);
    rig.pod.setLedEnabled(true);
    rig.pod.setAutoPower(1);
    rig.pod.setTdmaSlot(0);
    EXPECT_EQ(rig.model->reg(0x8B), 0x06) << "LED bit 1, auto power-off bits 2-3";
    // The second write carries the LED bit along: 0x02 from the first call plus 1 << 2 for the
    // power setting makes 0x06.
    EXPECT_EQ(rig.model->takeRequests(),
              (Strings{body(2, 0x8B, 0x02), body(2, 0x8B, 0x06), body(2, 0x86, 0x00)}));
}

TEST(TumbletBTTest, Conversions)
{
    VktnrplzRig rig(FakeBtPod::Kind::VKTNRPLz);
    struct Case
    {
        unsigned raw;
        double temperature;
    };
    // The temperature falls as the raw value rises, by about 0.1703 degrees per count: 357.56 -
    // 1952 * 0.1703 is roughly 25.1.
    for (const Case& c : {Case{0, 357.56}, Case{1952, 25.07}})
        EXPECT_NEAR(rig.pod.temperatureFromRaw(c.raw), c.temperature, 0.005) << c.raw;
    EXPECT_NEAR(rig.pod.batteryVoltageFromRaw(4095), 4.4364, 0.00005);
    EXPECT_DOUBLE_EQ(rig.pod.periodUnit(), 1e-6);
    Tumblet2BtRig tumblet2(FakeBtPod::Kind::Tumblet2);
    EXPECT_DOUBLE_EQ(tumblet2.pod.periodUnit(), 7.5e-7);
    EXPECT_EQ(tumblet2.pod.getFramePayloadSize(), 16);
    EXPECT_EQ(rig.pod.getFramePayloadSize(), 29);
}
