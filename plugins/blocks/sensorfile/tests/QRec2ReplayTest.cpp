// The data logger's replay block: what a load accepts, the writable flags,
// pacing on a fake clock, the frame-loss ratio, the calibration pins and the
// end of a recording. Fixtures come from make_qrec2_fixtures.py.
#include "QRec2TestSupport.h"
#include "ReplayTestSupport.h"

#include "BlockTest/FakeTimeSource.h"
#include "BlockTest/PassTable.h"
#include "TestSupport.h"

#include "Weft/Core/AbstractProperty.h"

#include <gtest/gtest.h>

#include <set>

using namespace SensorFileTest;
using BlockTest::m;
using Settings = std::vector<std::pair<std::string, std::string>>;

namespace
{

const std::vector<std::string> kOptions = {
    "Load File",   "Replay",      "Pause",           "AutoReplay",   "Keep file frequency",
    "Force Ticks", "SampleDelay", "RecordFrequency", "Calib Version"};

std::string fixture(const std::string& name)
{
    return std::string(SENSOR_FILE_TEST_DIR) + "/data/qrec2/" + name;
}

// A recording of the profile without the gyroscope, one record per counter.
RecordingContent counters(double frequency, const std::vector<double>& counts)
{
    RecordingContent content{{{"COUNT", kUint16}}, frequency, {}};
    for (const char* name : {"ACCX", "ACCY", "ACCZ", "MAGX", "MAGY", "MAGZ"})
        content.columns.push_back({name, kInt16});
    content.columns.push_back({"INFO", kUint8});
    for (const double count : counts)
        content.rows.push_back({count, count, 2, 3, 4, 5, 6, 1});
    return content;
}

std::set<std::string> writableOptions(const BlockTest::TestedBlock& block)
{
    std::set<std::string> writable;
    for (const std::string& option : kOptions)
        if (block.filter().properties().get(option).isWritable())
            writable.insert(option);
    return writable;
}

bool hasPin(const BlockTest::TestedBlock& block, const std::string& pin)
{
    const std::vector<std::string> names = outputNames(block);
    return std::find(names.begin(), names.end(), pin) != names.end();
}

// The times flushed on an output over the passes, nothing noted as -1.
std::vector<double> stampsOf(const std::vector<BlockTest::PassOutput>& passes)
{
    std::vector<double> stamps;
    for (const BlockTest::PassOutput& pass : passes)
        stamps.push_back(pass ? pass->time : -1.0);
    return stamps;
}

void expectNear(const std::vector<double>& expected, const std::vector<double>& actual)
{
    ASSERT_EQ(expected.size(), actual.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(expected[i], actual[i], 1e-12) << "pass " << i + 1;
}

class QRec2ReplayTest : public ::testing::Test
{
protected:
    BlockTest::TestedBlock& create(const std::string& name = "replay")
    {
        return harness.create("FilterReplayQRec2Format", name);
    }

    BlockTest::TestedBlock& load(const RecordingContent& content, const Settings& settings = {},
                                 const std::string& name = "replay")
    {
        const std::string path = folder.file(name + ".qrec");
        writeRecording(path, content);
        BlockTest::TestedBlock& block = create(name);
        block.set("Load File", path);
        for (const auto& [property, value] : settings)
            block.set(property, value);
        return block;
    }

    BlockTest::FakeTimeSource clock;
    BlockTest::BlockHarness harness{kPlugin};
    LinkedSinks sinks{harness};
    TestSupport::TempDir folder;
};

} // namespace

TEST_F(QRec2ReplayTest, LoadsAcceptOnlyRecordingsOfTheProfile)
{
    struct LoadCase
    {
        std::string name;
        std::string path;
        // Empty: accepted.
        std::string kind;
        std::string message;
        bool gyro = false;
        std::string frequency = "100";
        std::string calibVersion = "2";
    };
    const std::string text = folder.file("text.sf");
    writeRecording(text, counters(100, {1}), false);
    const std::string invalid = "File format is not valid";
    const std::vector<LoadCase> cases = {
        {"8 columns", fixture("cols8.qrec"), "", ""},
        {"11 columns", fixture("cols11.qrec"), "", "", true, "200"},
        {"older types", fixture("older_v1.qrec"), "", "", false, "100", "1"},
        {"5 entries", fixture("entries5.qrec"), "Data error", invalid},
        {"count", fixture("count_lower.qrec"), "Data error", invalid},
        {"INFO int8", fixture("info_int8.qrec"), "Data error", invalid},
        {"older types with version 2", fixture("older_v2.qrec"), "Data error", invalid},
        {"text", text, "Bad data format",
         "Format error in file : '" + text + "', check binary mode!"},
        {"missing", folder.file("missing.qrec"), "File not found", folder.file("missing.qrec")},
        {"no file name", folder.file("") + "/", "I/O error", "File not valid."},
    };
    BlockTest::TestedBlock& block = create();
    for (const LoadCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A recording with the gyroscope first: its pins go only with a
        // load that succeeds.
        block.set("Load File", fixture("cols11.qrec"));
        block.set("AutoReplay", "1");
        if (c.kind.empty())
        {
            block.set("Load File", c.path);
            EXPECT_EQ(block.get("AutoReplay"), "0");
            EXPECT_TRUE(block.filter().properties().get("Replay").isWritable());
        }
        else
        {
            BlockTest::expectFailure([&] { block.set("Load File", c.path); }, c.kind.c_str(),
                                     c.message);
            EXPECT_EQ(writableOptions(block), std::set<std::string>{"Load File"});
        }
        const bool gyroPins = c.kind.empty() ? c.gyro : true;
        for (const char* pin : {"3g", "3gGain", "3gOff"})
            EXPECT_EQ(hasPin(block, pin), gyroPins) << pin;
        if (c.kind.empty() || c.kind == "Data error")
        {
            EXPECT_EQ(block.get("RecordFrequency"), c.frequency);
            EXPECT_EQ(block.get("Calib Version"), c.calibVersion);
        }
    }
}

TEST_F(QRec2ReplayTest, WritableFlagsFollowTheState)
{
    using Names = std::set<std::string>;
    const Names loaded = {"Load File",   "Replay",      "AutoReplay",
                          "Force Ticks", "SampleDelay", "Keep file frequency"};
    const Names byFrequency = {"Load File", "Replay", "AutoReplay", "Keep file frequency"};
    const Names byTicks = {"Load File", "Replay", "AutoReplay", "Force Ticks", "SampleDelay"};
    struct Step
    {
        std::string property;
        std::string value;
        Names writable;
    };
    const std::vector<Step> steps = {
        {"Load File", fixture("cols8.qrec"), loaded},
        {"Replay", "1", {"Replay", "Pause"}},
        {"Replay", "0", loaded},
        {"Keep file frequency", "1", byFrequency},
        {"Replay", "1", {"Replay", "Pause"}},
        {"Replay", "0", byFrequency},
        {"Keep file frequency", "0", loaded},
        {"Force Ticks", "1", byTicks},
        {"Replay", "1", {"Replay", "Pause"}},
        {"Replay", "0", byTicks},
        {"Load File", fixture("frequency0.qrec"), byTicks},
        {"Replay", "1", {"Replay", "Pause"}},
        {"Replay", "0", byTicks},
        {"Load File", "", {"Load File"}},
    };
    BlockTest::TestedBlock& block = create();
    EXPECT_EQ(writableOptions(block), Names{"Load File"});
    BlockTest::expectFailure([&] { block.set("Replay", "1"); }, "No permission",
                             "Property 'Replay' is not writable");
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.property + " := " + step.value);
        block.set(step.property, step.value);
        EXPECT_EQ(writableOptions(block), step.writable);
    }

    // A load clears the options.
    block.set("Load File", fixture("cols8.qrec"));
    block.set("AutoReplay", "1");
    block.set("Keep file frequency", "1");
    block.set("Replay", "1");
    block.set("Pause", "1");
    block.set("Replay", "0");
    EXPECT_EQ(block.get("Pause"), "0");
    block.set("Load File", fixture("cols8.qrec"));
    for (const char* option :
         {"Replay", "Pause", "AutoReplay", "Force Ticks", "Keep file frequency"})
        EXPECT_EQ(block.get(option), "0") << option;
    block.set("Force Ticks", "1");
    block.set("Load File", fixture("cols8.qrec"));
    EXPECT_EQ(block.get("Force Ticks"), "0");
}

