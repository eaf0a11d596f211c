// The data logger's replay block: what a load accepts, the writable flags,
// pacing on a fake clock, the frame-loss ratio and the end of a recording.
// Fixtures come from make_qrec2_fixtures.py.
#include "QRec2ReplayTestSupport.h"

using namespace SensorFileTest;
using BlockTest::m;

// Each case starts from a loaded recording with 11 columns, so that what a load changes and what a
// refused one leaves behind can both be seen.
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
    // The same kind of recording written as text, to be refused by its format before its columns
    // matter.
    const std::string text = folder.file("text.sf");
    writeRecording(text, counters(100, {1}), false);
    const std::string invalid = "File format is not valid";
    const std::vector<LoadCase> cases = {
        {"8 columns", qrec2Fixture("cols8.qrec"), "", ""},
        {"11 columns", qrec2Fixture("cols11.qrec"), "", "", true, "200"},
        {"older types", qrec2Fixture("older_v1.qrec"), "", "", false, "100", "1"},
        {"5 entries", qrec2Fixture("entries5.qrec"), "Data error", invalid},
        {"count", qrec2Fixture("count_lower.qrec"), "Data error", invalid},
        {"INFO int8", qrec2Fixture("info_int8.qrec"), "Data error", invalid},
        {"older types with version 2", qrec2Fixture("older_v2.qrec"), "Data error", invalid},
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
        block.set("Load File", qrec2Fixture("cols11.qrec"));
        // Switched on so that the load below has an option to clear.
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
            // A refused load leaves no recording to replay, so only another load is possible.
            EXPECT_EQ(writableOptions(block), std::set<std::string>{"Load File"});
        }
        // A refused load keeps the gyroscope pins of the recording before it; an accepted one has
        // them only if its own columns call for it.
        const bool gyroPins = c.kind.empty() ? c.gyro : true;
        for (const char* pin : {"3g", "3gGain", "3gOff"})
            EXPECT_EQ(hasPin(block, pin), gyroPins) << pin;
        // With a "Data error" the file's header was read before the refusal, so its frequency is
        // shown: 100, not the 200 of the recording loaded before. The other refusals come earlier
        // and are left out.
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
    // Both ways of pacing are open after a load. Choosing one locks the other, as the two sets
    // below show: keeping the file's frequency takes away the ticks and their delay, and the ticks
    // take away the file's frequency.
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
    // Each step builds on the state the previous one left, so their order matters. While
    // replaying, only "Replay" and "Pause" are writable, and stopping brings back the set from
    // before. "frequency0.qrec" has no frequency to keep, so it offers only the ticks even though
    // the load has cleared "Force Ticks".
    const std::vector<Step> steps = {
        {"Load File", qrec2Fixture("cols8.qrec"), loaded},
        {"Replay", "1", {"Replay", "Pause"}},
        {"Replay", "0", loaded},
        {"Keep file frequency", "1", byFrequency},
        {"Replay", "1", {"Replay", "Pause"}},
        {"Replay", "0", byFrequency},
        {"Keep file frequency", "0", loaded},
        {"Force Ticks", "1", byTicks},
        {"Replay", "1", {"Replay", "Pause"}},
        {"Replay", "0", byTicks},
        {"Load File", qrec2Fixture("frequency0.qrec"), byTicks},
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
    block.set("Load File", qrec2Fixture("cols8.qrec"));
    block.set("AutoReplay", "1");
    block.set("Keep file frequency", "1");
    block.set("Replay", "1");
    block.set("Pause", "1");
    // Stopping during a pause ends the pause too.
    block.set("Replay", "0");
    EXPECT_EQ(block.get("Pause"), "0");
    block.set("Load File", qrec2Fixture("cols8.qrec"));
    for (const char* option :
         {"Replay", "Pause", "AutoReplay", "Force Ticks", "Keep file frequency"})
        EXPECT_EQ(block.get(option), "0") << option;
    // Checked with a load of its own, because "Force Ticks" and "Keep file frequency" cannot both
    // be on.
    block.set("Force Ticks", "1");
    block.set("Load File", qrec2Fixture("cols8.qrec"));
    EXPECT_EQ(block.get("Force Ticks"), "0");
}

