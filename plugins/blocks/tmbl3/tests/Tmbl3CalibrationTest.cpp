// The pods' calibration: read by sensor as marked, the accelerometer gain
// scaled to "Acc mode", new values written only for the sensors that got
// them, and moved between the current and the manufacturer area.
#include "Tmbl3TestSupport.h"

#include "BlockTest/MatrixCompare.h"
#include "WeftTest/ExpectFailure.h"

#include <algorithm>

using namespace Tmbl3Test;
using BlockTest::matrix;
using WeftTest::expectFailure;

namespace
{

constexpr int kAcc = 0xFA0C;
constexpr int kMag = 0xFA7C;
constexpr int kGyro = 0xFB00;
// Turns a current address into its manufacturer counterpart: 0xFA0C + 0x200 = 0xFC0C. The
// gyroscope's pair, 0xFB00 and 0xFD00, lies the same distance apart.
constexpr int kManufacturerToUser = 0xFC00 - 0xFA00;
constexpr int kManufacturerGyro = 0xFD00;
// 16 leading bytes, nine gain doubles (72 bytes) and three offset doubles (24 bytes). The
// accelerometer block therefore ends at 0xFA0C + 112 = 0xFA7C, where the magnetometer block
// begins.
constexpr int kBlockBytes = 112;

// A calibration block: gain row-major (stored column by column), offsets.
void storeBlock(RadioFake::FakePod& pod, int block, const std::vector<double>& gain,
                const std::vector<double>& offset)
{
    // k % 3 is the column and k / 3 the row. For k = 1 (row 0, column 1) the address is block + 16
    // + 24, for k = 3 (row 1, column 0) it is block + 16 + 8.
    for (int k = 0; k < 9; ++k)
        PodBlockTest::storeEepromDouble(pod, block + 16 + 24 * (k % 3) + 8 * (k / 3),
                                        gain[static_cast<std::size_t>(k)]);
    // The offsets follow the gain: 16 + 72 = 88.
    for (int i = 0; i < 3; ++i)
        PodBlockTest::storeEepromDouble(pod, block + 88 + 8 * i,
                                        offset[static_cast<std::size_t>(i)]);
}

// Snapshots a whole block, leading bytes included, as 56 words, so that a test can tell an
// untouched block from one that was rewritten.
std::vector<int> blockWords(RadioFake::FakePod& pod, int block)
{
    std::vector<int> words;
    for (int at = block; at < block + kBlockBytes; at += 2)
        words.push_back(pod.eepromWord(at));
    return words;
}

// Nine different values, not symmetric, so a swap of rows and columns would change the matrix.
const std::vector<double> kGain = {1, 2, 3, 4, 5, 6, 7, 8, 9};

class Tmbl3CalibrationTest : public Tmbl3Fixture
{
protected:
    // Every calibration block of the pod's current and manufacturer areas holds values.
    RadioFake::FakePod& calibratedPod(unsigned serial, double base)
    {
        // This reference points into the rig's vector and holds until the next addPod; tests with
        // two pods ignore it and look their pods up afterwards.
        RadioFake::FakePod& pod = rig.addPod(serial, 3);
        for (int area : {0, kManufacturerToUser})
        {
            // The first offset tells sensor and area apart. With base 10 the current area holds
            // 10, 11 and 12 for accelerometer, magnetometer and gyroscope, the manufacturer area
            // 110, 111 and 112.
            const double shift = area ? 100.0 : 0.0;
            storeBlock(pod, kAcc + area, kGain, {base + shift, 0, 0});
            storeBlock(pod, kMag + area, kGain, {base + shift + 1, 0, 0});
        }
        storeBlock(pod, kGyro, kGain, {base + 2, 0, 0});
        storeBlock(pod, kManufacturerGyro, kGain, {base + 102, 0, 0});
        return pod;
    }

    CvxMatrixXd scaled(double factor) { return matrix(3, kGain) * factor; }
};

} // namespace