TEST_F(QRec2ReplayTest, PacingFollowsTheModeAndTheCounterSteps)
{
    struct PacingCase
    {
        std::string name;
        RecordingContent content;
        Settings settings;
        std::vector<std::int64_t> sleeps;
        // Per pass; -1: nothing output.
        std::vector<double> stamps;
    };
    const Settings byFrequency = {{"Keep file frequency", "1"}};
    const Settings noDelay = {{"Force Ticks", "1"}, {"SampleDelay", "0"}};
    const std::vector<PacingCase> cases = {
        {"file frequency",
         counters(200, {10, 11, 13}),
         byFrequency,
         {5, 5, 10},
         {0.005, 0.010, 0.020}},
        {"ticks without delay", counters(200, {10, 11, 13}), noDelay, {}, {0.005, 0.010, 0.020}},
        {"ticks",
         counters(200, {10, 11, 13}),
         {{"Force Ticks", "1"}},
         {10, 10, 20},
         {0.01, 0.02, 0.04}},
        {"neither", counters(200, {10, 11, 13}), {}, {}, {0, 0, 0}},
        {"wrap",
         counters(100, {65534, 65535, 0, 1}),
         byFrequency,
         {10, 10, 10, 10},
         {0.01, 0.02, 0.03, 0.04}},
        {"back", counters(100, {100, 50, 101}), byFrequency, {10, 10}, {0.01, -1, 0.02}},
        {"no frequency", counters(0, {5, 6}), noDelay, {}, {0.01, 0.02}},
        // 300 ms in slices of 50, the record output when the pause is over.
        {"long pause",
         counters(100, {10, 40}),
         byFrequency,
         {10, 50, 50, 50, 50, 50, 50},
         {0.01, -1, -1, -1, -1, -1, 0.31}},
    };
    for (const PacingCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        clock.sleeps.clear();
        BlockTest::TestedBlock& block = load(c.content, c.settings);
        block.set("Replay", "1");
        harness.passes(static_cast<int>(c.stamps.size()));
        EXPECT_EQ(clock.sleeps, c.sleeps);
        expectNear(c.stamps, stampsOf(block.outputs("3a")));
        harness.destroy(block);
    }
}

