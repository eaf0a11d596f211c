// The sensor file record block: columns and rows, calibration entries, its
// numbered inputs, its refusals and a recording reconfigured from another
// thread. Files are read back with the library's reader.
#include "SensorFileTestSupport.h"

#include "BlockTest/PassTable.h"
#include "TestSupport.h"

#include "SensorFile/CalibData.h"
#include "Util/System/ScopeExit.h"
#include "Weft/Core/AbstractProperty.h"

#include <Poco/File.h>
#include <Poco/Path.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace SensorFileTest;
using BlockTest::m;
using Settings = std::vector<std::pair<std::string, std::string>>;

namespace
{

// One value for one input in one pass. An input left out of a pass gets nothing queued, while
// BlockTest::Empty as the value stands for a linked input without data.
struct PinFeed
{
    std::string pin;
    CvxMatrixXd value;
};

class RecordSensorFileTest : public ::testing::Test
{
protected:
    // Applies the settings in the order given. A count such as "Pins Number" must therefore come
    // before the numbered properties it makes, such as "ColNames#1".
    BlockTest::TestedBlock& makeBlock(const Settings& settings, const std::string& name = "rec")
    {
        BlockTest::TestedBlock& block = harness.create("FilterRecordSensorFile", name);
        for (const auto& [property, value] : settings)
            block.set(property, value);
        return block;
    }

    // Records passes fed through sources, from "Record" on to off.
    void record(BlockTest::TestedBlock& block, const std::string& path,
                const std::vector<std::vector<PinFeed>>& passes)
    {
        // Each input that appears in any pass is linked before recording starts, so an input fed
        // only in a later pass is already connected during the first.
        for (const auto& pass : passes)
            for (const PinFeed& feed : pass)
                sources.link(block, feed.pin);
        // The name has to be set before "Record", which locks it.
        block.set("File Name", path);
        block.set("Record", "1");
        for (const auto& pass : passes)
        {
            // Linking again here serves to get the source of that input, on which the value of
            // this pass is queued.
            for (const PinFeed& feed : pass)
                sources.link(block, feed.pin).queue(feed.value, 1.0);
            harness.pass();
        }
        // Ends the recording before the caller reads the file back, and unlocks the properties so
        // that the same block can record again.
        block.set("Record", "0");
    }

    BlockTest::BlockHarness harness{kPlugin};
    // Holds a reference to the harness, so it must stay declared after it: members are built in
    // this order and destroyed in reverse.
    LinkedSources sources{harness};
    TestSupport::TempDir folder;
};

// "ax; ay,az" names three columns for a single input, since semicolons, commas and spaces all
// separate names. Type 6 is expected back as float and 7 as double, as kAxTColumns lists. "Pins
// Number" stands first because it makes the other properties.
const Settings kAxT = {{"Pins Number", "2"},
                       {"ColNames#1", "ax; ay,az"},
                       {"ColTypes#1", "6"},
                       {"ColNames#2", "t"},
                       {"ColTypes#2", "7"}};
const std::vector<std::pair<std::string, std::string>> kAxTColumns = {
    {"ax", "float"}, {"ay", "float"}, {"az", "float"}, {"t", "double"}};

} // namespace

