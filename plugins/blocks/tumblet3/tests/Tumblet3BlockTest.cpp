// The block's properties and their access, the network size, the
// calibration it reads, the pods' options at a start and its destruction.
#include "Tumblet3TestSupport.h"

#include "PodBlockTest/GenerationFixture.h"
#include "WeftTest/ExpectFailure.h"

#include <algorithm>

using namespace Tumblet3Test;
using WeftTest::expectFailure;

namespace
{

constexpr int kAcc = 0xFA0C;
constexpr int kMag = 0xFA7C;
constexpr int kGyro = 0xFB00;

// A calibration block: gain given row by row, stored column by column, then offsets.
void storeBlock(RadioFake::FakePod& pod, int block, double base)
{
    // Each column takes 24 bytes, three doubles. For k = 5, row 1 and column 2, the address is
    // block + 16 + 48 + 8 = block + 72. The ninth gain ends at byte 87, right before the offsets.
    for (int k = 0; k < 9; ++k)
        PodBlockTest::storeEepromDouble(pod, block + 16 + 24 * (k % 3) + 8 * (k / 3), base + k);
    // Base 1 stores the offsets -1, -2 and -3.
    for (int i = 0; i < 3; ++i)
        PodBlockTest::storeEepromDouble(pod, block + 88 + 8 * i, -base - i);
}

std::vector<double> gainOf(const Raw3DSensor& record)
{
    return std::vector<double>(record.gain, record.gain + 9);
}

std::vector<double> offsetOf(const Raw3DSensor& record)
{
    return std::vector<double>(record.offset, record.offset + 3);
}

// The gains storeBlock writes for the same base, times the factor: gain(1, 2.0) is 2, 4, ... 18.
std::vector<double> gain(double base, double factor = 1.0)
{
    std::vector<double> values;
    for (int k = 0; k < 9; ++k)
        values.push_back((base + k) * factor);
    return values;
}

// Window reads (registers below 0x80): EEPROM traffic.
long eepromReads(const std::vector<std::string>& requests)
{
    return std::count_if(requests.begin(), requests.end(),
                         [](const std::string& request) {
                             // The cast is needed where char is signed: there a register such as
                             // 0x8D would be negative and pass as below 0x80.
                             return request[0] == 3 &&
                                    static_cast<unsigned char>(request[1]) < 0x80;
                         });
}

class Tumblet3BlockTest : public Tumblet3Fixture
{
protected:
    // Keeps the order in which the properties are enumerated, so tests can compare whole lists.
    std::vector<std::string> writableProperties(BlockTest::TestedBlock& tested)
    {
        std::vector<std::string> names;
        tested.filter().properties().enumerate(names);
        std::vector<std::string> writable;
        for (const std::string& name : names)
            if (tested.filter().getProperty(name).isWritable())
                writable.push_back(name);
        return writable;
    }
};

} // namespace

// Follows write access through three states: disconnected, connected with a pod, and streaming,
// where only "connection" and "transmission" stay writable.
TEST_F(Tumblet3BlockTest, ANewBlockIsDisconnectedWithItsDefaults)
{
    BlockTest::TestedBlock& tested = harness.create("FilterTumblet3");
    std::vector<std::string> names;
    tested.filter().properties().enumerate(names);
    EXPECT_EQ(names, std::vector<std::string>({"connection", "transmission", "serial", "pairing",
                                               "Channel", "frequency", "Led"}));
    EXPECT_EQ(tested.get("connection"), "0");
    EXPECT_EQ(tested.get("Channel"), "1");
    EXPECT_EQ(tested.get("frequency"), "6");
    const auto& rate = dynamic_cast<const Weft::Core::EnumProperty<std::string>&>(
        tested.filter().getProperty("frequency"));
    EXPECT_EQ(rate.getChoices().at(rate.get()), "200");
    EXPECT_EQ(tested.get("Led"), "1");
    EXPECT_EQ(writableProperties(tested),
              std::vector<std::string>({"connection", "serial", "Channel", "frequency"}));
    tested.set("frequency", "1");
    // Seven rates have the indices 0 to 6, so 7 is the first one refused.
    expectFailure([&] { tested.set("frequency", "7"); }, "Out of range", "");
    BlockTest::TestedBlock& other = block({kSerial}, true, false, 75);
    EXPECT_EQ(writableProperties(other),
              std::vector<std::string>({"connection", "transmission", "serial", "pairing",
                                        "Channel", "frequency", "Led"}));
    other.set("transmission", "1");
    EXPECT_EQ(writableProperties(other), std::vector<std::string>({"connection", "transmission"}));
}