// The EEPROM holds one gain, and the mode decides the factor applied when it is read. The stored 3
// at (0, 2) shows as 6 in mode "2", 1.5 in mode "0" and 3 in mode "1".
TEST_F(Tmbl3CalibrationTest, TheAccelerometerGainFollowsTheAccMode)
{
    struct Case
    {
        const char* mode;
        double factor;
    };
    const Case cases[] = {{"2", 2.0}, {"0", 0.5}, {"1", 1.0}};
    calibratedPod(kSerial, 10);
    BlockTest::TestedBlock& tested = block({kSerial}, true, false);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        // The result is thrown away on purpose: it clears the list, so the check after the mode
        // change sees new requests alone.
        rig.requests();
        tested.set("Acc mode", c.mode);
        EXPECT_TRUE(rig.requests().empty()) << "a new mode alone sends nothing";
        tested.command("Read Calib");
        EXPECT_TRUE(BlockTest::matricesMatch(scaled(c.factor), tested.heldValue(pin("3aGain"))));
        EXPECT_TRUE(BlockTest::matricesMatch(matrix(3, kGain), tested.heldValue(pin("3mGain"))));
    }
    EXPECT_EQ(tested.heldValue(pin("3gOff"))(0, 0), 12.0);
}

// Reading a sensor clears its mark, and a mode change marks the accelerometer again. The test
// changes the EEPROM behind the block's back, so the offset shown tells whether a sensor was
// really read.
TEST_F(Tmbl3CalibrationTest, AfterAModeChangeOnlyTheAccelerometerIsReadAgain)
{
    RadioFake::FakePod& pod = calibratedPod(kSerial, 10);
    BlockTest::TestedBlock& tested = block({kSerial}, true, false);
    tested.command("Read Calib");
    EXPECT_EQ(tested.heldValue(pin("3mOff"))(0, 0), 11.0);
    PodBlockTest::storeEepromDouble(pod, kAcc + 88, 50.0);
    PodBlockTest::storeEepromDouble(pod, kMag + 88, 51.0);
    tested.command("Read Calib");
    EXPECT_EQ(tested.heldValue(pin("3aOff"))(0, 0), 10.0) << "nothing marked: nothing read";
    // The mode must differ from the default "2" to count as a change. The magnetometer stays at 11
    // below although its EEPROM already holds 51.
    tested.set("Acc mode", "1");
    tested.command("Read Calib");
    EXPECT_EQ(tested.heldValue(pin("3aOff"))(0, 0), 50.0);
    EXPECT_EQ(tested.heldValue(pin("3mOff"))(0, 0), 11.0);
}

// Feeds a valid magnetometer offset and a gyroscope gain of the wrong shape, then compares the
// blocks with snapshots taken before the write. The accelerometer got nothing and the gyroscope's
// value was refused, so both must stay equal word for word.
TEST_F(Tmbl3CalibrationTest, WriteCalibWritesOnlyTheSensorsWithNewValues)
{
    RadioFake::FakePod& pod = calibratedPod(kSerial, 10);
    BlockTest::TestedBlock& tested = block({kSerial});
    harness.passes(2);
    const std::vector<int> acc = blockWords(pod, kAcc);
    const std::vector<int> gyro = blockWords(pod, kGyro);
    const std::vector<int> mag = blockWords(pod, kMag);
    tested.feed(pin("3mOff"), matrix(1, {7, 8, 9}), 1.0);
    tested.feed(pin("3gGain"), CvxMatrixXd::Ones(2, 3), 1.0);
    harness.passes(2);
    tested.set("transmission", "0");
    tested.command("Write Calib");
    EXPECT_EQ(blockWords(pod, kAcc), acc);
    EXPECT_EQ(blockWords(pod, kGyro), gyro) << "the 2 x 3 gain was dropped";
    EXPECT_EQ(PodBlockTest::storedEepromDouble(pod, kMag + 88 + 16), 9.0);
    // Only the offset was fed, yet the block is written whole: its gain comes from the pin, here
    // the 2 at (0, 1).
    EXPECT_EQ(PodBlockTest::storedEepromDouble(pod, kMag + 16 + 24), 2.0)
        << "the gain written as shown";
    // Compares the first four words, 8 of the 16 bytes that lie before the gain.
    const std::vector<int> written = blockWords(pod, kMag);
    EXPECT_NE(std::vector<int>(written.begin(), written.begin() + 4),
              std::vector<int>(mag.begin(), mag.begin() + 4))
        << "a new stamp";
    // The refused gain is reported once, naming its pin, even though two passes ran after the
    // feed.
    const auto log = harness.logTexts();
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line)
                            { return line.find("'3gGain#0xA00012'") != std::string::npos; }),
              1);
    // Block and pod must both be back on code 0 after the write, or they could not find each other
    // for the next command.
    EXPECT_EQ(rig.device->rfCode(), 0);
    EXPECT_EQ(pod.rfCode(), 0);
}