TEST_F(RecordSensorFileTest, RowsFollowTheColumnsInBothForms)
{
    struct RowCase
    {
        std::string name;
        Settings settings;
        // The outer list holds the passes, the inner one the inputs fed in that pass.
        std::vector<std::vector<PinFeed>> passes;
        std::vector<std::pair<std::string, std::string>> columns;
        // All rows one after the other, without a mark between them.
        std::vector<double> values;
    };
    // A 1x3 and a 3x1 matrix give the same row, so only the element count matters. The 2x2 matrix
    // has four elements for three columns: its pass leaves no row, and the next pass is recorded
    // as 1, 2, 3, 9. In the time stamp case only the first element of {5, 7} is used, which leaves
    // 5 in front of 1.5.
    const std::vector<RowCase> cases = {
        {"row",
         kAxT,
         {{{"input#1", m({1, 2, 3})}, {"input#2", m({4})}}},
         kAxTColumns,
         {1, 2, 3, 4}},
        {"column",
         kAxT,
         {{{"input#1", BlockTest::matrix(3, 1, {1, 2, 3})}, {"input#2", m({4})}}},
         kAxTColumns,
         {1, 2, 3, 4}},
        // The first input's value of a pass without the second is lost.
        {"missing value",
         kAxT,
         {{{"input#1", m({1, 2, 3})}}, {{"input#1", m({5, 6, 7})}, {"input#2", m({8})}}},
         kAxTColumns,
         {5, 6, 7, 8}},
        {"wrong element count",
         kAxT,
         {{{"input#1", BlockTest::matrix(2, 2, {1, 2, 3, 4})}, {"input#2", m({4})}},
          {{"input#1", m({1, 2, 3})}, {"input#2", m({9})}}},
         kAxTColumns,
         {1, 2, 3, 9}},
        {"time stamp",
         {{"Save Timestamp", "1"},
          {"TimeStampColName", "time"},
          {"TimeStampColType", "1"},
          {"Pins Number", "1"},
          {"ColNames#1", "x"},
          {"ColTypes#1", "7"}},
         {{{"TimeStampPin", m({5, 7})}, {"input#1", m({1.5})}}},
         {{"time", "uint32"}, {"x", "double"}},
         {5, 1.5}},
    };
    for (const RowCase& c : cases)
    {
        // The expected columns and values are the same for both forms; only the file on disk
        // differs.
        for (const bool binary : {false, true})
        {
            SCOPED_TRACE(c.name + (binary ? " binary" : " text"));
            BlockTest::TestedBlock& block = makeBlock(c.settings);
            block.set("Binary", binary ? "1" : "0");
            const std::string path = folder.file(c.name + (binary ? ".bin" : ".txt"));
            record(block, path, c.passes);
            const Recording recording = readRecording(path, binary);
            EXPECT_EQ(c.columns, recording.columns());
            EXPECT_EQ(c.values, recording.values);
            // The next round creates a block under the same default name, so this one has to go
            // first.
            harness.destroy(block);
        }
    }
}

TEST_F(RecordSensorFileTest, RowsOfTheWrongSizeAreReportedOncePerRecording)
{
    // "a b" makes two columns, so the three values fed below never fit.
    BlockTest::TestedBlock& block = makeBlock({{"Pins Number", "1"}, {"ColNames#1", "a b"}});
    const std::vector<PinFeed> wrong = {{"input#1", m({1, 2, 3})}};
    for (int recording = 0; recording < 2; ++recording)
        record(block, folder.file("wrong"), {wrong, wrong});
    // Four wrong passes in two recordings give two messages: the second pass of each recording is
    // silent, and starting again makes the block report once more.
    EXPECT_EQ(harness.logTexts(),
              std::vector<std::string>(2, "SensorFileError : check col number."));
    EXPECT_TRUE(readRecording(folder.file("wrong"), false).values.empty());
}