TEST_F(QRec2ReplayTest, ARecordingWithoutFrequencyShowsItAfterTheFirstRecord)
{
    BlockTest::TestedBlock& block = create();
    block.set("Load File", fixture("frequency0.qrec"));
    EXPECT_FALSE(block.filter().properties().get("Keep file frequency").isWritable());
    block.set("Replay", "1");
    harness.passes(2);
    const std::vector<BlockTest::PassOutput>& frames = block.outputs("FrameNumber");
    ASSERT_TRUE(frames[0] && frames[1]);
    EXPECT_EQ(frames[0]->value, m({5, 0, 0}));
    EXPECT_EQ(frames[1]->value, m({6, 0, 100}));
}

TEST_F(QRec2ReplayTest, TheLossRatioGoesWithTheFrameCounter)
{
    struct LossCase
    {
        std::string name;
        std::vector<double> counts;
        // The ratio from this record on (counting from 0); 0 before.
        std::size_t from;
        double ratio;
    };
    std::vector<double> everyOther;
    for (int count = 0; count <= 210; count += 2)
        everyOther.push_back(count);
    std::vector<double> fromThousand;
    for (int count = 1000; count <= 1300; ++count)
        fromThousand.push_back(count);
    const std::vector<LossCase> cases = {
        {"every other", everyOther, 100, 0.5},
        {"from 1000 without gaps", fromThousand, 0, 0.0},
    };
    for (const LossCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        BlockTest::TestedBlock& block = load(counters(100, c.counts));
        block.set("Replay", "1");
        harness.passes(static_cast<int>(c.counts.size()));
        const std::vector<BlockTest::PassOutput>& frames = block.outputs("FrameNumber");
        ASSERT_EQ(frames.size(), c.counts.size());
        for (std::size_t i = 0; i < frames.size(); ++i)
        {
            ASSERT_TRUE(frames[i]) << i;
            EXPECT_EQ(frames[i]->value(0, 0), c.counts[i]);
            EXPECT_EQ(frames[i]->value(0, 1), i >= c.from ? c.ratio : 0.0) << "record " << i;
        }
        harness.destroy(block);
    }
}

TEST_F(QRec2ReplayTest, CalibrationPinsCarryTheEntriesInOrder)
{
    const CvxMatrixXd identity = CvxMatrixXd::Identity(3, 3);
    const CvxMatrixXd zeros = CvxMatrixXd::Zero(1, 3);
    const auto counting = [](double first, Eigen::Index rows)
    {
        CvxMatrixXd value(rows, 3);
        for (Eigen::Index i = 0; i < value.size(); ++i)
            value.data()[i] = first + static_cast<double>(i);
        return value;
    };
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
        block.set("Load File", fixture(c.fixture));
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
    BlockTest::TestedBlock& block = load(counters(100, {5, 3, 6}), {{"Keep file frequency", "1"}});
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
    EXPECT_EQ(block.get("Replay"), "0");
    harness.pass();
    EXPECT_EQ(flushed(), (std::vector<bool>{false, true, true, false, true, true, false}));
    expectNear({-1, 0.01, -1, -1, 0.02, -1, -1}, stampsOf(block.outputs("3a")));
}

TEST_F(QRec2ReplayTest, TheEndStopsOrStartsAgainAndReplayRestarts)
{
    BlockTest::TestedBlock& cut = create("cut");
    cut.set("Load File", fixture("cut.qrec"));
    cut.set("Force Ticks", "1");
    cut.set("Replay", "1");
    harness.passes(4);
    expectNear({0.01, 0.02, -1, -1}, stampsOf(cut.outputs("3a")));
    EXPECT_EQ(cut.get("Replay"), "0");

    // Counters 0, 2: the third record (0 again) starts the next round.
    BlockTest::TestedBlock& again =
        load(counters(100, {0, 2}), {{"Force Ticks", "1"}, {"AutoReplay", "1"}}, "again");
    again.set("Replay", "1");
    harness.passes(4);
    expectNear({0.01, 0.03, -1, 0.04}, stampsOf(again.outputs("3a")));
    // The loss counter runs on: 2 to 0 counts as the counter wrapping.
    EXPECT_EQ(again.outputs("FrameNumber").back()->value, m({0, 65534.0 / 65536, 100}));
    again.set("Replay", "1");
    harness.pass();
    EXPECT_NEAR(again.outputs("3a").back()->time, 0.01, 1e-12);
    EXPECT_EQ(again.outputs("3a").back()->value, m({0, 2, 3}));
}
