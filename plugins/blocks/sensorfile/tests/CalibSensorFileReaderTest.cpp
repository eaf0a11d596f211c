// The sensor file calibration reader block: which entries it offers on which
// pins, how "Flush" sends them, its failures, and a reader restored from a
// flow file. Fixtures are written with the library's writer.
#include "SensorFileTestSupport.h"

#include "BlockTest/PassTable.h"
#include "TestSupport.h"

#include "SensorFile/SensorFileWriter.h"
#include "Weft/Core/AbstractProperty.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

#include <Poco/DirectoryIterator.h>
#include <Poco/File.h>
#include <Poco/Path.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <optional>

using namespace SensorFileTest;
using BlockTest::m;
using Settings = std::vector<std::pair<std::string, std::string>>;
using PinValues = std::vector<std::pair<std::string, CvxMatrixXd>>;

namespace
{

// The matrix is not symmetric, so swapped rows and columns would show, and 9.5 would show a value
// cut to an integer.
const CvxMatrixXd kGain = BlockTest::matrix(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9.5});
const CvxMatrixXd kOffset = m({0.25, -0.5, 3});
const unsigned short kCalibVersion = 3;

// A recording with one column and three calibration entries.
void writeFixture(const std::string& path, bool binary)
{
    SensorFile::SensorFileConfig config;
    config.addColumn("x", 9);
    config.setCalibVersion(kCalibVersion);
    config.addCalibData("Gain1", kGain);
    config.addCalibData("Offset1", kOffset);
    // The one integer entry. The reader's pins carry doubles, so the tests expect it back as 1.0
    // and -2.0.
    config.addCalibData(
        "IntE", SensorFile::CvxMatrixXi((SensorFile::CvxMatrixXi(1, 2) << 1, -2).finished()));
    SensorFile::SensorFileWriter writer;
    writer.open(path, config, binary, true);
    // One data row makes this a recording with calibration in it, not a file of calibration alone.
    writer.write(1.0);
    writer.close();
}

// Descriptors of this process open on path.
int openDescriptors(const std::string& path)
{
    int count = 0;
    // Linux lists each open descriptor here as a symbolic link to what it is open on.
    for (Poco::DirectoryIterator it(std::string("/proc/self/fd")), end; it != end; ++it)
    {
        char target[4096];
        // readlink() adds no end mark, so the string is built from the returned size. A failure
        // gives -1 and is passed over.
        const ssize_t size = ::readlink(it->path().c_str(), target, sizeof(target));
        if (size > 0 && std::string(target, static_cast<std::size_t>(size)) == path)
            ++count;
    }
    return count;
}

// One input per output pin of a block, linked to it when made; the value and
// time each one received.
class Sink : public Weft::Core::Filter
{
public:
    Sink() : Filter("sink", true) {}
    static const char* getTypeName() { return "TestSink"; }
    const char* getType() const override { return getTypeName(); }
    void processData() override {}

    // Links to the output pins that exist now. A load makes new pins, so tests must attach after
    // it, and attach again if they want to follow a reload.
    void attach(Weft::Core::Filter& block)
    {
        _inputs.clear();
        for (const auto& entry : block.getOutputPins())
        {
            // The input takes the name of its pin, which lets received() say where a value came
            // from.
            _inputs.push_back(
                std::make_unique<Weft::Core::InputPin<CvxMatrixXd>>(entry.first, this));
            entry.second->addTarget(*_inputs.back());
        }
    }

    struct Received
    {
        std::string pin;
        std::optional<CvxMatrixXd> value;
        double time;
    };
    std::vector<Received> received()
    {
        std::vector<Received> result;
        for (const auto& input : _inputs)
        {
            // Stays empty when the input got nothing new, which is how the tests tell a pin that
            // was silent from one that sent an empty matrix.
            std::optional<CvxMatrixXd> value;
            if (input->updateData())
                value = input->data(true);
            result.push_back({input->getName(), value, input->getWhen()});
        }
        return result;
    }

private:
    std::vector<std::unique_ptr<Weft::Core::InputPin<CvxMatrixXd>>> _inputs;
};

class CalibSensorFileReaderTest : public ::testing::Test
{
protected:
    CalibSensorFileReaderTest()
    {
        writeFixture(binaryFile, true);
        writeFixture(textFile, false);
        harness.getFlow().injectFilter(sink);
    }
    // sink is declared after harness and so is destroyed before it. It has to leave the flow
    // first, or the flow would still hold a filter that is gone.
    ~CalibSensorFileReaderTest() override { harness.getFlow().extractFilter(sink); }