TEST_F(RecordSensorFileTest, CalibrationEntriesComeFromTheFirstPassOrTheLastValue)
{
    // Only "gain" has an integer type set. "offset" and "unlinked" keep the default type, and the
    // third input is never fed.
    BlockTest::TestedBlock& block = makeBlock({{"Pins Number", "1"},
                                               {"ColNames#1", "x"},
                                               {"Calib Pins Number", "3"},
                                               {"CalibColNames#1", "gain"},
                                               {"CalibColTypes#1", "1"},
                                               {"CalibColNames#2", "offset"},
                                               {"CalibColNames#3", "unlinked"}});
    const std::string path = folder.file("calib");
    // First recording: an integer entry; "offset" is linked but has no value.
    record(block, path,
           {{{"input#1", m({1})},
             {"calibInput#1", m({1.9, -1.9})},
             {"calibInput#2", BlockTest::Empty}}});
    {
        const SensorFile::SensorFileConfig config = readRecording(path, false).config;
        // "offset" was linked but empty, so it gets no entry at all instead of an empty one.
        ASSERT_EQ(config.getCalibCount(), 1u);
        EXPECT_EQ(config.getCalibName(0), "gain");
        const SensorFile::CvxMatrixXi* gain = SensorFile::integersOf(config.getCalibData(0));
        ASSERT_NE(gain, nullptr);
        // Conversion to integers cuts towards zero: 1.9 becomes 1 and -1.9 becomes -1, where
        // rounding would give 2 and -2.
        EXPECT_EQ(*gain, (SensorFile::CvxMatrixXi(1, 2) << 1, -1).finished());
    }
    // Second recording: only "offset" has a new value; "gain" is remembered.
    record(block, path, {{{"input#1", m({2})}, {"calibInput#2", m({0.5})}}});
    const SensorFile::SensorFileConfig config = readRecording(path, false).config;
    ASSERT_EQ(config.getCalibCount(), 2u);
    // Entries are looked up by name, so the test does not depend on their order in the file.
    const int gain = config.findCalibData("gain");
    const int offset = config.findCalibData("offset");
    // findCalibData() gives -1 for an unknown name. The test must stop here in that case, as the
    // result is used as an index below.
    ASSERT_GE(gain, 0);
    ASSERT_GE(offset, 0);
    EXPECT_EQ(*SensorFile::integersOf(config.getCalibData(gain)),
              (SensorFile::CvxMatrixXi(1, 2) << 1, -1).finished());
    EXPECT_EQ(*SensorFile::doublesOf(config.getCalibData(offset)), m({0.5}));
    EXPECT_EQ(config.findCalibData("unlinked"), -1);
}

TEST_F(RecordSensorFileTest, NewerCalibrationValuesReplaceRememberedOnes)
{
    BlockTest::TestedBlock& block = makeBlock({{"Pins Number", "1"},
                                               {"ColNames#1", "x"},
                                               {"Calib Pins Number", "2"},
                                               {"CalibColNames#1", "a"},
                                               {"CalibColNames#2", "b"}});
    const std::string path = folder.file("calib");
    // Only "b" has a value in this recording.
    record(block, path, {{{"input#1", m({1})}, {"calibInput#2", m({2})}}});
    // Here "a" gets its first value and "b" gets none. The file must still hold both entries: 3
    // from this recording and 2 carried over from the one before.
    record(block, path, {{{"input#1", m({1})}, {"calibInput#1", m({3})}}});
    const SensorFile::SensorFileConfig config = readRecording(path, false).config;
    ASSERT_EQ(config.getCalibCount(), 2u);
    EXPECT_EQ(*SensorFile::doublesOf(config.getCalibData(config.findCalibData("a"))), m({3}));
    EXPECT_EQ(*SensorFile::doublesOf(config.getCalibData(config.findCalibData("b"))), m({2}));
}

TEST_F(RecordSensorFileTest, CountsMakeAndDeleteNumberedInputsInPropertyOrder)
{
    // The calibration count is set first on purpose of the order check below: its properties are
    // still listed after those of the data inputs.
    BlockTest::TestedBlock& block = makeBlock({{"Calib Pins Number", "1"}, {"Pins Number", "3"}});
    block.set("ColNames#2", "b");
    block.set("ColTypes#3", "5");
    // Going from 3 to 1 deletes inputs 2 and 3 together with their properties, so asking for
    // either throws.
    block.set("Pins Number", "1");
    EXPECT_THROW(block.filter().getInputPin("input#2"), Poco::Exception);
    EXPECT_THROW(block.get("ColNames#3"), Poco::Exception);
    block.set("Pins Number", "3");
    // Inputs made again start from the defaults; the "b" and "5" set before the deletion must not
    // come back.
    EXPECT_EQ(block.get("ColNames#2"), "");
    EXPECT_EQ(block.get("ColTypes#3"), "0");
    block.set("Save Timestamp", "1");
    std::vector<std::string> names;
    block.filter().properties().enumerate(names);
    // The list is compared whole and in order, with each input's name directly before its type.
    const std::vector<std::string> expected = {
        "Binary",         "File Name",         "Record",
        "Save Timestamp", "TimeStampColName",  "TimeStampColType",
        "Freq",           "Calib Version",     "Double Precision",
        "Pins Number",    "ColNames#1",        "ColTypes#1",
        "ColNames#2",     "ColTypes#2",        "ColNames#3",
        "ColTypes#3",     "Calib Pins Number", "CalibColNames#1",
        "CalibColTypes#1"};
    EXPECT_EQ(names, expected);
}

