// The sensor file replay block: column grouping, pacing on a fake clock, the
// end of the file, manual names, refused loads and the writability states.
#include "ReplayTestSupport.h"

#include "BlockTest/FakeTimeSource.h"
#include "BlockTest/PassTable.h"
#include "TestSupport.h"

#include "Weft/Blocks/SensorFile/ColumnGrouping.h"
#include "Weft/Core/AbstractProperty.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace SensorFileTest;
using BlockTest::m;
using Settings = std::vector<std::pair<std::string, std::string>>;

namespace
{

// Replays small recordings through the replay block and compares, pass by pass, what its output
// pins flush and how long it asks the fake clock to wait. A typical test describes a recording as
// columns, frequency and rows, lets the fixture write and load it, links sinks to the pins, sets
// "Replay" and then runs passes. Order matters: settings that shape the pins come before the load,
// and sinks are linked before the passes they are to note. Clock, harness, sinks and folder are
// shared by all blocks of one test.
class ReplaySensorFileTest : public ::testing::Test
{
protected:
    // The recording takes the block's name, so two blocks alive in one test need two names to keep
    // their files apart.
    BlockTest::TestedBlock& load(const RecordingContent& content, const Settings& settings = {},
                                 const std::string& name = "replay")
    {
        const std::string path = folder.file(name + ".sf");
        writeRecording(path, content);
        BlockTest::TestedBlock& block = harness.create("FilterReplaySensorFile", name);
        // Applied in the order given, since one setting can unlock the next: "SampleDelay" takes a
        // value only while "EnableFileTimeStamp" is 0.
        for (const auto& [property, value] : settings)
            block.set(property, value);
        // The load comes last because the pins are made from the settings in force at that moment,
        // and a later change of "Binary" or "Auto Detect Output" blocks the replay until a reload.
        block.set("Load File", path);
        return block;
    }

    // The times flushed on pin over the passes run, nothing noted as -1.
    std::vector<double> stamps(const PassSink& sink) const
    {
        // Rows in these tests have positive times, so -1 can mark an empty pass in a plain list of
        // numbers.
        std::vector<double> result;
        for (const BlockTest::PassOutput& pass : sink.passes)
            result.push_back(pass ? pass->time : -1.0);
        return result;
    }

