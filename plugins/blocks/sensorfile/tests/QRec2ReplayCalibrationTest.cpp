// The data logger's replay block: the calibration of the recording on its
// pins, sent in every pass of a running replay.
#include "QRec2ReplayTestSupport.h"

using namespace SensorFileTest;
using BlockTest::m;

// Compares the matrices sent in the first pass of a replay with the entries of each fixture. A
// gain without an entry is sent as the identity and an offset as zeros.
TEST_F(QRec2ReplayTest, CalibrationPinsCarryTheEntriesInOrder)
{
    const CvxMatrixXd identity = CvxMatrixXd::Identity(3, 3);
    const CvxMatrixXd zeros = CvxMatrixXd::Zero(1, 3);
    // Fills a matrix of three columns with consecutive numbers in storage order: counting(10, 1)
    // is 10, 11, 12.
    const auto counting = [](double first, Eigen::Index rows)
    {
        CvxMatrixXd value(rows, 3);
        for (Eigen::Index i = 0; i < value.size(); ++i)
            value.data()[i] = first + static_cast<double>(i);
        return value;
    };
    // The numbers run on from entry to entry, 1 to 9, 10 to 12, 13 to 21 and 22 to 24, so a shift
    // by one element or one entry shows.
    const std::vector<CvxMatrixXd> listed = {counting(1, 3), counting(10, 1), counting(13, 3),
                                             counting(22, 1)};
    struct CalibCase
    {
        std::string fixture;
        std::vector<CvxMatrixXd> pins;
    };
    const std::vector<CalibCase> cases = {
        {"cols8.qrec", {identity, zeros, identity, zeros}},
        {"entries4.qrec", listed},
        {"renamed.qrec", listed},
        // Eight values: the last element of the first gain keeps its 1.
        {"short_entries.qrec",
         {BlockTest::matrix(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 1}), zeros, identity, zeros}},
        {"gyro_entries4.qrec", {listed[0], listed[1], listed[2], listed[3], identity, zeros}},
        {"cols11.qrec",
         {listed[0], listed[1], listed[2], listed[3], counting(25, 3), counting(34, 1)}},
    };
    for (const CalibCase& c : cases)
    {
        SCOPED_TRACE(c.fixture);
        BlockTest::TestedBlock& block = create();
        // The load has to come before the links below, since it decides whether the block has
        // gyroscope pins.
        block.set("Load File", qrec2Fixture(c.fixture));
        std::vector<PassSink*> gyroSinks;
        if (c.pins.size() == 6)
            for (const char* pin : {"3gGain", "3gOff"})
                gyroSinks.push_back(&sinks.link(block, pin));
        block.set("Replay", "1");
        const double before = BlockTest::engineNow();
        harness.pass();
        const double after = BlockTest::engineNow();
        const char* fixed[] = {"3aGain", "3aOff", "3mGain", "3mOff"};
        for (std::size_t i = 0; i < c.pins.size(); ++i)
        {
            // The first four pins are read through the block and the other two through their own
            // sinks: i = 4 is "3gGain" at index 0.
            const BlockTest::PassOutput& output =
                i < 4 ? block.output(fixed[i]) : gyroSinks[i - 4]->passes.back();
            ASSERT_TRUE(output) << i;
            EXPECT_EQ(output->value, c.pins[i]) << i;
            EXPECT_GE(output->time, before);
            EXPECT_LE(output->time, after);
        }
        harness.destroy(block);
    }
}

TEST_F(QRec2ReplayTest, CalibrationIsSentInEveryRunningPassOnly)
{
    // The first pass comes before "Replay". Then 5 is output at 0.01, 3 is dropped because it goes
    // back, the paused pass gives nothing, and 6 is one step after 5 and so gets 0.02. The seven
    // stamps below follow this order.
    BlockTest::TestedBlock& block = load(counters(100, {5, 3, 6}), {{"Keep file frequency", "1"}});
    // One flag per pass, true where "3aGain" sent a value.
    const auto flushed = [&block]
    {
        std::vector<bool> passes;
        for (const BlockTest::PassOutput& pass : block.outputs("3aGain"))
            passes.push_back(pass.has_value());
        return passes;
    };
    harness.pass();
    block.set("Replay", "1");
    // Records 5 and 3 (dropped), a pause, record 6, the end.
    harness.passes(2);
    block.set("Pause", "1");
    harness.pass();
    block.set("Pause", "0");
    harness.passes(2);
    // The second of the last two passes finds the end of the recording and stops the replay. It
    // still counts as a running pass and sends the calibration.
    EXPECT_EQ(block.get("Replay"), "0");
    harness.pass();
    // Calibration and samples differ in the passes of the dropped record and of the end: the
    // matrices are sent there, a sample is not.
    EXPECT_EQ(flushed(), (std::vector<bool>{false, true, true, false, true, true, false}));
    expectNear({-1, 0.01, -1, -1, 0.02, -1, -1}, stampsOf(block.outputs("3a")));
}
