// The data logger's record block: its pins and columns, the records and
// headers it writes (against the table decode_qrec2.py made from the same
// files), the calibration it keeps between recordings, and its refusals.
#include "QRec2TestSupport.h"

#include "BlockTest/PassTable.h"
#include "TestSupport.h"

#include "Weft/Core/AbstractProperty.h"

#include <Poco/File.h>
#include <Poco/Path.h>
#include <gtest/gtest.h>

#include <algorithm>

using namespace SensorFileTest;
using BlockTest::m;
using Settings = std::vector<std::pair<std::string, std::string>>;
using Feeds = std::vector<std::pair<std::string, CvxMatrixXd>>;

namespace
{

// The nine elements all differ, so a matrix written with rows and columns swapped would not go
// unnoticed.
const CvxMatrixXd kRecordGain = BlockTest::matrix(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
const CvxMatrixXd kRecordOffset = m({-1, 0.5, 2});
// Each sensor's matrices are the same pair times 1, 2 or 3, so a matrix that lands under the wrong
// pin can be told apart. These lists are built from the two constants above and have to stay below
// them, as constants of one file are initialised in order.
const Feeds kSensorCalib = {{"3aGain", kRecordGain},
                            {"3aOff", kRecordOffset},
                            {"3mGain", kRecordGain * 2},
                            {"3mOff", kRecordOffset * 2}};
const Feeds kGyroCalib = {{"3gGain", kRecordGain * 3}, {"3gOff", kRecordOffset * 3}};

// One full set of inputs for a pass. The frame counter is the first element of "FrameNumber" and
// the frequency, 100, the third.
Feeds sample(double frame, double button = 1)
{
    return {{"3a", m({1, 2, 3})},
            {"3m", m({4, 5, 6})},
            {"FrameNumber", m({frame, 0, 100})},
            {"Button", m({button})}};
}

// Appends without looking for duplicates. A pin named in both lists is fed twice before the same
// pass, which the cases with a second "FrameNumber" or "3m" value use on purpose.
Feeds joinFeeds(Feeds first, const Feeds& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Takes the list by value, so the shared constants stay whole, and removes every entry of the pin,
// not just the first.
Feeds without(Feeds feeds, const std::string& pin)
{
    feeds.erase(std::remove_if(feeds.begin(), feeds.end(),
                               [&pin](const auto& feed) { return feed.first == pin; }),
                feeds.end());
    return feeds;
}

bool isGyroPin(const std::string& pin)
{
    // Searching backwards from position 0 can match only at the start: "3gOff" is found, "3a" is
    // not, and the rest of the name is never scanned.
    return pin.rfind("3g", 0) == 0;
}

class QRec2RecordTest : public ::testing::Test
{
protected:
    // Applies the settings in the order given. "Save Gyro" has to be set here, before the block is
    // fed, because it creates the pins that feed and record link to.
    BlockTest::TestedBlock& makeBlock(const Settings& settings, const std::string& name = "rec")
    {
        BlockTest::TestedBlock& block = harness.create("FilterRecordQRec2Format", name);
        for (const auto& [property, value] : settings)
            block.set(property, value);
        return block;
    }

    // The gyroscope pins are made by the block, so they get sources of the
    // test's own.
    void feed(BlockTest::TestedBlock& block, const Feeds& feeds)
    {
        for (const auto& [pin, value] : feeds)
        {
            // record has already linked these pins before it started; the call here is for the
            // source it returns, on which the value is queued.
            if (isGyroPin(pin))
                sources.link(block, pin).queue(value, 1.0);
            else
                block.feed(pin, value, 1.0);
        }
    }

    // One recording into path: "Record" on, a pass per feed (and one more for
    // the values of the block's own pins), "Record" off.
    void record(BlockTest::TestedBlock& block, const std::string& path,
                const std::vector<Feeds>& passes, bool pause = false)
    {
        // Links the gyroscope pins of all passes before recording starts, so a pin that gets its
        // first value in a later pass is linked from the beginning.
        for (const Feeds& pass : passes)
            for (const auto& [pin, value] : pass)
                if (isGyroPin(pin))
                    sources.link(block, pin);
        // The name has to come before "Record": while a recording runs, "File Name" is not
        // writable.
        block.set("File Name", path);
        block.set("Record", "1");
        // "Pause" can be set only while recording, so it comes after "Record". The passes below
        // still run, with the block paused.
        if (pause)
            block.set("Pause", "1");
        for (const Feeds& pass : passes)
        {
            feed(block, pass);
            harness.pass();
        }
        // Without this extra pass the values queued last on the gyroscope sources would not be in
        // the file when recording stops.
        harness.pass();
        block.set("Record", "0");
    }

    bool writable(const BlockTest::TestedBlock& block, const std::string& property) const
    {
        return block.filter().properties().get(property).isWritable();
    }

    BlockTest::BlockHarness harness{kPlugin};
    // Built from the harness, so it must be declared after it; it is then also destroyed before
    // it.
    LinkedSources sources{harness};
    TestSupport::TempDir folder;
};

} // namespace

TEST_F(QRec2RecordTest, RecordsAndHeadersMatchTheDecodedTable)
{
    struct RecordCase
    {
        std::string file;
        Settings settings;
        // Pins whose links are removed before recording; this differs from a pin that is linked
        // but gets no value.
        std::vector<std::string> unlinked;
        std::vector<Feeds> passes;
        bool pause = false;
    };
    // The cases aim at the limits of the stored values. "counters.qrec" takes the frame counter
    // past 65535 and below zero, and "cut.qrec" has fractions, values just outside the signed
    // 16-bit range (32768 and -32769) and a button of two elements. The calibration cases vary one
    // thing each: the gyroscope's entries, a gain of the wrong shape, a missing link. What the
    // file must hold is in the table, under the file's name.
    const std::vector<RecordCase> cases = {
        {"frame.qrec", {}, {}, {sample(17, 3)}},
        {"counters.qrec",
         {},
         {},
         {sample(65535), sample(65536), sample(65537), sample(70000), sample(-1)}},
        {"cut.qrec",
         {},
         {},
         {{{"3a", m({-1.7, 32768.0, -32769})},
           {"3m", m({1.9, -0.2, 65535})},
           {"FrameNumber", m({2.9, 0, 50})},
           {"Button", m({300, 7})}}}},
        {"no_frame.qrec",
         {},
         {"FrameNumber"},
         {{{"3a", m({1, 2, 3})}, {"3m", m({4, 5, 6})}, {"Button", m({1})}}}},
        // The frequency is taken only from a value of three elements.
        {"short_frame.qrec", {}, {}, {joinFeeds(sample(5), {{"FrameNumber", m({5, 100})}})}},
        {"gyro.qrec", {{"Save Gyro", "1"}}, {}, {joinFeeds(sample(1), {{"3g", m({7, 8, 9})}})}},
        {"calib4.qrec", {}, {}, {joinFeeds(sample(1), kSensorCalib)}},
        {"calib6.qrec",
         {{"Save Gyro", "1"}},
         {},
         {joinFeeds(joinFeeds(joinFeeds(sample(1), {{"3g", m({7, 8, 9})}}), kSensorCalib),
                    kGyroCalib)}},
        {"calib_shape.qrec",
         {},
         {},
         {joinFeeds(joinFeeds(sample(1), without(kSensorCalib, "3aGain")),
                    {{"3aGain", BlockTest::matrix(2, 2, {1, 0, 0, 1})}})}},
        {"calib_unlinked.qrec",
         {},
         {"3mOff"},
         {joinFeeds(sample(1), without(kSensorCalib, "3mOff"))}},
        // Without a button the first pass writes nothing; its samples wait.
        {"no_button.qrec",
         {},
         {},
         {{{"3a", m({1, 2, 3})}, {"3m", m({4, 5, 6})}, {"FrameNumber", m({1, 0, 100})}},
          {{"Button", m({9})}}}},
        {"pause.qrec", {}, {}, {sample(1), sample(2)}, true},
    };
    const std::map<std::string, std::string> table = writtenTable();
    for (const RecordCase& c : cases)
    {
        SCOPED_TRACE(c.file);
        // A new block for each case: a block keeps its calibration from one recording to the next,
        // which would leak into the following file.
        BlockTest::TestedBlock& block = makeBlock(c.settings);
        for (const std::string& pin : c.unlinked)
            block.unlink(pin);
        const std::string path = folder.file(c.file);
        record(block, path, c.passes, c.pause);
        // Called before the table is searched, so a file that has no row yet is passed on as well.
        keepWritten(path);
        const auto row = table.find(c.file);
        // A missing row is reported without leaving the loop: the block is still destroyed and the
        // other cases still run.
        if (row == table.end())
            ADD_FAILURE() << "not in the table";
        else
            EXPECT_EQ(row->second, describeRecording(path));
        harness.destroy(block);
    }
}

TEST_F(QRec2RecordTest, RecordWithoutACompletePassLeavesAnEmptyFile)
{
    BlockTest::TestedBlock& block = makeBlock({});
    block.set("File Name", folder.file("empty"));
    block.set("Record", "1");
    // Only one of the inputs gets a value, so no record is complete. "Record" has created the
    // file, but without a record not even a header is written, hence size 0.
    block.feed("3a", m({1, 2, 3}), 1.0);
    harness.pass();
    block.set("Record", "0");
    EXPECT_EQ(Poco::File(folder.file("empty")).getSize(), 0u);
}

TEST_F(QRec2RecordTest, KeptCalibrationServesTheNextRecordingUntilAnInputIsUnlinked)
{
    BlockTest::TestedBlock& block = makeBlock({});
    const std::string path = folder.file("kept");
    // Reads the file anew at each call, as each recording below goes to the same path.
    const auto entries = [&path] { return readRecording(path, true).config.getCalibCount(); };
    // This recording receives all four matrices and leaves them in the block for the ones that
    // follow.
    record(block, path, {joinFeeds(sample(1), kSensorCalib)});
    EXPECT_EQ(entries(), 4u);
    // Linked but silent: the values of the last header.
    record(block, path, {sample(1)});
    // Fatal, because the next line takes entry 2 and needs it to exist.
    ASSERT_EQ(entries(), 4u);
    // Entries follow the order 3aGain, 3aOff, 3mGain, 3mOff, so entry 2 is the doubled gain.
    EXPECT_EQ(Weft::Blocks::calibMatrix(readRecording(path, true).config.getCalibData(2)),
              kRecordGain * 2);
    // Calibration is written whole or not at all: with one of the four inputs unlinked the header
    // has 0 entries, not 3.
    block.unlink("3mOff");
    record(block, path, {sample(1)});
    EXPECT_EQ(entries(), 0u);
    // Its kept matrix is gone: linked again but silent, it gives none.
    sources.link(block, "3mOff");
    record(block, path, {sample(1)});
    EXPECT_EQ(entries(), 0u);
}

TEST_F(QRec2RecordTest, SaveGyroAddsAndRemovesThePinsAndColumns)
{
    BlockTest::TestedBlock& block = makeBlock({});
    std::vector<std::string> pins;
    block.filter().getInputPins().enumerate(pins);
    EXPECT_EQ(pins, (std::vector<std::string>{"3a", "3aGain", "3aOff", "3m", "3mGain", "3mOff",
                                              "FrameNumber", "Button"}));
    EXPECT_EQ(block.get("Record"), "0");
    EXPECT_EQ(block.get("Pause"), "0");
    EXPECT_EQ(block.get("Save Gyro"), "0");
    EXPECT_EQ(block.get("Double Precision"), "6");
    EXPECT_EQ(block.get("Calib Version"), "2");
    // With no recording running there is nothing to pause, so the property is locked.
    EXPECT_FALSE(writable(block, "Pause"));

    block.set("Save Gyro", "1");
    pins.clear();
    block.filter().getInputPins().enumerate(pins);
    // The eight pins from above plus "3g", "3gGain" and "3gOff".
    EXPECT_EQ(pins.size(), 11u);
    // Linked so that the next setting has a link to lose.
    Source& gyro = sources.link(block, "3g");
    EXPECT_TRUE(block.filter().getInputPin("3g").isAttached());
    // Set again: new pins without links.
    block.set("Save Gyro", "1");
    EXPECT_FALSE(block.filter().getInputPin("3g").isAttached());
    // Nothing else uses the reference; the cast keeps the compiler from warning about it.
    static_cast<void>(gyro);

    block.set("Save Gyro", "0");
    for (const char* pin : {"3g", "3gGain", "3gOff"})
        EXPECT_THROW(block.filter().getInputPin(pin), Poco::Exception) << pin;
    const std::string path = folder.file("plain");
    record(block, path, {sample(1)});
    // A recording made after the pins are gone has the eight columns of a block that never had
    // them.
    EXPECT_EQ(readRecording(path, true).config.getColumnCount(), 8u);
}

TEST_F(QRec2RecordTest, RefusalsNameWhatIsWrong)
{
    BlockTest::TestedBlock& block = makeBlock({});
    // No file name has been set; the empty path stands for the current folder, which the message
    // names.
    BlockTest::expectFailure([&] { block.set("Record", "1"); }, "I/O error",
                             "File not found : " + Poco::Path::current());
    const std::string folderPath = folder.file("");
    block.set("File Name", folderPath);
    BlockTest::expectFailure([&] { block.set("Record", "1"); }, "I/O error",
                             "File not found : " + folderPath);
    // Here the name is fine but its folder does not exist, so opening the file fails. "Record"
    // must then fall back to 0 and not show a recording that never started.
    block.set("File Name", folder.file("missing/rec"));
    EXPECT_THROW(block.set("Record", "1"), Poco::FileException);
    EXPECT_EQ(block.get("Record"), "0");

    // Tries to set a property and expects the refusal to name it. It holds for the state the block
    // is in at the time of the call, so the same property can be tried before and during a
    // recording.
    const auto notWritable = [&block](const std::string& property, const std::string& value)
    {
        BlockTest::expectFailure([&] { block.set(property, value); }, "No permission",
                                 "Property '" + property + "' is not writable");
    };
    notWritable("Pause", "1");
    // Refused here and again during the recording below: this property is locked in both states.
    notWritable("Calib Version", "3");
    block.set("File Name", folder.file("rec"));
    // From here on the settings that shape the file are locked until the recording ends.
    block.set("Record", "1");
    notWritable("File Name", "other");
    notWritable("Save Gyro", "1");
    notWritable("Double Precision", "3");
    notWritable("Calib Version", "3");
    block.set("Pause", "1");
    // Stopped while paused: the pause must not carry over into the next recording, so it is
    // cleared and locked again.
    block.set("Record", "0");
    EXPECT_EQ(block.get("Pause"), "0");
    EXPECT_FALSE(writable(block, "Pause"));
    for (const char* property : {"File Name", "Save Gyro", "Double Precision"})
        EXPECT_TRUE(writable(block, property)) << property;
    // Writable again, but 21 is outside the accepted range, which raises a range error and not a
    // permission error.
    EXPECT_THROW(block.set("Double Precision", "21"), Poco::RangeException);
}

TEST_F(QRec2RecordTest, SamplesOfAnotherSizeAreDroppedWithOneWarningPerRecording)
{
    BlockTest::TestedBlock& block = makeBlock({});
    const std::string path = folder.file("sizes");
    // "3m" gets a proper value and then one of two elements in the same pass.
    const Feeds wrong = joinFeeds(sample(1), {{"3m", m({1, 2})}});
    // Two passes with a wrong sample in each of two recordings make four drops but only two
    // warnings: the warning is given once and armed again by the next start.
    for (int recording = 0; recording < 2; ++recording)
        record(block, path, {wrong, wrong, sample(7)});
    EXPECT_EQ(harness.logTexts(),
              std::vector<std::string>(
                  2, "[rec] a sample on \"3m\" has 2 elements, 3 expected: dropped"));
    const Recording written = readRecording(path, true);
    // Eight values are one record. The passes with the wrong sample wrote none, and the second
    // recording replaced the first.
    ASSERT_EQ(written.values.size(), 8u);
    EXPECT_EQ(written.values[0], 7.0);
}

TEST_F(QRec2RecordTest, AWriteFailureIsLoggedOnceAndStopsRecording)
{
    // On Linux each write to this device fails as if the disk were full, while opening it
    // succeeds.
    BlockTest::TestedBlock& block = makeBlock({{"File Name", "/dev/full"}});
    block.set("Record", "1");
    // Output may be buffered, so the failure can show many passes after the first record. The loop
    // ends when the block stops itself; the limit keeps the test from running forever if it does
    // not.
    for (int pass = 0; pass < 100000 && block.get("Record") == "1"; ++pass)
    {
        feed(block, sample(pass));
        harness.pass();
    }
    EXPECT_EQ(block.get("Record"), "0");
    // Exactly one message is expected, whatever number of passes it took to reach the failure.
    EXPECT_EQ(
        harness.logTexts(),
        std::vector<std::string>{"[rec] " + Poco::WriteFileException("/dev/full").displayText()});
}
