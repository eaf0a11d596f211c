// The pods' calibration: read from their EEPROM once per pin group, taken
// from the calibration inputs, and written back.
#include "Tmbl2TestSupport.h"

#include "BlockTest/MatrixCompare.h"
#include "WeftTest/ExpectFailure.h"

#include <cstring>

using namespace Tmbl2Test;
using BlockTest::matrix;
using WeftTest::expectFailure;

namespace
{

// The areas follow one another: nine doubles of gain take 72 bytes, so 0x2100 + 0x48 = 0x2148
// starts the offset, whose three doubles take 24 bytes and end at 0x2160.
constexpr int kAccelerometerGain = 0x2100;
constexpr int kAccelerometerOffset = 0x2148;
constexpr int kMagnetometerGain = 0x2160;
constexpr int kMagnetometerOffset = 0x21A8;

// What an EEPROM area holds for the values in that order: each an IEEE 754
// double, least significant byte first.
std::string areaBytes(const std::vector<double>& values)
{
    std::string bytes;
    for (double value : values)
    {
        // Shifting the copied bits, rather than copying the bytes out, gives the same order on any
        // host. 1.0 is 0x3FF0000000000000, so it becomes six zero bytes, then F0 and 3F.
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        for (int at = 0; at < 8; ++at)
            bytes += static_cast<char>(bits >> (8 * at) & 0xFF);
    }
    return bytes;
}

// Packs two bytes into each word, the lower address in the high half, so the last word of 1.0 is
// 0xF03F. The casts to unsigned char keep a byte such as 0xF0 from being sign-extended over the
// other half.
void store(RadioFake::FakePod& pod, int address, const std::vector<double>& values)
{
    const std::string bytes = areaBytes(values);
    for (std::size_t at = 0; at < bytes.size(); at += 2)
        pod.setEepromWord(address + static_cast<int>(at),
                          static_cast<unsigned char>(bytes[at]) << 8 |
                              static_cast<unsigned char>(bytes[at + 1]));
}

// The inverse of store(): count is in doubles, so nine values are read as 36 words. The result
// compares directly with areaBytes().
std::string stored(RadioFake::FakePod& pod, int address, int count)
{
    std::string bytes;
    for (int at = 0; at < count * 8; at += 2)
    {
        const int word = pod.eepromWord(address + at);
        bytes += static_cast<char>(word >> 8);
        bytes += static_cast<char>(word & 0xFF);
    }
    return bytes;
}

// EEPROM words the block read since the last call.
int eepromReads(PodBlockTest::RadioRig& rig)
{
    // One request counts as one word. Without the cast, a second byte of 0x80 or more would be
    // negative where char is signed and would pass the comparison.
    int reads = 0;
    for (const std::string& request : rig.requests())
        reads += request[0] == 3 && static_cast<unsigned char>(request[1]) < 0x80 ? 1 : 0;
    return reads;
}

class Tmbl2CalibrationTest : public Tmbl2Fixture
{
};

} // namespace

// The gain is stored as 1, 4, 7, 2, ... and expected as 1, 2, 3, 4, ... row by row, so a decoder
// that mixed up rows and columns would fail here.
TEST_F(Tmbl2CalibrationTest, EachGroupReadsItsPodOnceWithGainsStoredColumnByColumn)
{
    rig.addPod(0xA00012);
    store(rig.pod(0xA00012), kAccelerometerGain, {1, 4, 7, 2, 5, 8, 3, 6, 9});
    store(rig.pod(0xA00012), kAccelerometerOffset, {0.5, -0.25, 3});
    store(rig.pod(0xA00012), kMagnetometerGain, {-1, 0, 0, 0, -2, 0, 0, 0, 1e-3});
    store(rig.pod(0xA00012), kMagnetometerOffset, {100, 200, -300});
    BlockTest::TestedBlock& tested = block({0xA00012}, true, false);
    // Discards what was requested during the set-up, so that the count below belongs to the start
    // alone.
    rig.requests();
    tested.set("transmission", "1");
    const int firstReads = eepromReads(rig);
    EXPECT_EQ(firstReads, 96) << "four areas, 192 bytes";
    // Two passes are needed because the first frame after a start gives no output, and the
    // calibration pins are flushed along with a decoded frame.
    harness.passes(2);
    EXPECT_TRUE(BlockTest::matricesMatch(matrix(3, {1, 2, 3, 4, 5, 6, 7, 8, 9}),
                                         tested.output(pin("3aGain"))->value));
    EXPECT_TRUE(
        BlockTest::matricesMatch(matrix(1, {0.5, -0.25, 3}), tested.output(pin("3aOff"))->value));
    EXPECT_TRUE(BlockTest::matricesMatch(matrix(3, {-1, 0, 0, 0, -2, 0, 0, 0, 1e-3}),
                                         tested.output(pin("3mGain"))->value));
    EXPECT_TRUE(
        BlockTest::matricesMatch(matrix(1, {100, 200, -300}), tested.output(pin("3mOff"))->value));

    tested.set("transmission", "0");
    tested.set("transmission", "1");
    EXPECT_EQ(eepromReads(rig), 0) << "read once in the group's life";
    tested.set("transmission", "0");
    // Emptying the list drops the pod's group, and listing the pod again makes a new one that has
    // read nothing yet. Its pins are new too and have to be linked before the start.
    tested.set("serial", "");
    tested.set("serial", "A00012");
    tested.linkNewPins();
    tested.set("transmission", "1");
    EXPECT_EQ(eepromReads(rig), firstReads) << "a fresh group reads again";
}