TEST_F(QRec2ReplayTest, PacingFollowsTheModeAndTheCounterSteps)
{
    struct PacingCase
    {
        std::string name;
        RecordingContent content;
        Settings settings;
        // The waits asked of the fake clock, in milliseconds.
        std::vector<std::int64_t> sleeps;
        // Per pass; -1: nothing output.
        std::vector<double> stamps;
    };
    const Settings byFrequency = {{"Keep file frequency", "1"}};
    // Without a delay nothing sleeps, but the stamps still advance: by the file's period, or by
    // 0.01 s a step if the file gives no frequency.
    const Settings noDelay = {{"Force Ticks", "1"}, {"SampleDelay", "0"}};
    // A record waits for its counter steps times the period, and the first one counts as one step.
    // At 200 per second the period is 5 ms, so 10, 11, 13 sleep 5, 5 and 10 ms and are stamped
    // 0.005, 0.010 and 0.020. A counter that goes back is dropped without a wait, and the next
    // step is taken from the last record output: after 100 and 50, 101 is one step. From 65535 to
    // 0 is one step as well.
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
        // All cases share the clock, so the waits of the one before have to go.
        clock.sleeps.clear();
        BlockTest::TestedBlock& block = load(c.content, c.settings);
        block.set("Replay", "1");
        // One pass per expected stamp; a long wait takes several passes, each with one slice and
        // no output until the last.
        harness.passes(static_cast<int>(c.stamps.size()));
        EXPECT_EQ(clock.sleeps, c.sleeps);
        expectNear(c.stamps, stampsOf(block.outputs("3a")));
        harness.destroy(block);
    }
}

TEST_F(QRec2ReplayTest, ARecordingWithoutFrequencyShowsItAfterTheFirstRecord)
{
    BlockTest::TestedBlock& block = create();
    block.set("Load File", qrec2Fixture("frequency0.qrec"));
    EXPECT_FALSE(block.filter().properties().get("Keep file frequency").isWritable());
    block.set("Replay", "1");
    harness.passes(2);
    const std::vector<BlockTest::PassOutput>& frames = block.outputs("FrameNumber");
    // Fatal, as the next lines look into both outputs.
    ASSERT_TRUE(frames[0] && frames[1]);
    // The elements are the counter, the loss ratio and the frequency. The file has 0 for the last;
    // from the second record on it is shown as 100.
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
    // Counts 0, 2, 4 and so on: record 100 has the count 200, which closes the first window with
    // 200 steps and 100 arrivals, a ratio of 0.5. The five records after it do not fill another
    // window.
    for (int count = 0; count <= 210; count += 2)
        everyOther.push_back(count);
    std::vector<double> fromThousand;
    // Starting at 1000 must not count as 1000 lost frames, so the ratio stays 0 throughout.
    for (int count = 1000; count <= 1300; ++count)
        fromThousand.push_back(count);
    const std::vector<LossCase> cases = {
        {"every other", everyOther, 100, 0.5},
        {"from 1000 without gaps", fromThousand, 0, 0.0},
    };
    for (const LossCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // No option is set, so nothing waits and each pass outputs one record.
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

TEST_F(QRec2ReplayTest, TheEndStopsOrStartsAgainAndReplayRestarts)
{
    BlockTest::TestedBlock& cut = create("cut");
    cut.set("Load File", qrec2Fixture("cut.qrec"));
    cut.set("Force Ticks", "1");
    cut.set("Replay", "1");
    // Two whole records, then the pass that meets the cut end and stops the replay, then one pass
    // with nothing to do.
    harness.passes(4);
    expectNear({0.01, 0.02, -1, -1}, stampsOf(cut.outputs("3a")));
    EXPECT_EQ(cut.get("Replay"), "0");

    // Counters 0, 2: the third record (0 again) starts the next round.
    BlockTest::TestedBlock& again =
        load(counters(100, {0, 2}), {{"Force Ticks", "1"}, {"AutoReplay", "1"}}, "again");
    again.set("Replay", "1");
    harness.passes(4);
    // The end takes a pass without output. The new round goes on from the old time, and its first
    // record counts as one step: 0.03 becomes 0.04.
    expectNear({0.01, 0.03, -1, 0.04}, stampsOf(again.outputs("3a")));
    // The loss counter runs on: 2 to 0 counts as the counter wrapping.
    EXPECT_EQ(again.outputs("FrameNumber").back()->value, m({0, 65534.0 / 65536, 100}));
    // Set while the replay is still running: this starts from the first record again with the time
    // reset, where going on would have given 0.06.
    again.set("Replay", "1");
    harness.pass();
    EXPECT_NEAR(again.outputs("3a").back()->time, 0.01, 1e-12);
    EXPECT_EQ(again.outputs("3a").back()->value, m({0, 2, 3}));
}