TEST_F(RecordSensorFileTest, ASavedFlowComesBackWithItsInputsAndNotRecording)
{
    Weft::Core::Filter& block = blockToSave(harness, "FilterRecordSensorFile", "rec");
    // The order matters here as well: each count or switch precedes the properties that depend on
    // it. "ColTypes#3" and "CalibColTypes#2" are not set.
    const Settings settings = {{"Save Timestamp", "1"},   {"TimeStampColName", "time"},
                               {"TimeStampColType", "1"}, {"Pins Number", "3"},
                               {"ColNames#1", "a"},       {"ColTypes#1", "6"},
                               {"ColNames#2", "b c"},     {"ColTypes#2", "7"},
                               {"ColNames#3", "d"},       {"Calib Pins Number", "2"},
                               {"CalibColNames#1", "g"},  {"CalibColTypes#1", "1"},
                               {"CalibColNames#2", "o"},  {"File Name", folder.file("saved")}};
    for (const auto& [property, value] : settings)
        block.properties().get(property).deSerialize(value);
    // "Record" is given as on, so the "0" found after loading shows that a loaded flow does not
    // start recording by itself.
    block.properties().get("Record").deSerialize("1");
    const Weft::Core::Filter& loaded =
        saveAndReload(harness, folder.file("flow.xml"), "saved", "rec");
    // Comparing the serialized text covers numbers and names alike, and finding "ColNames#3" at
    // all shows that the counts were restored too.
    for (const auto& [property, value] : settings)
        EXPECT_EQ(loaded.properties().get(property).serialize(), value) << property;
    EXPECT_EQ(loaded.properties().get("Record").serialize(), "0");
    // The input pins must be there again as well, since links in a flow attach to them by name.
    for (const char* pin :
         {"TimeStampPin", "input#1", "input#2", "input#3", "calibInput#1", "calibInput#2"})
        EXPECT_NO_THROW(loaded.getInputPin(pin)) << pin;
}

TEST_F(RecordSensorFileTest, RefusedStartsNameWhatIsWrongAndTouchNoFile)
{
    struct RefusalCase
    {
        std::string name;
        Settings settings;
        std::string kind;
        std::string message;
    };
    // Each case breaks one thing and leaves the rest valid. " ;, " holds nothing but separators,
    // so no column name is left. The calibration and time stamp names are simply never set. With
    // an empty file name the message shows the current directory.
    const std::vector<RefusalCase> cases = {
        {"empty file name",
         {{"Pins Number", "1"}, {"ColNames#1", "a"}, {"File Name", ""}},
         "I/O error",
         "File not found : " + Poco::Path::current()},
        {"empty data name",
         {{"Pins Number", "2"}, {"ColNames#1", "a"}, {"ColNames#2", " ;, "}},
         "I/O error",
         "ColNames#2 is empty!"},
        {"empty calibration name",
         {{"Pins Number", "1"}, {"ColNames#1", "a"}, {"Calib Pins Number", "1"}},
         "I/O error",
         "CalibColNames#1 is empty!"},
        {"empty time stamp name",
         {{"Save Timestamp", "1"}, {"Pins Number", "1"}, {"ColNames#1", "a"}},
         "I/O error",
         "TimeStamp Col Name is empty!"},
    };
    for (const RefusalCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The text is 20 characters long, which is the size checked after the refused start.
        const std::string path = folder.write("kept", "an earlier recording");
        BlockTest::TestedBlock& block = makeBlock({{"File Name", path}});
        // Applied after the valid file name above, so the first case can replace it with an empty
        // one.
        for (const auto& [property, value] : c.settings)
            block.set(property, value);
        BlockTest::expectFailure([&] { block.set("Record", "1"); }, c.kind.c_str(), c.message);
        EXPECT_EQ(block.get("Record"), "0");
        // An unchanged size shows that the names are checked before the file is opened for
        // writing, which would have cut it to zero.
        EXPECT_EQ(Poco::File(path).getSize(), 20u);
        // Stopping never fails, whatever the names hold.
        block.set("Record", "0");
        // A refused start must not leave the properties locked.
        EXPECT_TRUE(block.filter().properties().get("Pins Number").isWritable());
        harness.destroy(block);
    }
}