    BlockTest::TestedBlock& makeBlock(const Settings& settings)
    {
        // Every block gets the same name, so a test that needs a second one destroys the first.
        BlockTest::TestedBlock& block = harness.create("FilterCalibSensorFileReader", "calib");
        // Settings are applied in the given order. That matters because setting "Load File" loads
        // at once, with the mode and names in force at that moment.
        for (const auto& [property, value] : settings)
            block.set(property, value);
        return block;
    }

    static PinValues pins(const Weft::Core::Filter& block)
    {
        PinValues result;
        // The cast relies on every output pin of this block carrying a CvxMatrixXd. A pin without
        // a loaded value shows up as an empty matrix.
        for (const auto& entry : block.getOutputPins())
            result.emplace_back(
                entry.first,
                static_cast<Weft::Core::OutputPin<CvxMatrixXd>*>(entry.second)->data());
        return result;
    }

    // Declared first because the file paths below are built from it; it is also destroyed last,
    // after the blocks that use the files.
    TestSupport::TempDir folder;
    const std::string binaryFile = folder.file("calib.bin");
    const std::string textFile = folder.file("calib.txt");
    BlockTest::BlockHarness harness{kPlugin};
    Sink sink;
};

} // namespace

TEST_F(CalibSensorFileReaderTest, LoadingOffersTheChosenEntries)
{
    // An empty error means that the load must succeed. With autoDetect set, names is not used.
    struct LoadCase
    {
        std::string name;
        bool autoDetect;
        std::string names;
        PinValues pins;
        // The load's failure; the pins are then those the names made.
        std::string error;
    };
    // Detection offers the entries in file order, under the names the file gives them.
    const PinValues all = {{"Gain1", kGain}, {"Offset1", kOffset}, {"IntE", m({1.0, -2.0})}};
    // The names are split at semicolons, commas and blanks. A pin keeps the name as it was typed,
    // so "gain1" finds Gain1 but stays "gain1", and "inte" and "IntE" are two pins on one entry.
    // One unknown name fails the whole load: Gain1 stays empty beside Gain9, although the file has
    // it.
    const std::vector<LoadCase> cases = {
        {"auto detection", true, "", all, ""},
        {"manual, case ignored",
         false,
         "gain1;OFFSET1",
         {{"gain1", kGain}, {"OFFSET1", kOffset}},
         ""},
        {"manual, repeated",
         false,
         " inte , IntE",
         {{"inte", m({1, -2})}, {"IntE", m({1, -2})}},
         ""},
        {"manual, unknown name",
         false,
         "Gain1, Gain9",
         {{"Gain1", CvxMatrixXd()}, {"Gain9", CvxMatrixXd()}},
         "Impossible to find one or more Coeff(s) in the calibration file"},
        {"manual, more names than entries",
         false,
         "Gain1 Gain1 Gain1 Gain1",
         // The block lists one pin per name.
         {{"Gain1", CvxMatrixXd()}},
         "Impossible to find one or more Coeff(s) in the calibration file"},
    };
    for (const LoadCase& c : cases)
    {
        for (const bool binary : {true, false})
        {
            SCOPED_TRACE(c.name + (binary ? " binary" : " text"));
            const std::string path = binary ? binaryFile : textFile;
            // The mode must be set before the path, since setting the path reads the file.
            BlockTest::TestedBlock& block = makeBlock({{"Binary", binary ? "1" : "0"}});
            if (!c.autoDetect)
            {
                // Detection must be off before the names can be set.
                block.set("Auto Detect Calibration Coefficients", "0");
                block.set("Manually Set Calibration Coefficients", c.names);
            }
            if (c.error.empty())
                block.set("Load File", path);
            else
                BlockTest::expectFailure([&] { block.set("Load File", path); }, "Bad data format",
                                         c.error);
            EXPECT_EQ(pins(block.filter()), c.pins);
            // The version is taken from the file even when the names do not match its entries.
            EXPECT_EQ(block.get("Calib Version"), std::to_string(kCalibVersion));
            // Loaded or not, the file is not held afterwards.
            EXPECT_EQ(openDescriptors(path), 0);
            // Frees the name for the next round.
            harness.destroy(block);
        }
    }
}

TEST_F(CalibSensorFileReaderTest, ManualNamesAreWritableOnlyWithoutAutoDetection)
{
    // A new block starts with detection on, so the first attempt to set names is refused.
    BlockTest::TestedBlock& block = makeBlock({});
    BlockTest::expectFailure([&] { block.set("Manually Set Calibration Coefficients", "Gain1"); },
                             "No permission",
                             "Property 'Manually Set Calibration Coefficients' is not writable");
    block.set("Auto Detect Calibration Coefficients", "0");
    block.set("Manually Set Calibration Coefficients", "a;b");
    // Names make their pins at once, with no file loaded; the matrices are empty until a load
    // fills them.
    EXPECT_EQ(pins(block.filter()), (PinValues{{"a", CvxMatrixXd()}, {"b", CvxMatrixXd()}}));
    // Switching back reloads nothing and keeps the pins.
    block.set("Auto Detect Calibration Coefficients", "1");
    EXPECT_EQ(pins(block.filter()).size(), 2u);
    EXPECT_THROW(block.set("Manually Set Calibration Coefficients", "c"), Poco::Exception);
}

