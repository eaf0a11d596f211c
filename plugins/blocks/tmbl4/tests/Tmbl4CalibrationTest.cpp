// The pods' calibration sector: read into the calibration outputs at every
// start, new values taken from the inputs and the sector written back whole.
#include "Tmbl4TestSupport.h"

#include "BlockTest/MatrixCompare.h"
#include "WeftTest/ExpectFailure.h"

#include <algorithm>
#include <cmath>

using namespace Tmbl4Test;
using BlockTest::matrix;
using WeftTest::expectFailure;

namespace
{

constexpr int kAccBlock = 0xFC80;
constexpr int kGyroBlock = 0xFD40;
// The offsets follow the gains: nine doubles of 8 bytes take 72 bytes.
constexpr int kOffsetAt = 72;
// The length is given because the text ends in a zero byte, at which a string made from the bare
// literal would stop.
const std::string kWordWrite("\x02\x8C\x01\x00", 4);
const std::string kErase("\x02\x8C\x03\x22", 4);

long count(const std::vector<std::string>& requests, const std::string& request)
{
    return std::count(requests.begin(), requests.end(), request);
}

class Tmbl4CalibrationTest : public Tmbl4Fixture
{
};

} // namespace

TEST_F(Tmbl4CalibrationTest, EveryStartReadsTheSectorWithGainsStoredColumnByColumn)
{
    // The pod is added before the block is made, so the stored values are in place when the first
    // start reads them.
    RadioFake::FakePod& pod = rig.addPod(kSerial, 4);
    // Gain (r, c) at block + 8 (3c + r).
    const std::vector<double> gain = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // The pin matrix is row by row, the store column by column: for r = 1 and c = 2 the value
    // gain[5] = 6 goes to offset 8 * 7 = 56.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            PodBlockTest::storeEepromDouble(pod, kGyroBlock + 8 * (3 * c + r), gain[3 * r + c]);
    PodBlockTest::storeEepromDouble(pod, kAccBlock + kOffsetAt + 8, -0.25);
    BlockTest::TestedBlock& tested = block({kSerial});
    harness.passes(2);
    EXPECT_TRUE(BlockTest::matricesMatch(matrix(3, gain), tested.heldValue(pin("3gGain"))));
    EXPECT_EQ(tested.heldValue(pin("3aOff"))(0, 1), -0.25);
    // Needs isnan, as NaN compares unequal even to itself.
    EXPECT_TRUE(std::isnan(tested.heldValue(pin("3aOff"))(0, 0))) << "an erased double";

    // Changes the pod's store behind the block's back: a block that kept its first reading would
    // still show NaN.
    PodBlockTest::storeEepromDouble(pod, kAccBlock + kOffsetAt, 7.5);
    tested.set("transmission", "0");
    tested.command("Read Calib");
    EXPECT_EQ(tested.heldValue(pin("3aOff"))(0, 0), 7.5) << "read again, every time";
    EXPECT_EQ(rig.device->rfCode(), 0);
    EXPECT_EQ(pod.rfCode(), 0);
}

TEST_F(Tmbl4CalibrationTest, OnlyNewCalibrationIsWrittenAndThenTheWholeSector)
{
    BlockTest::TestedBlock& tested = block({kSerial});
    harness.passes(2);
    tested.set("transmission", "0");
    // Clears the recorded requests, so that the counts below cover the command alone.
    rig.requests();
    tested.command("Write Calib");
    EXPECT_EQ(count(rig.requests(), kWordWrite), 0) << "nothing new: the pod is not touched";

    tested.set("transmission", "1");
    tested.feed(pin("3gOff"), matrix(1, {1, 2, 3}), 1.0);
    // A gain has to be 3 x 3, so this one is refused while the gyroscope offset fed beside it is
    // accepted.
    tested.feed(pin("3aGain"), CvxMatrixXd::Ones(2, 3), 1.0);
    harness.passes(2);
    tested.set("transmission", "0");
    rig.requests();
    tested.command("Write Calib");
    const std::vector<std::string> sent = rig.requests();
    EXPECT_EQ(count(sent, kErase), 1);
    // The count is for the whole sector, although only three values are new.
    EXPECT_EQ(count(sent, kWordWrite), 146);
    // The third offset lies 16 bytes after the first, so it must read back as 3.
    EXPECT_EQ(PodBlockTest::storedEepromDouble(rig.pod(kSerial), kGyroBlock + kOffsetAt + 16), 3.0);
    EXPECT_TRUE(std::isnan(PodBlockTest::storedEepromDouble(rig.pod(kSerial), kAccBlock)))
        << "the 2 x 3 gain was dropped: the erased value read back stays";
    const auto log = harness.logTexts();
    // The refusal is logged once, not again on each later pass or by the write command.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line)
                            { return line.find("'3aGain#0xB00012'") != std::string::npos; }),
              1);

    tested.command("Write Calib");
    EXPECT_EQ(count(rig.requests(), kWordWrite), 0) << "written once";
}

TEST_F(Tmbl4CalibrationTest, AFailedSectorWriteKeepsTheNewCalibrationWaiting)
{
    BlockTest::TestedBlock& tested = block({kSerial});
    harness.passes(2);
    tested.feed(pin("3gOff"), matrix(1, {1, 2, 3}), 1.0);
    harness.passes(2);
    tested.set("transmission", "0");
    // The pod falls silent only after the new offset was taken in and the stream stopped, so the
    // write is the step that fails.
    rig.silence(true);
    expectFailure([&] { tested.command("Write Calib"); }, "I/O error",
                  "Error while writing Tmbl calib info");
    rig.silence(false);
    rig.requests();
    tested.command("Write Calib");
    EXPECT_EQ(count(rig.requests(), kWordWrite), 146) << "the new values waited";
    // The second offset, fed before the failure and not fed again since.
    EXPECT_EQ(PodBlockTest::storedEepromDouble(rig.pod(kSerial), kGyroBlock + kOffsetAt + 8), 2.0);
    EXPECT_EQ(rig.device->rfCode(), 0);
    EXPECT_EQ(rig.pod(kSerial).rfCode(), 0);
}

TEST_F(Tmbl4CalibrationTest, AnEmptyListIsNoError)
{
    // Connected but without pods, so both loops have nothing to visit. The methods are called
    // directly, and an exception would fail the test.
    BlockTest::TestedBlock& tested = block({}, true, false);
    auto& filter = dynamic_cast<Weft::Blocks::Tmbl4::FilterTMBL4&>(tested.filter());
    filter.readCalib();
    filter.writeCalib();
}