TEST_F(RecordSensorFileTest, AFileThatCannotBeCreatedLeavesRecordingOff)
{
    // The folder "missing" is never made, so the path itself passes the name check and it is
    // creating the file that fails.
    BlockTest::TestedBlock& block = makeBlock(
        {{"Pins Number", "1"}, {"ColNames#1", "a"}, {"File Name", folder.file("missing/rec")}});
    EXPECT_THROW(block.set("Record", "1"), Poco::FileException);
    EXPECT_EQ(block.get("Record"), "0");
    // The lock must be released on this path too, or the user could not correct the settings.
    EXPECT_TRUE(block.filter().properties().get("ColNames#1").isWritable());
}

TEST_F(RecordSensorFileTest, RecordingLocksTheFileShapeButNotTheFrequency)
{
    BlockTest::TestedBlock& block =
        makeBlock({{"Pins Number", "1"}, {"ColNames#1", "a"}, {"File Name", folder.file("r")}});
    block.set("Record", "1");
    // The value "1" does not matter: the message is about the property not being writable, and it
    // names the property.
    for (const char* property : {"Pins Number", "ColNames#1", "ColTypes#1", "File Name",
                                 "Save Timestamp", "Double Precision", "Calib Pins Number"})
        BlockTest::expectFailure([&] { block.set(property, "1"); }, "No permission",
                                 std::string("Property '") + property + "' is not writable");
    // Set after the start but before the first pass, and still the frequency found in the file.
    block.set("Freq", "50");
    sources.link(block, "input#1").queue(m({1}), 1.0);
    harness.pass();
    block.set("Record", "0");
    EXPECT_EQ(readRecording(folder.file("r"), false).config.getSampleFrequency(), 50.0);
    // This would throw if the lock were still on, so the bare call is the check that stopping
    // releases it.
    block.set("Pins Number", "2");
}

TEST_F(RecordSensorFileTest, WithoutPassesOrDataInputsTheFileStaysEmpty)
{
    // Two ways to get no rows: "0" runs three passes without any data input, "1" has a named
    // column but runs no pass.
    for (const std::string pins : {"0", "1"})
    {
        SCOPED_TRACE("inputs " + pins);
        BlockTest::TestedBlock& block =
            makeBlock({{"Pins Number", pins}, {"File Name", folder.file("empty" + pins)}});
        // The property exists only when there is an input 1.
        if (pins == "1")
            block.set("ColNames#1", "a");
        block.set("Record", "1");
        if (pins == "0")
            harness.passes(3);
        block.set("Record", "0");
        // getSize() throws for a file that does not exist, so this also checks that the start
        // created it.
        EXPECT_EQ(Poco::File(folder.file("empty" + pins)).getSize(), 0u);
        harness.destroy(block);
    }
}

TEST_F(RecordSensorFileTest, AWriteFailureIsLoggedOnceAndStopsRecording)
{
    // /dev/full is a Linux device that opens normally but fails each write as if the disk were
    // full, so the start succeeds and the error comes later.
    BlockTest::TestedBlock& block = makeBlock(
        {{"Pins Number", "1"}, {"ColNames#1", "a"}, {"Binary", "1"}, {"File Name", "/dev/full"}});
    block.set("Record", "1");
    Source& source = sources.link(block, "input#1");
    // How many passes it takes depends on buffering, so the loop runs until the block switches
    // itself off. The limit keeps the test from hanging if it never does.
    for (int pass = 0; pass < 100000 && block.get("Record") == "1"; ++pass)
    {
        source.queue(m({1}), 1.0);
        harness.pass();
    }
    EXPECT_EQ(block.get("Record"), "0");
    // Exactly one entry is expected, with the block's name in front of the exception's text.
    EXPECT_EQ(
        harness.logTexts(),
        std::vector<std::string>{"[rec] " + Poco::WriteFileException("/dev/full").displayText()});
}

