// The data logger's calibration-file blocks: the 296 bytes the writer saves
// (against the table decode_qrec2.py made from the same file), the reader's
// date text, flushes and refusals.
#include "QRec2TestSupport.h"

#include "BlockTest/PassTable.h"
#include "TestSupport.h"

#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

#include <Poco/DateTime.h>
#include <Poco/File.h>
#include <Poco/FileStream.h>
#include <Poco/Path.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace SensorFileTest;
using BlockTest::m;
using Weft::Blocks::QRec2CalibFile;

namespace
{

// The order of these names counts: expectSixFlushes compares push i with name i and with matrix i
// of the calibration file.
const std::vector<std::string>& pinNames()
{
    return Weft::Blocks::QRec2::calibPinNames();
}

// An input of no block that notes every value pushed to it, with its time.
class FlushProbe : public Weft::Core::InputPin<CvxMatrixXd>
{
public:
    struct Push
    {
        std::string pin;
        double time;
        CvxMatrixXd value;
    };

    // Pin is initialised here although it is no direct base, which the language allows only for a
    // virtual base: the most derived class constructs it. The vector is kept by reference, so it
    // must outlive the probe.
    FlushProbe(std::string pin, std::vector<Push>& pushes)
        : Pin("", nullptr), InputPin("", nullptr), _pin(std::move(pin)), _pushes(pushes)
    {
    }

    // Notes the push before handing it to the base class. Probes that share one vector thereby
    // record the order of pushes across different pins, not only within one.
    void pushData(const Weft::Core::TimeStampedData<CvxMatrixXd>& value) override
    {
        _pushes.push_back({_pin, value.time, value.data});
        InputPin::pushData(value);
    }

private:
    std::string _pin;
    std::vector<Push>& _pushes;
};

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string bytesOf(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), {});
}

class QRec2CalibTest : public ::testing::Test
{
protected:
    // Probes on the reader's six outputs, noting into pushes.
    void probe(BlockTest::TestedBlock& reader)
    {
        for (const std::string& pin : pinNames())
        {
            // Held by pointer, so a probe keeps its address when the vector grows; the output pin
            // is given a reference to the probe itself.
            probes.push_back(std::make_unique<FlushProbe>(pin, pushes));
            reader.filter().getOutputPin(pin).addTarget(*probes.back());
        }
    }

    // The six pins pushed once each, in order, between the clock readings,
    // with the defaults or the matrices of file.
    void expectSixFlushes(double before, const QRec2CalibFile& file = {})
    {
        // Read on entry, so the flush has to be finished before this helper is called; the caller
        // takes the lower bound just before triggering it.
        const double after = BlockTest::engineNow();
        // A fatal check returns from this helper only. After a wrong count the test goes on, and
        // the pushes are not cleared.
        ASSERT_EQ(pushes.size(), 6u);
        for (std::size_t i = 0; i < 6; ++i)
        {
            EXPECT_EQ(pushes[i].pin, pinNames()[i]);
            EXPECT_GE(pushes[i].time, before);
            EXPECT_LE(pushes[i].time, after);
            EXPECT_EQ(pushes[i].value, file.getMatrix(i)) << pinNames()[i];
        }
        // Emptied so that the next call counts only the pushes made after this one.
        pushes.clear();
    }

    std::string writeFile(const std::string& name, const QRec2CalibFile::Date& date,
                          std::uint16_t version)
    {
        QRec2CalibFile file;
        file.setDate(date);
        file.setVersion(version);
        // One matrix is set and the others stay as the class makes them. A test that needs the
        // expected values reads the file back with QRec2CalibFile.
        file.setMatrix(1, m({1, 2, 3}));
        const std::string path = folder.file(name);
        file.write(path);
        return path;
    }

    BlockTest::BlockHarness harness{kPlugin};
    TestSupport::TempDir folder;
    // Declared before the probes, which refer to it: members are destroyed in reverse order, so
    // the probes go first.
    std::vector<FlushProbe::Push> pushes;
    std::vector<std::unique_ptr<FlushProbe>> probes;
};

} // namespace