// Writing undoes the factor that reading applies. In mode "0" the pin shows half of the stored
// gain, so the 2 fed at (0, 1) must reach the EEPROM as 2 / 0.5 = 4.
TEST_F(Tmbl3CalibrationTest, TheAccelerometerGainIsWrittenForTheFourGRange)
{
    RadioFake::FakePod& pod = calibratedPod(kSerial, 10);
    BlockTest::TestedBlock& tested = block({kSerial}, true, false);
    tested.set("Acc mode", "0");
    tested.set("transmission", "1");
    tested.feed(pin("3aGain"), matrix(3, kGain), 1.0);
    harness.passes(2);
    tested.set("transmission", "0");
    tested.command("Write Calib");
    // Element (0, 1) lies at the fourth place of the column-by-column gain.
    EXPECT_EQ(PodBlockTest::storedEepromDouble(pod, kAcc + 16 + 24), 4.0);
}

// New values may be forgotten only after a write has succeeded. The test fails one write with a
// silent radio and another in the middle of the image, and each time repeats the command without
// feeding the pin again.
TEST_F(Tmbl3CalibrationTest, AFailedWriteKeepsTheNewCalibrationWaiting)
{
    RadioFake::FakePod& pod = calibratedPod(kSerial, 10);
    BlockTest::TestedBlock& tested = block({kSerial});
    tested.feed(pin("3mOff"), matrix(1, {7, 8, 9}), 1.0);
    harness.passes(2);
    tested.set("transmission", "0");
    rig.silence(true);
    expectFailure([&] { tested.command("Write Calib"); }, "I/O error",
                  "Error while writing Tmbl calib info");
    rig.silence(false);
    tested.command("Write Calib");
    EXPECT_EQ(PodBlockTest::storedEepromDouble(pod, kMag + 88), 7.0) << "the new values waited";
    EXPECT_EQ(rig.device->rfCode(), 0);
    EXPECT_EQ(pod.rfCode(), 0);

    // The EEPROM refuses a word before the magnetometer block: the image
    // was being sent when it failed, and the new values still wait.
    tested.set("transmission", "1");
    tested.feed(pin("3mOff"), matrix(1, {4, 5, 6}), 2.0);
    // The fed offset has to be taken in while transmission still runs, before the next line stops
    // it.
    ASSERT_TRUE(passUntilDecoded(tested));
    tested.set("transmission", "0");
    // The refused word lies at 0xFA0C + 88 = 0xFA64, below the magnetometer block at 0xFA7C, so
    // the image breaks off before the new offset is stored.
    pod.pinWord(kAcc + 88);
    expectFailure([&] { tested.command("Write Calib"); }, "I/O error",
                  "Error while writing Tmbl calib info");
    EXPECT_NE(PodBlockTest::storedEepromDouble(pod, kMag + 88), 4.0);
    // The pinned word now holds what the next image carries for it.
    tested.command("Write Calib");
    EXPECT_EQ(PodBlockTest::storedEepromDouble(pod, kMag + 88), 4.0);
    EXPECT_EQ(rig.device->rfCode(), 0);
    EXPECT_EQ(pod.rfCode(), 0);
}

