// The record blocks: their lines and headers, the numbered files of the
// activation input, and starting and stopping.
#include "IoFileTestSupport.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using BlockTest::BlockHarness;
using BlockTest::TestedBlock;
using IoFileTest::fileText;
using IoFileTest::matrix;

namespace
{

// Members are destroyed in reverse order, so the harness goes before the folder its blocks record
// into.
struct Recording
{
    TestSupport::TempDir folder;
    BlockHarness harness{IoFileTest::kPlugin};

    // The order matters: the settings have to be in place before "Record" goes on, because a
    // running recording refuses changes to them. The check on "Record" is an EXPECT because the
    // ASSERT macros return without a value and cannot be used in a function that returns a
    // reference.
    TestedBlock& start(const char* type, const std::string& file,
                       std::initializer_list<std::pair<const char*, const char*>> settings)
    {
        TestedBlock& block = harness.create(type);
        block.set("File Name", folder.file(file));
        for (const auto& [property, value] : settings)
            block.set(property, value);
        block.set("Record", "1");
        EXPECT_EQ(block.get("Record"), "1");
        return block;
    }

    // Looks for part anywhere inside a line, over the whole log so far. It tells that a message
    // appeared, not how often.
    bool logged(const std::string& part) const
    {
        const auto lines = harness.logTexts();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line)
                           { return line.find(part) != std::string::npos; });
    }
};

// Counts line feeds, so a last line without one is not counted: "a\nb" gives 1.
std::size_t lineCount(const std::string& text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

} // namespace

TEST(FilterRecordTest, EachMatrixBecomesOneLine)
{
    struct Case
    {
        const char* what;
        CvxMatrixXd value;
        const char* precision;
        const char* saveTicks;
        double time;
        std::string expected;
    };
    // All elements of a matrix go on one line in scientific notation, with "Double Precision"
    // digits after the point: 1 at precision 2 is 1.00e+00, 3 at precision 0 is 3e+00. Tabs stand
    // between the values only, so the line without ticks ends right after its number. The time,
    // when saved, has six decimals. A matrix without elements leaves no trace at all, neither a
    // line feed nor its time.
    const Case cases[] = {
        {"2 x 2 with ticks", matrix(2, 2, {1, 2, 3, 4}), "2", "1", 12.5,
         "1.00e+00\t2.00e+00\t3.00e+00\t4.00e+00\t12.500000\n"},
        {"1 x 1, precision 0", matrix(1, 1, {3}), "0", "0", 1, "3e+00\n"},
        {"no element", CvxMatrixXd(0, 0), "6", "1", 1, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Recording recording;
        TestedBlock& block =
            recording.start("FilterRecord", "rec.txt",
                            {{"Double Precision", c.precision}, {"Save Ticks", c.saveTicks}});
        block.feed("in", c.value, c.time);
        recording.harness.pass();
        // The recording is stopped before the file is read, so that no text is still waiting in
        // the stream's buffer.
        block.set("Record", "0");
        EXPECT_EQ(fileText(recording.folder.file("rec.txt")), c.expected);
    }
}

TEST(FilterRecordTest, ColumnNamesMakeTheHeader)
{
    struct Case
    {
        const char* names;
        const char* saveTicks;
        const char* header;
    };
    // Both ';' and ',' part the names, the blank after a separator is dropped, and so is the empty
    // name in "x,,y". A tab follows each name, but none follows "timestamp". Without names there
    // is no header, even when ticks are saved.
    const Case cases[] = {{"a; b,c", "0", "a\tb\tc\t\n"},
                          {"x,,y", "1", "x\ty\ttimestamp\n"},
                          {"x,,y", "0", "x\ty\t\n"},
                          {"", "1", ""}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.names);
        Recording recording;
        TestedBlock& block = recording.start(
            "FilterRecord", "rec.txt", {{"Cols Names", c.names}, {"Save Ticks", c.saveTicks}});
        // Nothing was fed and no pass was run, so the header has to come from starting the
        // recording and not from the first line.
        block.set("Record", "0");
        EXPECT_EQ(fileText(recording.folder.file("rec.txt")), c.header);
    }
}

TEST(FilterRecordTest, AFileThatCannotOpenLeavesRecordOffAndIsLogged)
{
    for (const char* file : {"", "missing/rec.txt"})
    {
        SCOPED_TRACE(file);
        Recording recording;
        TestedBlock& block = recording.harness.create("FilterRecord");
        // The empty name is passed on as it is; folder.file would turn it into a path inside the
        // folder.
        const std::string path = *file ? recording.folder.file(file) : "";
        block.set("File Name", path);
        block.set("Record", "1");
        EXPECT_EQ(block.get("Record"), "0");
        EXPECT_TRUE(recording.logged("[block] cannot open the record file '" + path + "'"));
        EXPECT_NO_THROW(block.set("Save Ticks", "1")) << "settings stayed locked";
    }
}

