#include "ControllerRig.h"

#include "TestSupport.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <set>

using Tidelink::Controller;
using TidelinkTest::ControllerRig;

namespace
{

struct Probe
{
    int channel;
    int frameMode;
    bool operator==(const Probe& other) const
    {
        return channel == other.channel && frameMode == other.frameMode;
    }
};

std::ostream& operator<<(std::ostream& out, const Probe& probe)
{
    return out << probe.channel << "/" << probe.frameMode;
}

int indexOf(int code)
{
    for (int index = 0; index < Controller::kNoChannel; ++index)
        if (Controller::channelCode(index) == code)
            return index;
    return Controller::kNoChannel;
}

// The channel and frame mode of every listening or pairing start sent.
std::vector<Probe> probesIn(const std::vector<std::string>& requests)
{
    std::vector<Probe> probes;
    int code = 0;
    int frameMode = 0;
    for (const std::string& request : requests)
    {
        const auto byte = [&](int i) { return static_cast<unsigned char>(request[i]); };
        if (byte(0) != 4)
            continue;
        if (byte(1) == Controller::RF_CHANNEL)
            code = byte(3) & 0x7F;
        else if (byte(1) == Controller::FRAME_MODE)
            frameMode = byte(3) & 1;
        else if (byte(1) == Controller::PAIRING_CTRL && byte(3) != 0)
            probes.push_back({indexOf(code), frameMode});
    }
    return probes;
}

std::set<int> allChannels()
{
    std::set<int> all;
    for (int index = 0; index < Controller::kNoChannel; ++index)
        all.insert(index);
    return all;
}

} // namespace

TEST(ControllerScanTest, AStartOutsideTheTableIsRefused)
{
    ControllerRig rig;
    auto controller = rig.make();
    for (unsigned start : {32u, static_cast<unsigned>(-1)})
    {
        EXPECT_EQ(TestSupport::failureOf<Poco::NoPermissionException>(
                      [&] { controller->findFreeChannel(start, nullptr); }),
                  "Wrong channel input, out of available range");
        EXPECT_EQ(TestSupport::failureOf<Poco::NoPermissionException>(
                      [&] { controller->findQuietChannel(start, nullptr); }),
                  "Wrong channel input, out of available range");
    }
    EXPECT_TRUE(rig.requests().empty());
}

TEST(ControllerScanTest, FreeChannelScanProbesEachChannelInBothFrameModes)
{
    struct Case
    {
        unsigned start;
        std::vector<int> order;
    };
    const Case cases[] = {
        {5, {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 1, 2, 3, 4}},
        {0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.start);
        ControllerRig rig;
        rig.device->setBusyChannels(allChannels());
        auto controller = rig.make();
        controller->setRfChannel(6);
        int found = -1;
        EXPECT_FALSE(controller->findFreeChannel(c.start, &found));
        EXPECT_EQ(found, -1);

        std::vector<Probe> expected;
        for (int index : c.order)
        {
            expected.push_back({index, 1});
            expected.push_back({index, 0});
        }
        EXPECT_EQ(probesIn(rig.requests()), expected);
        EXPECT_EQ(controller->getState(), 0);
        EXPECT_EQ(rig.device->rfCode(), 0x12) << "back on the channel it found";
        EXPECT_EQ(rig.device->frameSize(), 16);
        EXPECT_EQ(controller->getFrameSize(), 16);
    }
}

TEST(ControllerScanTest, ScansReturnTheFirstQuietChannel)
{
    ControllerRig rig;
    std::set<int> busy = allChannels();
    busy.erase(9);
    busy.erase(12);
    rig.device->setBusyChannels(busy);
    auto controller = rig.make();
    controller->setFrameMode(1);

    int found = -1;
    EXPECT_TRUE(controller->findFreeChannel(5, &found));
    EXPECT_EQ(found, 9);
    EXPECT_EQ(rig.device->frameSize(), 22) << "the scan's own frame mode again";
    EXPECT_TRUE(controller->findQuietChannel(10, &found));
    EXPECT_EQ(found, 12);
    EXPECT_EQ(probesIn(rig.requests()).back(), (Probe{12, 1}));
    EXPECT_EQ(controller->getState(), 0);
    EXPECT_EQ(rig.device->rfCode(), 0x00);
}

TEST(ControllerScanTest, ChannelTestReadsForTheTimeGiven)
{
    struct Case
    {
        int timeout;
        int milliseconds;
        int reads;
    };
    for (const Case& c : {Case{150, 500, 3}, Case{200, 500, 2}, Case{150, 1000, 6},
                          Case{200, 1000, 5}, Case{150, 100, 1}})
    {
        SCOPED_TRACE(std::to_string(c.timeout) + " " + std::to_string(c.milliseconds));
        ControllerRig rig(2, 1, 0, 0, c.timeout);
        auto controller = rig.make();
        const int before = rig.channel->readCalls();
        EXPECT_TRUE(controller->isChannelQuiet(c.milliseconds));
        EXPECT_EQ(rig.channel->readCalls() - before, c.reads);
    }
}

TEST(ControllerScanTest, AProbeFromAChannelOutsideTheTableRestsOnChannelZero)
{
    ControllerRig rig;
    auto controller = rig.make();
    rig.device->setReg(Controller::RF_CHANNEL, 0x0F01);
    controller->getRegister(Controller::RF_CHANNEL).getField(0).setValue(0x10, false);
    EXPECT_TRUE(controller->probeChannel(7, false));
    EXPECT_EQ(rig.device->rfCode(), 0x00);
    EXPECT_EQ(controller->getRfChannel(), 0);
}

TEST(ControllerScanTest, AChannelTestWithoutAChannelRaises)
{
    ControllerRig rig;
    auto controller = rig.make();
    rig.protocol->setChannel(nullptr);
    EXPECT_THROW(controller->isChannelQuiet(500), Poco::NullPointerException);
    unsigned serial = 0;
    EXPECT_THROW(controller->waitPodSerialNumber(serial, 1), Poco::IOException)
        << "pairing cannot even start";
}