TEST_F(QRec2CalibTest, AWriterWithoutInputsSavesTheDefaultsAndTheTimeOfSaving)
{
    BlockTest::TestedBlock& writer = harness.create("FilterQRec2CalibWriter", "writer");
    const std::string path = folder.file("defaults.cal");
    EXPECT_FALSE(Poco::File(path).exists());
    const Poco::DateTime before;
    // Setting the property is what saves the file. No pass has run and nothing was fed, so only
    // defaults can be in it.
    writer.set("Save File", path);
    const std::string bytes = bytesOf(path);
    ASSERT_EQ(bytes.size(), 296u);
    // The length is given because the first character is a zero byte, which would otherwise end
    // the literal and leave an empty string.
    EXPECT_EQ(bytes.substr(6, 2), std::string("\x00\x01", 2));
    // Goes through unsigned char because a plain char may be signed, and a byte of 128 or more
    // would then come out negative.
    const auto byte = [&bytes](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
    // The file starts with day, month and years since 2000, then hour, minute and second, so the
    // bytes 15, 3, 17 are 15 March 2017.
    const Poco::DateTime saved(2000 + byte(2), byte(1), byte(0), byte(3), byte(4), byte(5));
    // The file holds whole seconds while the clock reading has fractions, so the saved time can
    // lie slightly before the reading. The difference is therefore taken without its sign and
    // given two seconds.
    EXPECT_LE(std::abs((saved - before).totalSeconds()), 2);
    keepWritten(path);
    // A name without a row makes at() throw, which fails the test.
    EXPECT_EQ(writtenTable().at("defaults.cal"), describeCalibration(path));
}

TEST_F(QRec2CalibTest, TheWriterSavesItsInputsAndDefaultsForWrongSizes)
{
    BlockTest::TestedBlock& writer = harness.create("FilterQRec2CalibWriter", "writer");
    writer.set("Version", "7");
    // A gain as a row of nine is still nine values.
    writer.feed("3aGain", m({1, 2, 3, 4, 5, 6, 7, 8, 9}), 1.0);
    writer.feed("3aOff", m({-1, -2, -3}), 1.0);
    // Four values where nine are expected: this is the one input that must be replaced by its
    // default.
    writer.feed("3mGain", BlockTest::matrix(2, 2, {5, 5, 5, 5}), 1.0);
    writer.feed("3gOff", m({0.25, 0.5, 0.75}), 1.0);
    // The fed values reach the block in this pass, so it has to come before the save.
    harness.pass();
    const std::string path = folder.file("inputs.cal");
    writer.set("Save File", path);
    // The whole log is compared. The pins that were fed nothing, such as "3mOff", must therefore
    // take their defaults without a warning, and the row of nine must pass without one too.
    EXPECT_EQ(harness.logTexts(),
              std::vector<std::string>{
                  "[writer] \"3mGain\" holds 4 values, 9 expected: the default is saved"});
    EXPECT_EQ(Poco::File(path).getSize(), 296u);
    keepWritten(path);
    EXPECT_EQ(writtenTable().at("inputs.cal"), describeCalibration(path));
}

TEST_F(QRec2CalibTest, TheReaderShowsWhatTheWriterSaved)
{
    BlockTest::TestedBlock& writer = harness.create("FilterQRec2CalibWriter", "writer");
    BlockTest::TestedBlock& reader = harness.create("FilterQRec2CalibReader", "reader");
    // What the reader shows before any load; a refused or empty load has to bring the same version
    // back.
    EXPECT_EQ(reader.get("Version"), "255");
    EXPECT_EQ(reader.get("Date/Time Calib"), "00/00/00, 00:00:00");
    const std::string path = folder.file("minus.cal");
    // The version is stored in 16 unsigned bits: -1 is saved as two bytes of 0xFF, and the reader
    // shows them as 65535.
    writer.set("Version", "-1");
    writer.set("Save File", path);
    EXPECT_EQ(bytesOf(path).substr(6, 2), "\xFF\xFF");
    reader.set("Load File", path);
    EXPECT_EQ(reader.get("Version"), "65535");
    for (const char* property : {"Version", "Date/Time Calib"})
        BlockTest::expectFailure([&] { reader.set(property, "1"); }, "No permission",
                                 std::string("Property '") + property + "' is not writable");
}

TEST_F(QRec2CalibTest, DateBytesBecomeTheDateText)
{
    struct DateCase
    {
        QRec2CalibFile::Date date;
        std::string text;
    };
    // Numbers are shown without leading zeros and the year is 2000 plus its byte, so 255 gives
    // 2255. A day or month of 0 is shown as 1, which sets a loaded file of zeros apart from the
    // 00/00/00 of a reader that has loaded nothing.
    const std::vector<DateCase> cases = {
        {{15, 3, 17, 9, 5, 0}, "15/3/2017, 9:5:0"},
        {{0, 0, 0, 0, 0, 0}, "1/1/2000, 0:0:0"},
        {{31, 12, 255, 23, 59, 59}, "31/12/2255, 23:59:59"},
    };
    BlockTest::TestedBlock& reader = harness.create("FilterQRec2CalibReader", "reader");
    for (const DateCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The same path is used for each case, so the reader has to read the file again although
        // the property's text does not change.
        reader.set("Load File", writeFile("dated.cal", c.date, 1));
        EXPECT_EQ(reader.get("Date/Time Calib"), c.text);
    }
}

TEST_F(QRec2CalibTest, EveryLoadAndFlushSendsTheSixPinsInOrder)
{
    BlockTest::TestedBlock& reader = harness.create("FilterQRec2CalibReader", "reader");
    probe(reader);
    double before = BlockTest::engineNow();
    // Nothing has been loaded yet, so the command must send the default matrices.
    reader.command("Flush");
    expectSixFlushes(before);

    const std::string path = writeFile("read.cal", {1, 2, 3, 4, 5, 6}, 2);
    QRec2CalibFile file;
    file.read(path);
    // The second round sets the path the property already has; that must still load the file and
    // send all six matrices again.
    for (int load = 0; load < 2; ++load)
    {
        SCOPED_TRACE(load);
        before = BlockTest::engineNow();
        reader.set("Load File", path);
        expectSixFlushes(before, file);
    }
    before = BlockTest::engineNow();
    // An empty path is no error: the reader returns to its defaults, sends them like any other
    // load and shows version 255 again.
    reader.set("Load File", "");
    expectSixFlushes(before);
    EXPECT_EQ(reader.get("Version"), "255");
}

TEST_F(QRec2CalibTest, RefusedLoadsSendNothing)
{
    struct LoadCase
    {
        std::string name;
        std::string path;
        std::string message;
    };
    // The path of the folder itself, so it has no file name. It is refused with another message
    // than a path whose file is missing.
    const std::string folderPath = folder.file("");
    // Only 100 bytes, fewer than the 296 of a full calibration file.
    const std::string shortFile = folder.write("short.cal", std::string(100, '\x01'));
    const std::vector<LoadCase> cases = {
        {"no file name", folderPath, "File not found : " + folderPath},
        {"missing", folder.file("missing.cal"), "Impossible to read data, file is corrupted"},
        {"short", shortFile, "Impossible to read data, file is corrupted"},
    };
    BlockTest::TestedBlock& reader = harness.create("FilterQRec2CalibReader", "reader");
    probe(reader);
    for (const LoadCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A good file of version 3 comes first, so the 255 expected below proves that the refused
        // load reset the version and did not just leave it.
        reader.set("Load File", writeFile("good.cal", {1, 1, 1, 1, 1, 1}, 3));
        // Drops the six pushes of the good load, so that whatever is found afterwards came from
        // the refused one.
        pushes.clear();
        BlockTest::expectFailure([&] { reader.set("Load File", c.path); }, "I/O error", c.message);
        EXPECT_TRUE(pushes.empty());
        EXPECT_EQ(reader.get("Version"), "255");
    }

    BlockTest::TestedBlock& writer = harness.create("FilterQRec2CalibWriter", "writer");
    BlockTest::expectFailure([&] { writer.set("Save File", folderPath); }, "I/O error",
                             "File not found : " + folderPath);
}