// The second pod was built with base 20, so its manufacturer offsets are 120, 121 and 122. A reset
// must bring these into its current area and its pins, and leave the first pod at 10 and 11.
TEST_F(Tmbl3CalibrationTest, ResetRestoresTheSelectedPodOnly)
{
    calibratedPod(kSerial, 10);
    calibratedPod(kSecond, 20);
    // The rig keeps its pod models in a vector: references only once all are added.
    RadioFake::FakePod& first = rig.pod(kSerial);
    RadioFake::FakePod& second = rig.pod(kSecond);
    BlockTest::TestedBlock& tested = block({kSerial, kSecond});
    tested.feed(pin("3mOff", kSecond), matrix(1, {7, 8, 9}), 1.0);
    ASSERT_TRUE(passUntilDecoded(tested, kSecond));
    // Makes sure that the 7 was accepted before the reset; otherwise the last check of this test
    // would prove nothing.
    ASSERT_EQ(tested.heldValue(pin("3mOff", kSecond))(0, 0), 7.0);
    tested.set("transmission", "0");
    // The index counts from 0 in the order of the serials, so "1" selects kSecond.
    tested.set("Sensor Index", "1");
    tested.command("Reset Calib to Manuf.");
    EXPECT_EQ(PodBlockTest::storedEepromDouble(second, kAcc + 88), 120.0);
    EXPECT_EQ(PodBlockTest::storedEepromDouble(second, kGyro + 88), 122.0);
    EXPECT_EQ(PodBlockTest::storedEepromDouble(first, kAcc + 88), 10.0);
    EXPECT_EQ(tested.heldValue(pin("3mOff", kSecond))(0, 0), 121.0);
    EXPECT_EQ(tested.heldValue(pin("3mOff"))(0, 0), 11.0);
    // Had the fed 7 outlived the reset, this write would put it over the restored 121.
    tested.command("Write Calib");
    EXPECT_EQ(PodBlockTest::storedEepromDouble(second, kMag + 88), 121.0)
        << "the waiting value was dropped";
}

// Unlike the reset, the copy needs no selected pod and covers both. The current 10, 21 and 22
// replace the manufacturer's 110, 121 and 122.
TEST_F(Tmbl3CalibrationTest, CopyStoresEveryPodsCalibrationAsManufacturers)
{
    calibratedPod(kSerial, 10);
    calibratedPod(kSecond, 20);
    // The rig keeps its pod models in a vector: references only once all are added.
    RadioFake::FakePod& first = rig.pod(kSerial);
    RadioFake::FakePod& second = rig.pod(kSecond);
    BlockTest::TestedBlock& tested = block({kSerial, kSecond}, true, false);
    tested.command("Copy Calib to Manuf.");
    EXPECT_EQ(PodBlockTest::storedEepromDouble(first, kAcc + kManufacturerToUser + 88), 10.0);
    EXPECT_EQ(PodBlockTest::storedEepromDouble(second, kMag + kManufacturerToUser + 88), 21.0);
    EXPECT_EQ(PodBlockTest::storedEepromDouble(second, kManufacturerGyro + 88), 22.0);
    // The pins show the current values as well, though no Read Calib was given.
    EXPECT_EQ(tested.heldValue(pin("3gOff", kSecond))(0, 0), 22.0);
}

TEST_F(Tmbl3CalibrationTest, FailuresPutEveryChannelBackAndSayWhatFailed)
{
    struct Case
    {
        const char* command;
        const char* kind;
        const char* message;
    };
    const Case cases[] = {
        {"Read Calib", "I/O error", "Error while reading Tmbl calib info"},
        {"Reset Calib to Manuf.", "I/O error",
         "Restore manufacturing calibration data failed, please try again"},
        {"Copy Calib to Manuf.", "I/O error",
         "Copying current calib data to manufacturing failed, please try again"},
    };
    calibratedPod(kSerial, 10);
    BlockTest::TestedBlock& tested = block({kSerial}, true, false);
    // One block serves all the cases, so a command that left a channel changed would also upset
    // the next one. The channels are therefore checked after each failure.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.command);
        rig.silence(true);
        expectFailure([&] { tested.command(c.command); }, c.kind, c.message);
        rig.silence(false);
        EXPECT_EQ(rig.device->rfCode(), 0);
        EXPECT_EQ(rig.pod(kSerial).rfCode(), 0);
    }
    // The commands are disabled without pods; the operations refuse too.
    BlockTest::TestedBlock& empty = block({}, true, false);
    // Calls the filter directly, since a disabled command would not reach the operation's own
    // check.
    expectFailure([&] { filter(empty).readCalib(); }, "Runtime exception",
                  "Could not find any sensor serial");
    expectFailure([&] { filter(empty).writeCalib(); }, "Runtime exception",
                  "Could not find any sensor serial");
}
