// Each radio plug-in file in a running flow: connect, two pods listed, start,
// frames on the pins with their frame numbers and times, stop, disconnect;
// the peer's log shows the start order and the stop writes.
#include "RadioFixture.h"

#include <cmath>
#include <ostream>

using namespace RadioEndToEnd;

namespace
{

constexpr std::size_t kFrames = 5;

struct StreamPod
{
    unsigned serial;
    const char* table;
    const char* row;
};

struct StreamCase
{
    const RadioPlugin* plugin;
    int generation;
    StreamPod pods[2];
    // The sensors each pod's pins carry, in the table's column names.
    std::vector<std::string> sensors;
};

// The pins of the internal blocks; the public block's records reach a sink
// of another plug-in file, which sends the record's value first.
std::string pinName(const StreamCase& c, const std::string& sensor, unsigned serial)
{
    const std::string base = sensor == "acc" ? "3a" : sensor == "mag" ? "3m" : "3g";
    return podPin(c.plugin == &kTumblet3 ? "raw" + base : base, serial);
}

PeerPod peerPodOf(const StreamCase& c, const StreamPod& pod)
{
    const TableRow row = tableRow(pod.table, pod.row);
    PeerPod made{pod.serial, c.generation};
    if (row.count("major"))
    {
        made.major = std::stoi(row.at("major"));
        made.minor = std::stoi(row.at("minor"));
    }
    made.sample = row.at("payload").substr(6);
    return made;
}

const StreamCase kCases[] = {
    {&kTmbl2,
     2,
     {{kFirst, TMBL2_DECODE_TABLE, "mixed"}, {kSecond, TMBL2_DECODE_TABLE, "status_0f"}},
     {"acc", "mag"}},
    {&kTmbl4,
     4,
     {{kFirst, TMBL4_DECODE_TABLE, "status_0f"}, {kSecond, TMBL4_DECODE_TABLE, "mag_twelve_bits"}},
     {"acc", "mag", "gyro"}},
    {&kTmbl3,
     3,
     {{kFirst, TMBL3_DECODE_TABLE, "current_2_0"}, {kSecond, TMBL3_DECODE_TABLE, "early_mag_gyro"}},
     {"acc", "mag", "gyro"}},
    {&kTumblet3,
     3,
     {{kFirst, TMBL3_DECODE_TABLE, "current_2_0"}, {kSecond, TMBL3_DECODE_TABLE, "early_mag_gyro"}},
     {"acc", "gyro"}},
};

// Names the case in test lists, instead of its bytes.
void PrintTo(const StreamCase& c, std::ostream* out)
{
    *out << c.plugin->type;
}

class RadioStreamTest : public RadioFixture, public ::testing::WithParamInterface<StreamCase>
{
};

} // namespace

TEST_P(RadioStreamTest, StreamsTwoPodsFromConnectToDisconnect)
{
    const StreamCase& c = GetParam();
    PeerProcess peer(controllerLink(0), peerLog(0), {peerPodOf(c, c.pods[0]), peerPodOf(c, c.pods[1])});
    Weft::Core::Filter& block = flow->addBlock(*c.plugin, "pods");
    RadioFlow::set(block, c.plugin->frequencyProperty, c.plugin->frequencyText(kHz));
    RadioFlow::set(block, "serial", serialText({kFirst, kSecond}));

    // What each pod's pins carry, and the probe that sees it.
    struct Watch
    {
        std::string expected;
        PinProbe* probe;
    };
    std::vector<Watch> watches;
    std::vector<PinProbe*> frames;
    for (const StreamPod& pod : c.pods)
    {
        const TableRow row = tableRow(pod.table, pod.row);
        for (const std::string& sensor : c.sensors)
        {
            const std::string output = pinName(c, sensor, pod.serial);
            if (c.plugin == &kTumblet3)
            {
                Weft::Core::Filter& sink = flow->addRawSensorSink("sink " + output);
                flow->link(block, output, sink, "raw");
                watches.push_back({row.at(sensor), &flow->probe(sink, "fields")});
            }
            else
                watches.push_back({row.at(sensor), &flow->probe(block, output)});
        }
        if (c.plugin != &kTumblet3)
            frames.push_back(&flow->probe(block, podPin("FrameNb", pod.serial)));
    }
    flow->start();

    RadioFlow::set(block, "connection", "1");
    ASSERT_EQ(RadioFlow::get(block, "connection"), "1");
    RadioFlow::set(block, "transmission", "1");
    ASSERT_EQ(RadioFlow::get(block, "transmission"), "1");
    for (const Watch& watch : watches)
        ASSERT_TRUE(waitForSamples(*watch.probe, kFrames)) << "no frames reached the pins";
    RadioFlow::set(block, "transmission", "0");
    RadioFlow::set(block, "connection", "0");
    EXPECT_EQ(RadioFlow::get(block, "connection"), "0");
    EXPECT_TRUE(flow->isStarted());
    flow->stop();

    for (const Watch& watch : watches)
        for (const Sample& sample : watch.probe->samples())
            EXPECT_TRUE(sameValues(sample.value, watch.expected));
    for (PinProbe* probe : frames)
    {
        double last = -1;
        for (const Sample& sample : probe->samples())
        {
            const double number = sample.value(0, 0);
            EXPECT_GT(number, last) << "frame numbers go up";
            EXPECT_EQ(sample.value(0, 2), kHz);
            EXPECT_DOUBLE_EQ(sample.time, number / kHz) << "stamped frame number / rate";
            last = number;
        }
    }
    if (c.plugin == &kTumblet3)
    {
        double last = -1;
        for (const Sample& sample : watches.front().probe->samples())
        {
            EXPECT_GT(sample.time, last);
            EXPECT_DOUBLE_EQ(sample.time * kHz, std::round(sample.time * kHz))
                << "a whole frame number over the rate";
            last = sample.time;
        }
    }
    EXPECT_TRUE(startsAndStopsInOrder(parseLog(peer.logLines()), {kFirst, kSecond}));
}

INSTANTIATE_TEST_SUITE_P(EachPlugin, RadioStreamTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StreamCase>& info)
                         { return std::string(info.param.plugin->type); });