TEST_F(CalibSensorFileReaderTest, FlushSendsEveryPinWithTheEngineClock)
{
    BlockTest::TestedBlock& block = makeBlock({{"Load File", binaryFile}});
    // After the load, because the load makes the pins.
    sink.attach(block.filter());
    // The time on each pin must fall between these two readings, which shows that it comes from
    // the engine clock and not from the file.
    const double before = BlockTest::engineNow();
    block.command("Flush");
    const double after = BlockTest::engineNow();
    const std::vector<Sink::Received> received = sink.received();
    const PinValues expected = {{"Gain1", kGain}, {"Offset1", kOffset}, {"IntE", m({1, -2})}};
    // Stops here on a difference, because the loop uses one index for both lists.
    ASSERT_EQ(received.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(received[i].pin, expected[i].first);
        ASSERT_TRUE(received[i].value.has_value()) << received[i].pin;
        EXPECT_EQ(*received[i].value, expected[i].second);
        EXPECT_GE(received[i].time, before);
        EXPECT_LE(received[i].time, after);
    }
    EXPECT_EQ(openDescriptors(binaryFile), 0);
}

TEST_F(CalibSensorFileReaderTest, FlushLoadsAgainAfterBinaryChanged)
{
    BlockTest::TestedBlock& block = makeBlock({});
    // The default mode is binary, so a text file is refused. The path is kept all the same, and
    // "Flush" can use it below without its being set again.
    BlockTest::expectFailure([&] { block.set("Load File", textFile); }, "Bad data format",
                             "Format error in file : '" + textFile + "', check binary mode!");
    EXPECT_TRUE(pins(block.filter()).empty());
    block.set("Binary", "0");
    // This first "Flush" loads the file and makes the pins, so the sink can be attached only after
    // it.
    block.command("Flush");
    EXPECT_EQ(pins(block.filter()).size(), 3u);
    sink.attach(block.filter());
    // The file is loaded by now, and the links made above still hold: this "Flush" sends without
    // making new pins.
    block.command("Flush");
    for (const Sink::Received& received : sink.received())
        EXPECT_TRUE(received.value.has_value()) << received.pin;
}

TEST_F(CalibSensorFileReaderTest, FlushFailsWhenTheFileIsGone)
{
    {
        BlockTest::TestedBlock& block = makeBlock({});
        // No file has been chosen yet.
        EXPECT_THROW(block.command("Flush"), Poco::FileException);
        harness.destroy(block);
    }
    BlockTest::TestedBlock& block = makeBlock({{"Load File", binaryFile}});
    sink.attach(block.filter());
    // The values are already on the pins, yet "Flush" still fails without the file and sends none
    // of them.
    Poco::File(binaryFile).remove();
    EXPECT_THROW(block.command("Flush"), Poco::FileException);
    for (const Sink::Received& received : sink.received())
        EXPECT_FALSE(received.value.has_value()) << received.pin;
}

TEST_F(CalibSensorFileReaderTest, ALoadRefusesAFolderAndReloadingDropsLinks)
{
    BlockTest::TestedBlock& block = makeBlock({});
    BlockTest::expectFailure([&] { block.set("Load File", folder.file("")); }, "I/O error",
                             "File not valid.");
    block.set("Load File", binaryFile);
    sink.attach(block.filter());
    // The same path again is still a full load: it makes three new pins, and the links to the old
    // ones are gone.
    block.set("Load File", binaryFile);
    EXPECT_EQ(pins(block.filter()).size(), 3u);
    block.command("Flush");
    for (const Sink::Received& received : sink.received())
        EXPECT_FALSE(received.value.has_value()) << received.pin;
}

TEST_F(CalibSensorFileReaderTest, ARestoredReaderLoadsItsFile)
{
    Weft::Core::Filter& block = blockToSave(harness, "FilterCalibSensorFileReader", "calib");
    // The text file loads only in text mode, so the right values on the pins below also show that
    // the restored mode was in force when the file was read.
    block.properties().get("Binary").deSerialize("0");
    block.properties().get("Load File").deSerialize(textFile);
    const Weft::Core::Filter& loaded =
        saveAndReload(harness, folder.file("flow.xml"), "saved", "calib");
    EXPECT_EQ(loaded.properties().get("Binary").serialize(), "0");
    EXPECT_EQ(pins(loaded),
              (PinValues{{"Gain1", kGain}, {"Offset1", kOffset}, {"IntE", m({1, -2})}}));
}