TEST(FilterRecordTest, SettingsAreLockedWhileRecording)
{
    Recording recording;
    TestedBlock& block = recording.start("FilterRecord", "rec.txt", {});
    // "1" reaches each property while the recording runs, and the refusal must be the one for a
    // locked property, not one about the value.
    for (const char* property : {"File Name", "Save Ticks", "Double Precision"})
        BlockTest::expectFailure([&] { block.set(property, "1"); }, "No permission",
                                 "Property '" + std::string(property) + "' is not writable");
    block.set("Record", "0");
    // Once stopped, the setting is writable again, so the value gets as far as the range check: 21
    // is refused and the upper bound 20 is accepted.
    BlockTest::expectFailure([&] { block.set("Double Precision", "21"); }, "Out of range",
                             "21 does not fit in [0;20], (step : 1)");
    EXPECT_NO_THROW(block.set("Double Precision", "20"));
}

TEST(FilterRecordTest, AFailedWriteStopsTheRecordingAndIsLogged)
{
    Recording recording;
    TestedBlock& block = recording.harness.create("FilterRecord");
    // On Linux this device can be opened, but writes to it fail as if the disk were full. The
    // recording therefore starts normally, and only the write can turn "Record" off.
    block.set("File Name", "/dev/full");
    block.set("Record", "1");
    ASSERT_EQ(block.get("Record"), "1");
    // More than the stream buffers, so the device's refusal shows at once.
    block.feed("in", CvxMatrixXd::Ones(1, 20000), 1);
    recording.harness.pass();
    EXPECT_EQ(block.get("Record"), "0");
    EXPECT_TRUE(recording.logged("[block] cannot write to the record file '/dev/full'"));
}

TEST(FilterAutoRecordTest, LinesEndInATabAndTicksHaveThreeDecimals)
{
    Recording recording;
    TestedBlock& block = recording.start("FilterAutoRecord", "rec.txt",
                                         {{"Double Precision", "1"}, {"Save Ticks", "1"}});
    // The first pass has only the data, so nothing is written yet. The second brings the
    // activation, and the waiting value goes out with it. The activation of 0 does not hold the
    // line back here, as "AutoRecord" was not set.
    block.feed("in", matrix(1, 2, {1.5, 2}), 2.5);
    recording.harness.pass();
    block.feed("activatePin", matrix(1, 1, {0}), 2.5);
    recording.harness.pass();
    block.set("Record", "0");
    EXPECT_EQ(fileText(recording.folder.file("rec.txt")), "1.5e+00\t2.0e+00\t2.500\n")
        << "a line needs both inputs in one pass; the data value waits for it";
}

TEST(FilterAutoRecordTest, EachActivationPeriodGetsANumberedFile)
{
    struct Case
    {
        const char* what;
        std::vector<double> activations;
        // Lines in rec.txt_0, rec.txt_1, rec.txt_2; -1: no such file.
        std::vector<int> lines;
    };
    // The number goes up when the activation turns on after having been off. In 0 1 1 0 1 the
    // first rise opens rec.txt_1, which gets two lines, and the second opens rec.txt_2 with one,
    // so rec.txt_0 never exists. When the first activation is already on, its period uses
    // rec.txt_0. The counts equal the active passes, so the numbered files carry no header line.
    const Case cases[] = {
        {"off first", {0, 1, 1, 0, 1}, {-1, 2, 1}},
        {"on from the start", {1, 0, 1}, {1, 1, -1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Recording recording;
        TestedBlock& block = recording.start("FilterAutoRecord", "rec.txt",
                                             {{"AutoRecord", "1"}, {"Cols Names", "a"}});
        // Both inputs are fed before each pass, because a line needs the two of them together.
        for (double activation : c.activations)
        {
            block.feed("in", matrix(1, 1, {activation}), 1);
            block.feed("activatePin", matrix(1, 1, {activation}), 1);
            recording.harness.pass();
        }
        block.set("Record", "0");
        // The file named in the settings gets the header when the recording starts, and no data:
        // the lines go to the numbered files.
        EXPECT_EQ(fileText(recording.folder.file("rec.txt")), "a\t\n");
        for (std::size_t index = 0; index < c.lines.size(); ++index)
        {
            const std::string path = recording.folder.file("rec.txt_" + std::to_string(index));
            SCOPED_TRACE(path);
            if (c.lines[index] < 0)
                EXPECT_FALSE(IoFileTest::fileExists(path));
            else
                EXPECT_EQ(lineCount(fileText(path)), static_cast<std::size_t>(c.lines[index]));
        }
    }
}