// The limit depends on both the controller and the rate. Without a connection at 50 Hz five pods
// are allowed and six refused; the rig's controller takes sixteen at 100 Hz but not six at 200 Hz.
TEST_F(Tumblet3BlockTest, TheNetworkSizeNeedsAControllerThatAllowsIt)
{
    BlockTest::TestedBlock& tested = harness.create("FilterTumblet3", "disconnected");
    tested.set("frequency", "0");
    const std::vector<unsigned> six = {0xA00020, 0xA00021, 0xA00022, 0xA00023, 0xA00024, 0xA00025};
    expectFailure([&] { tested.set("serial", serialText(six)); }, "Out of range",
                  "Too many tmbls in the Network");
    EXPECT_EQ(filter(tested).maxPods(50), 5u);

    std::vector<unsigned> sixteen;
    for (unsigned serial = 0xA00020; serial < 0xA00030; ++serial)
        sixteen.push_back(serial);
    BlockTest::TestedBlock& connected = block({}, true, false, 100);
    connected.set("serial", serialText(sixteen));
    std::vector<std::string> outputs;
    connected.filter().getOutputPins().enumerate(outputs);
    // Each pod adds five outputs: three sensor records, button and battery.
    EXPECT_EQ(outputs.size(), 5u * 16u);
    connected.set("serial", "");
    // Index 6 is 200 Hz. The pod list is emptied first, so the new rate is not tried with sixteen
    // pods.
    connected.set("frequency", "6");
    expectFailure([&] { connected.set("serial", serialText(six)); }, "Out of range",
                  "Too many tmbls in the Network");
}

TEST_F(Tumblet3BlockTest, TheAccelerometerGainIsShownForEightG)
{
    RadioFake::FakePod& pod = rig.addPod(kSerial, 3, 6);
    // The bases give the three blocks gains that do not overlap, 1 to 9, 20 to 28 and 40 to 48, so
    // a block read for the wrong sensor would show up.
    storeBlock(pod, kAcc, 1);
    storeBlock(pod, kMag, 20);
    storeBlock(pod, kGyro, 40);
    BlockTest::TestedBlock& tested = block({kSerial}, true, false);
    RawRecorder& acc = record(tested, pin("raw3a"));
    RawRecorder& mag = record(tested, pin("raw3m"));
    RawRecorder& gyro = record(tested, pin("raw3g"));
    tested.set("transmission", "1");
    ASSERT_TRUE(passUntilRecords(gyro, 1));
    ASSERT_TRUE(passUntilRecords(acc, 1));
    ASSERT_TRUE(passUntilRecords(mag, 1));
    // The accelerometer gains come out doubled, 2 to 18, and its offsets unchanged; the
    // magnetometer gains stay as stored.
    EXPECT_EQ(gainOf(acc.records[0].second), gain(1, 2.0));
    EXPECT_EQ(offsetOf(acc.records[0].second), std::vector<double>({-1, -2, -3}));
    EXPECT_EQ(gainOf(mag.records[0].second), gain(20));
    EXPECT_EQ(offsetOf(gyro.records[0].second), std::vector<double>({-40, -41, -42}));
    EXPECT_EQ(acc.records[0].second.noise, 3.0);
    EXPECT_EQ(mag.records[0].second.noise, 3.0);
    // Type 6 keeps 10.0; a type-3 pod would have 7.0.
    EXPECT_EQ(gyro.records[0].second.noise, 10.0) << "a type-6 pod";
    // The fixed options every start sends.
    EXPECT_EQ(pod.reg(0x8D) & 0x3, 3);
    EXPECT_EQ(pod.reg(0x8E) & 0x7, 4);
    EXPECT_EQ(pod.reg(0x8F) & 0x3, 1);
}