    BlockTest::FakeTimeSource clock;
    BlockTest::BlockHarness harness{kPlugin};
    // Must stay below the harness: the destructor of the sinks takes them out of the harness's
    // flow, so it has to run first.
    LinkedSinks sinks{harness};
    TestSupport::TempDir folder;
};

// X is twice the count, so a value on the pin tells which row it came from: 4 on X is the row with
// count 2.
RecordingContent counted(double frequency, std::vector<double> counts)
{
    RecordingContent content{{{"COUNT", kUint16}, {"X", kDouble}}, frequency, {}};
    for (const double count : counts)
        content.rows.push_back({count, count * 2});
    return content;
}

// TIME is a column like the others until "TimeStampMode" and "TimeStampColName" select it; X is
// the same in every row because only the times matter.
RecordingContent timed(double frequency, std::vector<double> times)
{
    RecordingContent content{{{"TIME", kDouble}, {"X", kDouble}}, frequency, {}};
    for (const double time : times)
        content.rows.push_back({time, 1});
    return content;
}

// A row output in the last of passes passes, nothing before.
std::vector<double> after(int passes, double stamp)
{
    // passes must be at least 1. after(2, 0.6) gives {-1, 0.6}: one pass spent waiting, then the
    // row.
    std::vector<double> stamps(static_cast<std::size_t>(passes - 1), -1.0);
    stamps.push_back(stamp);
    return stamps;
}

// Lines up the expectations of successive rows: join({{0.01}, after(2, 0.6)}) gives {0.01, -1,
// 0.6}, one entry per pass.
template <class T> std::vector<T> join(std::initializer_list<std::vector<T>> parts)
{
    std::vector<T> joined;
    for (const std::vector<T>& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

} // namespace

TEST(ColumnGroupingTest, NeighboursSharingALeadingPartMakeOnePin)
{
    struct GroupCase
    {
        std::vector<std::string> columns;
        // The shortest leading part that may be shared. ACC has three characters, so 3 joins ACCX,
        // ACCY and ACCZ into one group while 4 leaves each on its own.
        int minSize;
        // Name of the pin and how many neighbouring columns it takes; the counts add up to the
        // number of columns. A name used before gets a suffix, as in A_2.
        std::vector<Weft::Blocks::ColumnGroup> groups;
    };
    const std::vector<GroupCase> cases = {
        {{"COUNT", "ACCX", "ACCY", "ACCZ", "MAGX", "MAGY", "MAGZ", "GYRX", "GYRY", "GYRZ", "INFO"},
         3,
         {{"COUNT", 1}, {"ACC", 3}, {"MAG", 3}, {"GYR", 3}, {"INFO", 1}}},
        {{"COUNT", "ACCX", "ACCY", "ACCZ"},
         4,
         {{"COUNT", 1}, {"ACCX", 1}, {"ACCY", 1}, {"ACCZ", 1}}},
        {{"X1", "X2", "Y"}, 1, {{"X", 2}, {"Y", 1}}},
        // Only names of the first one's length join.
        {{"ACCX", "ACCY", "ACCZZ"}, 3, {{"ACC", 2}, {"ACCZZ", 1}}},
        {{"A", "B", "A"}, 3, {{"A", 1}, {"B", 1}, {"A_2", 1}}},
    };
    for (const GroupCase& c : cases)
        EXPECT_EQ(Weft::Blocks::groupColumns(c.columns, c.minSize), c.groups);
}

TEST_F(ReplaySensorFileTest, GroupsBecomePinsFilledFromTheirOwnColumns)
{
    BlockTest::TestedBlock& grouped =
        load({{{"COUNT", kUint16}, {"ACCX", kInt16}, {"ACCY", kInt16}, {"ACCZ", kInt16}},
              100,
              {{1, 2, 3, 4}}},
             {}, "grouped");
    EXPECT_EQ(outputNames(grouped), (std::vector<std::string>{"COUNT", "ACC"}));
    // The pin already holds a matrix of three columns after the load, before any pass has run.
    EXPECT_EQ(heldOutput(grouped, "ACC").cols(), 3);

    // The two A columns hold 1 and 3. A lookup by name alone would find the first one twice, so
    // the values show that A_2 reads its own column.
    BlockTest::TestedBlock& repeated =
        load({{{"A", kDouble}, {"B", kDouble}, {"A", kDouble}}, 100, {{1, 2, 3}}},
             {{"EnableFileTimeStamp", "0"}}, "repeated");
    EXPECT_EQ(outputNames(repeated), (std::vector<std::string>{"A", "B", "A_2"}));
    PassSink& second = sinks.link(repeated, "A_2");
    PassSink& first = sinks.link(repeated, "A");
    repeated.set("Replay", "1");
    harness.pass();
    // A pass without output is an empty optional, so both must be checked before they are
    // dereferenced.
    ASSERT_TRUE(first.passes.back() && second.passes.back());
    EXPECT_EQ(first.passes.back()->value, m({1}));
    EXPECT_EQ(second.passes.back()->value, m({3}));
}

TEST_F(ReplaySensorFileTest, PacingFollowsTheFileOrTheDelay)
{
    struct PacingCase
    {
        std::string name;
        RecordingContent content;
        Settings settings;
        std::string pin;
        // The waits asked of the fake clock over the whole case, in milliseconds. An empty list
        // means the clock was never asked; a 0 is a request that was made.
        std::vector<std::int64_t> sleeps;
        // Per pass; -1: nothing flushed.
        std::vector<double> stamps;
    };
    const Settings ticks = {{"TimeStampMode", "1"}, {"TimeStampColName", "TIME"}};
    // The delay can only be set while file time stamps are off, hence off, set, on again.
    const Settings delay0 = {
        {"EnableFileTimeStamp", "0"}, {"SampleDelay", "0"}, {"EnableFileTimeStamp", "1"}};
    // At 100 Hz a step is 10 ms. In "frames" the counts 10, 11, 13 lie 1 and 2 steps apart and the
    // first row waits one step, which gives sleeps of 10, 10, 20 and stamps 0.01, 0.02, 0.04. A
    // uint16 counter going from 65535 to 0 is one step. With file time stamps off the counts no
    // longer matter: 5 to 50 is one step, slept as "SampleDelay" but stamped by the file's
    // frequency, so "no delay" at 50 Hz gives 0.02 and 0.04 without waiting.
    const std::vector<PacingCase> cases = {
        {"frames", counted(100, {10, 11, 13}), {}, "X", {10, 10, 20}, {0.01, 0.02, 0.04}},
        {"counter wrap",
         counted(100, {65534, 65535, 0}),
         {},
         "X",
         {10, 10, 10},
         {0.01, 0.02, 0.03}},
        {"counter back", counted(100, {100, 90}), {}, "X", {10}, {0.01, -1}},
        {"no frequency", counted(0, {1, 2}), {}, "X", {10, 10}, {0.01, 0.02}},
        {"quick", counted(100, {10, 11, 13}), {{"QuickProcess", "1"}}, "X", {}, {0.01, 0.02, 0.04}},
        {"delay",
         counted(100, {5, 50}),
         {{"EnableFileTimeStamp", "0"}, {"SampleDelay", "10"}},
         "X",
         {10, 10},
         {0.01, 0.02}},
        {"no delay",
         counted(50, {5, 50}),
         {{"EnableFileTimeStamp", "0"}, {"SampleDelay", "0"}},
         "X",
         {0, 0},
         {0.02, 0.04}},
        // Pauses of 500, 99 and 99 ms (whole milliseconds, fractions cut),
        // in slices of at most 50 ms.
        {"ticks", timed(100, {0.5, 0.6, 0.7}), ticks, "X",
         join({std::vector<std::int64_t>(10, 50), {50, 49}, {50, 49}}),
         join({after(10, 0.5), after(2, 0.6), after(2, 0.7)})},
        {"ticks out of range", timed(100, {12.0, 12.1}), ticks, "X", {10, 10}, {0.01, 0.02}},
        // The step of a file without frequency is that of 100 Hz; the rows
        // after it keep the time when the delay is 0.
        {"ticks without frequency",
         timed(0, {20, 21}),
         [&]
         {
             Settings s = ticks;
             // Goes in front of the tick settings, so file time stamps are on again by the time
             // the tick mode and column are set.
             s.insert(s.begin(), delay0.begin(), delay0.end());
             return s;
         }(),
         "X",
         {0, 0},
         {0.01, 0.01}},
        // A long pause is spread over passes of at most 50 ms.
        {"long pause",
         counted(100, {10, 40}),
         {},
         "X",
         join({{10}, std::vector<std::int64_t>(6, 50)}),
         join({{0.01}, after(6, 0.31)})},
    };
    for (const PacingCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The clock lives as long as the test, so sleeps of the case before would otherwise be
        // counted here too.
        clock.sleeps.clear();
        BlockTest::TestedBlock& block = load(c.content, c.settings);
        // The blocks of all cases share one name, and linking the same block and pin name again
        // replaces the old sink. Each case therefore starts with an empty list of passes.
        PassSink& sink = sinks.link(block, c.pin);
        block.set("Replay", "1");
        // The expected stamps decide how many passes run, so a case must list its waiting passes
        // as well.
        harness.passes(static_cast<int>(c.stamps.size()));
        EXPECT_EQ(clock.sleeps, c.sleeps);
        // Stamps are sums of fractions and are compared within 1e-12, unlike the sleeps, which are
        // whole numbers. A difference in length ends only the helper, so the block is still
        // destroyed below.
        expectNear(c.stamps, stamps(sink));
        harness.destroy(block);
    }
}

TEST_F(ReplaySensorFileTest, TicksOutOfRangeSwitchFileTimeStampsOff)
{
    BlockTest::TestedBlock& block =
        load(timed(100, {12.0, 12.1}), {{"TimeStampMode", "1"}, {"TimeStampColName", "TIME"}});
    block.set("Replay", "1");
    // Still on after the load and the start: it is the first pass, which meets the tick 12.0, that
    // switches it off.
    EXPECT_EQ(block.get("EnableFileTimeStamp"), "1");
    harness.pass();
    EXPECT_EQ(block.get("EnableFileTimeStamp"), "0");
}

TEST_F(ReplaySensorFileTest, AStopDuringALongPauseOutputsNothing)
{
    // From count 10 to 40 are 30 steps, 300 ms, which take six passes of 50 ms.
    BlockTest::TestedBlock& block = load(counted(100, {10, 40}));
    PassSink& sink = sinks.link(block, "X");
    block.set("Replay", "1");
    // The first pass outputs the row with count 10; the second sleeps the first slice and ends
    // inside the pause.
    harness.passes(2);
    clock.stopRequested = true;
    harness.passes(3);
    expectNear({0.01, -1, -1, -1, -1}, stamps(sink));
}

TEST_F(ReplaySensorFileTest, TheEndOfTheFileStopsOrStartsAgain)
{
    const RecordingContent content{
        {{"COUNT", kUint16}, {"X", kDouble}}, 100, {{1, 10}, {2, 20}}, {{"gain", m({2, 3})}}};
    for (const bool again : {false, true})
    {
        SCOPED_TRACE(again ? "auto replay" : "once");
        BlockTest::TestedBlock& block = load(content);
        // Without sleeps each row takes one pass: two rows, then one pass that meets the end of
        // the file, then a fourth that shows whether the replay goes on.
        block.set("QuickProcess", "1");
        block.set("AutoReplay", again ? "1" : "0");
        PassSink& x = sinks.link(block, "X");
        PassSink& gain = sinks.link(block, "gain");
        block.set("Replay", "1");
        const double before = BlockTest::engineNow();
        harness.passes(4);
        // Checked first because the lines below index the passes directly.
        ASSERT_EQ(x.passes.size(), 4u);
        EXPECT_TRUE(x.passes[1] && x.passes[1]->value == m({20}));
        EXPECT_FALSE(x.passes[2]);
        // Without "AutoReplay" the block resets its own "Replay" property at the end of the file.
        EXPECT_EQ(block.get("Replay"), again ? "1" : "0");
        if (again)
        {
            ASSERT_TRUE(x.passes[3]);
            EXPECT_EQ(x.passes[3]->value, m({10}));
            // The rows start again but the time does not: the first row's second showing is
            // stamped later than the last row of the first round.
            EXPECT_GT(x.passes[3]->time, x.passes[1]->time);
        }
        else
            EXPECT_FALSE(x.passes[3]);
        // The calibration values go out in every pass that replays, with
        // the engine clock; the one set with "Replay" comes first.
        const std::size_t replaying = again ? 4 : 3;
        ASSERT_GE(gain.passes.size(), replaying);
        for (std::size_t pass = 0; pass < replaying; ++pass)
        {
            ASSERT_TRUE(gain.passes[pass]) << pass;
            EXPECT_EQ(gain.passes[pass]->value, m({2, 3}));
            EXPECT_GE(gain.passes[pass]->time, before);
        }
        harness.destroy(block);
    }
}

TEST_F(ReplaySensorFileTest, PauseHoldsRowsAndTime)
{
    BlockTest::TestedBlock& block = load(counted(100, {1, 2, 3}));
    PassSink& sink = sinks.link(block, "X");
    block.set("Replay", "1");
    harness.pass();
    // "Pause" becomes writable only once "Replay" is on, so it cannot be set earlier.
    block.set("Pause", "1");
    harness.passes(2);
    block.set("Pause", "0");
    harness.pass();
    expectNear({0.01, -1, -1, 0.02}, stamps(sink));
    // X is 4 for the row with count 2: no row was skipped while the block was paused.
    EXPECT_EQ(sink.passes.back()->value, m({4}));
    // Four passes but two sleeps: the paused ones do not ask the clock to wait, and the stamp goes
    // on from 0.01 to 0.02 as if they had not happened.
    EXPECT_EQ(clock.sleeps, (std::vector<std::int64_t>{10, 10}));
}

TEST_F(ReplaySensorFileTest, ManualNamesMakeOnePinEach)
{
    const RecordingContent content{
        {{"COUNT", kUint16}, {"ACCX", kInt16}, {"ACCY", kInt16}}, 100, {{1, 5, 6}}};
    // Semicolon, comma and blanks, alone or mixed, separate the names. The pins follow the order
    // of this list, not that of the file, and ACCX and ACCY stay apart although they share ACC.
    BlockTest::TestedBlock& block = load(
        content, {{"Auto Detect Output", "0"}, {"Manually Set ColsName", "ACCY; ACCX ,COUNT"}});
    EXPECT_EQ(outputNames(block), (std::vector<std::string>{"ACCY", "ACCX", "COUNT"}));
    PassSink& accx = sinks.link(block, "ACCX");
    block.set("Replay", "1");
    harness.pass();
    ASSERT_TRUE(accx.passes.back());
    EXPECT_EQ(accx.passes.back()->value, m({5}));
    EXPECT_NEAR(accx.passes.back()->time, 0.01, 1e-12);
}

TEST_F(ReplaySensorFileTest, RefusedLoadsNameWhatIsWrong)
{
    struct LoadCase
    {
        std::string name;
        RecordingContent content;
        Settings settings;
        std::string kind;
        std::string message;
    };
    // The file holds calibration a before b. The cases ask for an unknown name, for b without a,
    // and for both in reverse order, each with its own message.
    const RecordingContent calibrated{
        {{"COUNT", kUint16}, {"X", kDouble}}, 100, {{1, 2}}, {{"a", m({1})}, {"b", m({2})}}};
    const Settings manual = {{"Auto Detect Output", "0"}, {"Manually Set ColsName", "X"}};
    // Takes the settings by value, so manual stays as it is for the next case.
    const auto with = [](Settings settings, const std::string& calibs)
    {
        settings.push_back({"Manually Set Calibs Name", calibs});
        return settings;
    };
    const std::vector<LoadCase> cases = {
        {"column missing",
         calibrated,
         {{"Auto Detect Output", "0"}, {"Manually Set ColsName", "X Y"}},
         "Data error",
         "Impossible to find one or more ColName(s) in the file"},
        {"calibration missing", calibrated, with(manual, "c"), "Data error",
         "Impossible to find one or more CalibColName(s) in the file"},
        {"calibration pin missing", calibrated, with(manual, "b"), "Data error",
         "Calib data with name : b, cannot be created has output pin!"},
        {"calibration pin misplaced", calibrated, with(manual, "b a"), "Data error",
         "Error, Calib pin has unexpected name! Name found: a"},
        {"one column",
         {{{"X", kDouble}}, 100, {{1}}},
         {},
         "Data error",
         "File format is not valid"},
    };
    for (const LoadCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = folder.file("refused.sf");
        writeRecording(path, c.content);
        // Created here and not with load(), so that only the "Load File" step is expected to fail
        // and the settings before it must succeed.
        BlockTest::TestedBlock& block = harness.create("FilterReplaySensorFile", "refused");
        for (const auto& [property, value] : c.settings)
            block.set(property, value);
        BlockTest::expectFailure([&] { block.set("Load File", path); }, c.kind.c_str(), c.message);
        // A refused load leaves nothing to replay, so the switch itself stays locked.
        EXPECT_FALSE(block.filter().properties().get("Replay").isWritable());
        harness.destroy(block);
    }

    BlockTest::TestedBlock& block = harness.create("FilterReplaySensorFile", "paths");
    BlockTest::expectFailure([&] { block.set("Load File", folder.file("") + "/"); }, "I/O error",
                             "File not valid.");
    const std::string text = folder.file("text.sf");
    writeRecording(text, counted(100, {1}), false);
    // The recording is well formed but written as text, while a new block reads binary; the
    // message therefore points to the mode.
    BlockTest::expectFailure([&] { block.set("Load File", text); }, "Bad data format",
                             "Format error in file : '" + text + "', check binary mode!");

    const std::string binary = folder.file("binary.sf");
    writeRecording(binary, counted(100, {1}));
    const auto contentOf = [](const std::string& path)
    {
        std::ostringstream content;
        // Copies the bytes unchanged, without newline translation, since the binary header is
        // searched and patched byte for byte.
        content << std::ifstream(path, std::ios::binary).rdbuf();
        return content.str();
    };
    // Read once before the loop: each case below overwrites one of the two files and must start
    // from the unpatched content.
    const std::string textContent = contentOf(text), binaryContent = contentOf(binary);
    // Headers that do not read: the message names the recording and what was
    // wrong, and the replay stays off.
    const struct
    {
        // One patch per case: the first occurrence of from in the header becomes to, which may
        // differ in length. Both are std::string because a replacement can hold a zero byte; that
        // one is built with its length, 7, as it would otherwise end at the zero.
        const char* what;
        bool binary;
        std::string from;
        std::string to;
        const char* message;
    } headers[] = {
        {"unknown type", false, "\tdouble\t", "\tdoubles\t",
         "Column type is not compatible with SensorFile format"},
        // Refused before any column is read.
        {"more columns than a file holds", false,
         "2 column(s):", "1000000 column(s):", "line 4: 1000000 columns, at most 65535"},
        {"longer frequency than any written", false, "100 (Hz)", std::string(65, '1') + " (Hz)",
         "line 3: a sample frequency longer than 64 characters"},
        // Legacy codes 0 and 1 with a size no integer has, and an empty type field.
        {"the first column without a type", true, "\x02\rCOUNT", std::string("\x03\0COUNT", 7),
         "column 'COUNT' has no type"},
        {"the last column without a type", true, "\x08\tX", "\x03\x01X", "column 'X' has no type"},
        {"the first text column without a type", false, "\tuint16\t", "\t\t",
         "column 'COUNT' has no type"},
        {"the last text column without a type", false, "\tdouble\t", "\t\t",
         "column 'X' has no type"},
    };
    for (const auto& c : headers)
    {
        SCOPED_TRACE(c.what);
        const std::string& path = c.binary ? binary : text;
        std::string header = c.binary ? binaryContent : textContent;
        // A pattern that is not there would make replace throw, so a changed header layout is
        // reported here as a failed check.
        ASSERT_NE(header.find(c.from), std::string::npos);
        header.replace(header.find(c.from), c.from.size(), c.to);
        // The temporary stream is closed at the end of the statement, so the whole file is written
        // before the block opens it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << header;
        // Must match the file, or the load would be refused for its mode and not for the patched
        // field.
        block.set("Binary", c.binary ? "1" : "0");
        BlockTest::expectFailure([&] { block.set("Load File", path); }, "Bad data format",
                                 "Format error in file : '" + path + "', " + c.message);
        EXPECT_FALSE(block.filter().properties().get("Replay").isWritable());
    }
}

TEST_F(ReplaySensorFileTest, ReplayStartsOnlyFromAFreshLoad)
{
    BlockTest::TestedBlock& fresh = harness.create("FilterReplaySensorFile", "fresh");
    EXPECT_TRUE(outputNames(fresh).empty());
    // Before any load the property is read-only, so the set is refused with a permission error and
    // the value stays 0.
    EXPECT_THROW(fresh.set("Replay", "1"), Poco::NoPermissionException);
    EXPECT_EQ(fresh.get("Replay"), "0");
    for (const char* flag : {"Replay", "Pause", "AutoReplay"})
        EXPECT_FALSE(fresh.filter().properties().get(flag).isWritable()) << flag;

    BlockTest::TestedBlock& block = load(counted(100, {1, 2}));
    // Changing the mode withdraws the loaded file: "Replay" is locked until the reload, even
    // though the mode is set back first.
    block.set("Binary", "0");
    EXPECT_FALSE(block.filter().properties().get("Replay").isWritable());
    block.set("Binary", "1");
    block.command("Reload File");
    // Grouping is already automatic, so this writes the value it had. That alone makes the load
    // out of date; here "Replay" is still tried and fails with a message.
    block.set("Auto Detect Output", "1");
    BlockTest::expectFailure([&] { block.set("Replay", "1"); }, "I/O error",
                             "parameters has changed, you must Load/Reload your file!");
    EXPECT_EQ(block.get("Replay"), "0");
}

TEST_F(ReplaySensorFileTest, ReplayingLocksTheSettings)
{
    BlockTest::TestedBlock& block = load(counted(100, {1, 2}));
    // Asks the block anew at each call, because the states change as the replay starts and stops.
    const auto writable = [&block](const std::string& property)
    { return block.filter().properties().get(property).isWritable(); };
    const std::vector<std::string> locked = {"Auto Detect Output",
                                             "Binary",
                                             "Load File",
                                             "Reload File",
                                             "AutoReplay",
                                             "TimeStampMode",
                                             "EnableFileTimeStamp",
                                             "QuickProcess",
                                             "Manually Set ColsName",
                                             "Manually Set Calibs Name",
                                             "MinSize AutoDetectName",
                                             "TimeStampColName",
                                             "SampleDelay"};
    block.set("Replay", "1");
    for (const std::string& property : locked)
        EXPECT_FALSE(writable(property)) << property;
    EXPECT_TRUE(writable("Pause"));
    block.set("Pause", "1");
    block.set("Replay", "0");
    // Stopping clears a pause, so the next replay does not begin paused.
    EXPECT_EQ(block.get("Pause"), "0");
    EXPECT_FALSE(writable("Pause"));
    // Back to the settings of automatic grouping with file time stamps.
    for (const std::string& property : locked)
    {
        // These stay locked after the stop too: manual names need automatic grouping off, and the
        // delay needs file time stamps off.
        const bool manual = property.rfind("Manually", 0) == 0 || property == "SampleDelay";
        EXPECT_EQ(writable(property), !manual) << property;
    }
    EXPECT_FALSE(writable("Frequency"));
    EXPECT_FALSE(writable("Calib Version"));
}

TEST_F(ReplaySensorFileTest, ALoadedFlowLoadsItsFileButDoesNotReplay)
{
    const std::string path = folder.file("saved.sf");
    writeRecording(path, counted(100, {1, 2}));
    // A block in a flow of its own, which can be dropped and read back while the harness's flow
    // stays.
    Weft::Core::Filter& block = blockToSave(harness, "FilterReplaySensorFile", "replay");
    block.properties().get("Load File").deSerialize(path);
    block.properties().get("AutoReplay").deSerialize("1");
    block.properties().get("Replay").deSerialize("1");
    // This drops the flow that held block, so only loaded may be used from here on.
    const Weft::Core::Filter& loaded =
        saveAndReload(harness, folder.file("flow.xml"), "saved", "replay");
    EXPECT_EQ(loaded.properties().get("Replay").serialize(), "0");
    EXPECT_EQ(loaded.properties().get("AutoReplay").serialize(), "1");
    // The test never sets the frequency; 100 can only come from the recording, which shows that
    // the file was read on restore.
    EXPECT_EQ(loaded.properties().get("Frequency").serialize(), "100");
    EXPECT_TRUE(loaded.properties().get("Replay").isWritable());
    EXPECT_NO_THROW(loaded.getOutputPin("X"));
}