TEST_F(Tmbl2CalibrationTest, ACalibrationSentWhileStreamingIsShownAndThenWritten)
{
    rig.addPod(0xA00013);
    BlockTest::TestedBlock& tested = block({0xA00012, 0xA00013});
    harness.passes(2);
    const CvxMatrixXd gain = matrix(3, {1.5, 2, 3, 4, 5, 6, 7, 8, 9.25});
    const CvxMatrixXd offset = matrix(1, {-1, 0.5, 2});
    tested.feed(pin("3aGain"), gain, 1.0);
    tested.feed(pin("3aOff"), offset, 1.0);
    // Wrong shape on purpose, and on the other pod, so that its rejection can't be confused with
    // the two accepted inputs of A00012.
    tested.feed(pin("3mGain", 0xA00013), matrix(2, {1, 2, 3, 4}), 1.0);
    // Frames come from both pods in turn: one of them is A00012's.
    harness.passes(2);
    EXPECT_TRUE(BlockTest::matricesMatch(gain, tested.heldValue(pin("3aGain"))));
    EXPECT_TRUE(BlockTest::matricesMatch(offset, tested.heldValue(pin("3aOff"))));
    EXPECT_EQ(tested.heldValue(pin("3mGain", 0xA00013)).rows(), 3) << "a 2 x 2 gain is dropped";
    const auto log = harness.logTexts();
    // The rejected input is reported once, by its pin name, although two passes follow the feed.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line)
                            { return line.find("'3mGain#0xA00013'") != std::string::npos; }),
              1);

    tested.set("transmission", "0");
    tested.command("Write Calib");
    // Fed row by row as 1.5, 2, 3, 4, ..., the gain must land in the EEPROM column by column, as
    // 1.5, 4, 7, 2, ...
    EXPECT_EQ(stored(rig.pod(0xA00012), kAccelerometerGain, 9),
              areaBytes({1.5, 4, 7, 2, 5, 8, 3, 6, 9.25}));
    EXPECT_EQ(stored(rig.pod(0xA00012), kAccelerometerOffset, 3), areaBytes({-1, 0.5, 2}));
    // A00012 got no magnetometer input, so that area must still hold the pod model's initial
    // 0xFFFF.
    EXPECT_EQ(rig.pod(0xA00012).eepromWord(kMagnetometerGain), 0xFFFF) << "unchanged: not written";
    EXPECT_EQ(rig.device->rfCode(), 0);
    EXPECT_EQ(rig.pod(0xA00012).rfCode(), 0);
}

// The command fails on an absent pod, which is then added to the rig. Repeating the command must
// do the work left over and nothing else.
TEST_F(Tmbl2CalibrationTest, APodThatFailsKeepsItsFlagsAndChannelsGoBackToZero)
{
    BlockTest::TestedBlock& tested = block({0xA00012}, true, false);
    tested.set("serial", "A00012 A00099");
    tested.linkNewPins();
    rig.requests();
    expectFailure([&] { tested.command("Read Calib"); }, "I/O error",
                  "Error while reading Tmbl calib info");
    const int onePod = eepromReads(rig);
    // All 96 words are A00012's: its read completes even though the command as a whole reports a
    // failure.
    EXPECT_EQ(onePod, 96);
    EXPECT_EQ(rig.device->rfCode(), 0);
    EXPECT_EQ(rig.pod(0xA00012).rfCode(), 0);

    rig.addPod(0xA00099);
    tested.command("Read Calib");
    EXPECT_EQ(eepromReads(rig), onePod) << "only the pod that failed is read again";

    // A00077 is not on the rig yet, so the calibration fed to it stays unwritten when the command
    // fails.
    tested.set("serial", "A00012 A00077");
    tested.linkNewPins();
    tested.feed(pin("3aOff", 0xA00077), matrix(1, {1, 2, 3}), 1.0);
    harness.pass();
    expectFailure([&] { tested.command("Write Calib"); }, "I/O error",
                  "Error while writing Tmbl calib info");
    EXPECT_EQ(rig.device->rfCode(), 0);
    EXPECT_EQ(rig.pod(0xA00012).eepromWord(kAccelerometerGain), 0xFFFF) << "nothing to write";

    rig.addPod(0xA00077);
    // The values are not fed again: they must still be waiting in the group from the failed
    // attempt.
    tested.command("Write Calib");
    EXPECT_EQ(stored(rig.pod(0xA00077), kAccelerometerOffset, 3), areaBytes({1, 2, 3}))
        << "the pod that failed kept its changed flag";
}

TEST_F(Tmbl2CalibrationTest, CalibrationNeedsPods)
{
    BlockTest::TestedBlock& tested = block({}, true, false);
    EXPECT_FALSE(tested.filter().getProperty("Read Calib").isWritable());
    // With no pods listed the property is not writable, so the checks inside the two methods are
    // reached by calling them directly.
    auto& filter = dynamic_cast<Weft::Blocks::Tmbl2::FilterTMBL2&>(tested.filter());
    expectFailure([&] { filter.readCalib(); }, "Runtime exception",
                  "Could not find any sensor serial");
    expectFailure([&] { filter.writeCalib(); }, "Runtime exception",
                  "Could not find any sensor serial");
}