// readCalib compares each pod with the one serial visited last. A lone pod matches itself from the
// second start on, whereas two pods displace each other and are read at each start.
TEST_F(Tumblet3BlockTest, CalibrationIsReadAgainOnlyWhenAnotherPodWasReadLast)
{
    struct Case
    {
        std::vector<unsigned> serials;
        std::vector<bool> readAtStart; // per start
    };
    const Case cases[] = {{{kSerial}, {true, false, false}},
                          {{kSerial, kSecond}, {true, true, true}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.serials.size());
        BlockTest::TestedBlock& tested = block(c.serials, true, false);
        for (bool read : c.readAtStart)
        {
            // Drops the requests gathered so far, so that the count below covers this start alone.
            rig.requests();
            tested.set("transmission", "1");
            EXPECT_EQ(eepromReads(rig.requests()) > 0, read);
            tested.set("transmission", "0");
        }
        // The next case uses the same first pod and the same rig, so this block has to let go of
        // them.
        tested.set("connection", "0");
        harness.destroy(tested);
    }
}

// readCalib is called directly, with no start around it, so the channels checked afterwards are
// those the failed read itself left behind.
TEST_F(Tumblet3BlockTest, AFailedCalibrationReadPutsTheChannelsBack)
{
    BlockTest::TestedBlock& tested = block({kSerial}, true, false);
    rig.silence(true);
    expectFailure([&] { filter(tested).readCalib(); }, "I/O error",
                  "Error while reading Tmbl calib info");
    rig.silence(false);
    EXPECT_EQ(rig.device->rfCode(), 0);
    EXPECT_EQ(rig.pod(kSerial).rfCode(), 0);
    // A block without pods throws before any radio traffic is tried.
    expectFailure([&] { filter(block({}, true, false)).readCalib(); }, "Runtime exception",
                  "Could not find any sensor serial");
}

// Channels 1 and 2 are busy, so the start settles on 3. The property still shows 1 during the
// stream and is updated once it becomes writable again.
TEST_F(Tumblet3BlockTest, ChannelShowsTheChannelAStartUsed)
{
    rig.device->setBusyChannels({1, 2});
    BlockTest::TestedBlock& tested = block({kSerial});
    EXPECT_EQ(tested.get("Channel"), "1") << "while streaming";
    tested.set("transmission", "0");
    EXPECT_EQ(tested.get("Channel"), "3");
}

TEST_F(Tumblet3BlockTest, LedReachesEveryPodAndNamesThoseThatFailed)
{
    rig.addPod(kSerial, 3);
    rig.addPod(kSecond, 3, 0, 1, 11); // no LED option before firmware 1.13
    BlockTest::TestedBlock& tested = block({kSerial, kSecond}, true, false);
    // The message lists the second pod alone, as the first one accepts the option. Because the
    // error comes from the validator, "Led" stays at 1.
    expectFailure([&] { tested.set("Led", "0"); }, "I/O error", " 0xA00013 : Incompatible options");
    EXPECT_EQ(tested.get("Led"), "1");
}

// With writes broken, commands to the controller fail during shutdown, yet the channel must be
// released.
TEST_F(Tumblet3BlockTest, DestroyingAStreamingBlockDisconnectsWhateverFails)
{
    BlockTest::TestedBlock& tested = block({kSerial});
    // Without this check the last expectation would also hold for a block that never held the
    // channel.
    ASSERT_TRUE(rig.factory->isChannelHeld());
    rig.factory->breakWrites();
    harness.destroy(tested);
    EXPECT_FALSE(rig.factory->isChannelHeld());
}