// A running flow records while another thread stops, reshapes and restarts
// the block; every row in the last recording is whole.
TEST_F(RecordSensorFileTest, ReshapingWhileTheFlowRunsKeepsRowsWhole)
{
    BlockTest::TestedBlock& block = makeBlock({{"Binary", "1"}, {"File Name", folder.file("t")}});
    Weft::Core::FilterManager& flow = harness.getFlow();
    // The flow gets these by reference while the vector owns them, so they must be extracted from
    // the flow before the vector is destroyed.
    std::vector<std::unique_ptr<Source>> feeders;
    for (int i = 0; i < 3; ++i)
    {
        feeders.push_back(std::make_unique<Source>("feeder" + std::to_string(i)));
        flow.injectFilter(*feeders.back());
    }
    std::atomic<bool> stop{false};
    std::thread producer(
        [&]
        {
            while (!stop)
            {
                for (auto& feeder : feeders)
                    feeder->queue(m({1, 2}), 1.0);
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
    // Whatever fails below, the producer and the flow end and the feeders
    // leave the flow before they go, so a failure is reported instead of
    // ending the program.
    const auto finishRun = [&]
    {
        // The order counts: the producer ends first so that nothing is queued any more, then the
        // flow stops, and only then are the feeders taken out.
        stop = true;
        if (producer.joinable())
            producer.join();
        flow.stop();
        for (auto& feeder : feeders)
            flow.extractFilter(*feeder);
    };
    // Declared after the producer and the feeders, so on an early exit it runs before their
    // destructors. Destroying a thread that is still joinable would end the program.
    Util::System::ScopeExit finish(finishRun);
    flow.setMinPeriod(0);
    flow.start();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < end)
    {
        // Recording has to be off first, because the counts and names are locked while it is on.
        block.set("Record", "0");
        // Going through 0 deletes all inputs, so each round works with newly made pins and not the
        // ones from the round before.
        block.set("Pins Number", "0");
        block.set("Pins Number", "3");
        for (int i = 0; i < 3; ++i)
        {
            const std::string n = std::to_string(i + 1);
            // Two names per input match the two values each feeder queues, for example "a1 b1" for
            // input 1.
            block.set("ColNames#" + n, "a" + n + " b" + n);
            // The earlier links ended at pins that are now deleted, so each feeder is linked again
            // every round.
            feeders[i]->out.addTarget(block.filter().getInputPin("input#" + n));
        }
        block.set("Record", "1");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // On a loaded machine the last 5 ms may hold no pass (the file then stays
    // empty): record again after the last reshape, longer each time, until a
    // recording has rows.
    Recording recording;
    // The first attempt looks at the recording the loop above left behind. The waits grow from 20
    // ms to 400 ms, about 4.2 s in total at most.
    for (int attempt = 1; attempt <= 20; ++attempt)
    {
        block.set("Record", "0");
        // An empty file is not handed to the reader; the attempt just counts as one without rows.
        if (Poco::File(folder.file("t")).getSize() > 0)
            recording = readRecording(folder.file("t"), true);
        if (!recording.values.empty())
            break;
        block.set("Record", "1");
        std::this_thread::sleep_for(std::chrono::milliseconds(20 * attempt));
    }
    block.set("Record", "0");
    // The clean-up is run by hand so that it is over before the checks; dismissing the guard keeps
    // it from running a second time.
    finish.dismiss();
    finishRun();
    // Three inputs with two columns each.
    EXPECT_EQ(recording.config.getColumnCount(), 6u);
    // Needed beside the next check, which an empty recording would pass because 0 % 6 is 0.
    EXPECT_FALSE(recording.values.empty());
    // A row cut short by a stop or reshape would leave a remainder.
    EXPECT_EQ(recording.values.size() % 6, 0u);
}
