// The sensor file calibration writer block: the entries "Save" writes from
// its inputs, read back with the library and with the reader block, its
// failures, and a writer restored from a flow file.
#include "SensorFileTestSupport.h"

#include "BlockTest/PassTable.h"
#include "TestSupport.h"

#include "SensorFile/CalibData.h"
#include "Weft/Core/AbstractProperty.h"
#include "Weft/Core/OutputPin.h"

#include <Poco/File.h>
#include <Poco/FileStream.h>
#include <Poco/Path.h>
#include <Poco/StreamCopier.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

using namespace SensorFileTest;
using BlockTest::m;
using Settings = std::vector<std::pair<std::string, std::string>>;

namespace
{

// Distinct values in no symmetric order show swapped rows and columns, and 9.5 shows a double
// entry that was cut to integers.
const CvxMatrixXd kWrittenGain = BlockTest::matrix(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9.5});

// The count must come first, because it makes the numbered properties that the other settings
// need. Type 1 is integer, and input 1 keeps the default type 0, double. Of "Offset1 extra" the
// first word alone becomes the entry name.
const Settings kTwoInputs = {{"Calib Pins Number", "2"},
                             {"CalibColNames#1", "Gain1"},
                             {"CalibColNames#2", "Offset1 extra"},
                             {"CalibColTypes#2", "1"}};

SensorFile::SensorFileConfig readConfig(const std::string& path, bool binary)
{
    SensorFile::SensorFileReader reader;
    reader.open(path, binary);
    // Returned by value, so the configuration outlives the reader.
    return reader.getConfig();
}

void expectGainAndOffset(const SensorFile::SensorFileConfig& config)
{
    EXPECT_TRUE(config.isCalibrationOnly());
    EXPECT_EQ(config.getCalibVersion(), 2);
    // A failed ASSERT leaves this helper but not the test that called it. It guards the indexed
    // calls below.
    ASSERT_EQ(config.getCalibCount(), 2u);
    EXPECT_EQ(config.getCalibName(0), "Gain1");
    // doublesOf() gives null for an entry of another type, so this checks the type before the
    // value is used.
    ASSERT_NE(SensorFile::doublesOf(config.getCalibData(0)), nullptr);
    EXPECT_EQ(*SensorFile::doublesOf(config.getCalibData(0)), kWrittenGain);
    EXPECT_EQ(config.getCalibName(1), "Offset1");
    ASSERT_NE(SensorFile::integersOf(config.getCalibData(1)), nullptr);
    // The input was 1.7, -1.7 and 0.2; integer entries are cut toward zero, not rounded.
    EXPECT_EQ(*SensorFile::integersOf(config.getCalibData(1)),
              (SensorFile::CvxMatrixXi(1, 3) << 1, -1, 0).finished());
}

std::string number(double value)
{
    char text[32];
    // 15 digits print 9.5 as "9.5" and 1 as "1". Sign, point and exponent still fit in 32
    // characters.
    std::snprintf(text, sizeof(text), "%.15g", value);
    return text;
}

// The calibration section as decode_sensor_file.py prints it, the date left out.
std::string describe(const SensorFile::SensorFileConfig& config)
{
    char text[128];
    // The date changes from run to run, so the fixed text "<date>" stands in its place and the
    // result can be compared with a stored file.
    std::snprintf(text, sizeof(text), "calib %04x size %llu date <date> version %u entries %u\n",
                  config.getSectionVersion(SensorFile::SensorFileConfig::CalibSection),
                  static_cast<unsigned long long>(config.getCalibSize()), config.getCalibVersion(),
                  config.getCalibCount());
    std::string result = text;
    for (unsigned i = 0; i < config.getCalibCount(); ++i)
    {
        const SensorFile::CalibDataBase& entry = config.getCalibData(i);
        result += "entry " + entry.getName() + " " + entry.getTypeName() + " ";
        // Stays 0x0 if the entry is neither doubles nor integers, and is then printed without
        // values.
        CvxMatrixXd values;
        if (const CvxMatrixXd* doubles = SensorFile::doublesOf(entry))
            values = *doubles;
        else if (const SensorFile::CvxMatrixXi* integers = SensorFile::integersOf(entry))
            values = integers->cast<double>();
        result += std::to_string(values.rows()) + "x" + std::to_string(values.cols());
        for (Eigen::Index k = 0; k < values.size(); ++k)
            result += " " + number(values.data()[k]);
        result += "\n";
    }
    return result;
}

std::string fixture(const std::string& name)
{
    // Opening a missing file throws, so a lost fixture fails the test instead of comparing as
    // empty text.
    Poco::FileInputStream stream(std::string(SENSOR_FILE_TEST_DIR) + "/data/" + name);
    std::ostringstream content;
    Poco::StreamCopier::copyStream(stream, content);
    return content.str();
}

class CalibSensorFileWriterTest : public ::testing::Test
{
protected:
    BlockTest::TestedBlock& makeBlock(const Settings& settings, const std::string& name = "writer")
    {
        BlockTest::TestedBlock& block = harness.create("FilterCalibSensorFileWriter", name);
        // Applied in the given order, so a count has to come before the numbered properties it
        // makes.
        for (const auto& [property, value] : settings)
            block.set(property, value);
        return block;
    }

    // Sends the values to the inputs in one pass.
    void send(BlockTest::TestedBlock& block,
              const std::vector<std::pair<std::string, CvxMatrixXd>>& values)
    {
        for (const auto& [pin, value] : values)
            sources.link(block, pin).queue(value, 1.0);
        harness.pass();
    }

    BlockTest::BlockHarness harness{kPlugin};
    // Built from harness, so harness must be declared above it.
    LinkedSources sources{harness};
    TestSupport::TempDir folder;
};

} // namespace

TEST_F(CalibSensorFileWriterTest, SaveWritesTheEntriesOfTheInputsInBothForms)
{
    for (const bool binary : {true, false})
    {
        SCOPED_TRACE(binary ? "binary" : "text");
        const std::string path = folder.file(binary ? "calib.bin" : "calib.txt");
        // The blocks of the first round still exist in the second, so each round uses its own
        // names.
        BlockTest::TestedBlock& block = makeBlock(kTwoInputs, binary ? "bin" : "txt");
        block.set("Binary", binary ? "1" : "0");
        block.set("File Name", path);
        send(block, {{"calibInput#1", kWrittenGain}, {"calibInput#2", m({1.7, -1.7, 0.2})}});
        block.command("Save");
        expectGainAndOffset(readConfig(path, binary));
        if (binary)
        {
            // The folder is temporary. Setting this variable to a path keeps a copy of the binary
            // file after the run; without it nothing is copied.
            if (const char* keep = std::getenv("SENSOR_KEEP_WRITTEN"))
                Poco::File(path).copyTo(keep);
            // Compares everything but the date, including the section version and size, which
            // expectGainAndOffset() does not look at.
            EXPECT_EQ(fixture("written_calibration.txt"), describe(readConfig(path, true)));
        }

        // Again without new values: the remembered ones.
        Poco::File(path).remove();
        block.command("Save");
        expectGainAndOffset(readConfig(path, binary));

        // The reader block offers what was written.
        BlockTest::TestedBlock& reader =
            harness.create("FilterCalibSensorFileReader", binary ? "rbin" : "rtxt");
        reader.set("Binary", binary ? "1" : "0");
        reader.set("Load File", path);
        EXPECT_EQ(reader.get("Calib Version"), "2");
        const auto& pins = reader.filter().getOutputPins();
        ASSERT_EQ(pins.size(), 2u);
        // The pin carries doubles, but the fractions were already lost when the entry was written
        // as integers.
        EXPECT_EQ(static_cast<Weft::Core::OutputPin<CvxMatrixXd>&>(
                      reader.filter().getOutputPin("Offset1"))
                      .data(),
                  m({1, -1, 0}));
    }
}

TEST_F(CalibSensorFileWriterTest, IntegersAreHeldAtTheEndsOfTheirRange)
{
    const std::string path = folder.file("calib");
    BlockTest::TestedBlock& block = makeBlock({{"Calib Pins Number", "1"},
                                               {"CalibColNames#1", "i"},
                                               {"CalibColTypes#1", "1"},
                                               {"File Name", path}});
    // One value for each case: above the range, below it, not a number, and a negative fraction.
    // They become 2147483647, -2147483648, 0 and -2.
    send(block, {{"calibInput#1", m({1e10, -1e10, std::nan(""), -2.9})}});
    block.command("Save");
    // Read as binary although "Binary" was not set, since that is the block's default.
    const SensorFile::SensorFileConfig config = readConfig(path, true);
    ASSERT_EQ(config.getCalibCount(), 1u);
    // The lowest value is written as a subtraction because 2147483648 does not fit an int literal.
    EXPECT_EQ(*SensorFile::integersOf(config.getCalibData(0)),
              (SensorFile::CvxMatrixXi(1, 4) << 2147483647, -2147483647 - 1, 0, -2).finished());
}

TEST_F(CalibSensorFileWriterTest, InputsWithoutAValueWriteNoEntry)
{
    const std::string path = folder.file("calib");
    // Input 1 has no link, input 2 has a link but gets no value, and input 3 gets one.
    BlockTest::TestedBlock& block = makeBlock({{"Calib Pins Number", "3"},
                                               {"CalibColNames#1", "unlinked"},
                                               {"CalibColNames#2", "never"},
                                               {"CalibColNames#3", "given"},
                                               {"File Name", path}});
    sources.link(block, "calibInput#2");
    send(block, {{"calibInput#3", m({4})}});
    block.command("Save");
    const SensorFile::SensorFileConfig config = readConfig(path, true);
    // The skipped inputs leave no gap: the third input's entry comes first in the file.
    ASSERT_EQ(config.getCalibCount(), 1u);
    EXPECT_EQ(config.getCalibName(0), "given");
}

TEST_F(CalibSensorFileWriterTest, SaveRefusesPathsItCannotWrite)
{
    BlockTest::TestedBlock& block = makeBlock(kTwoInputs);
    // "File Name" is still empty here, and the failure then names the current folder.
    BlockTest::expectFailure([&] { block.command("Save"); }, "I/O error",
                             "File not found : " + Poco::Path::current());
    // A folder below a plain file cannot be made.
    const std::string plain = folder.write("plain", "kept");
    block.set("File Name", plain + "/calib.bin");
    EXPECT_THROW(block.command("Save"), Poco::FileException);
}

TEST_F(CalibSensorFileWriterTest, CountsMakeAndDeleteNumberedInputs)
{
    BlockTest::TestedBlock& block = makeBlock({{"Calib Pins Number", "3"}});
    block.set("CalibColNames#3", "c");
    // Going down to 1 removes inputs 2 and 3 together with their properties, so asking for either
    // throws.
    block.set("Calib Pins Number", "1");
    EXPECT_THROW(block.filter().getInputPin("calibInput#2"), Poco::Exception);
    EXPECT_THROW(block.get("CalibColNames#3"), Poco::Exception);
    block.set("Calib Pins Number", "2");
    // Input 2 is made anew, with an empty name and type 0.
    EXPECT_EQ(block.get("CalibColNames#2"), "");
    EXPECT_EQ(block.get("CalibColTypes#2"), "0");
    std::vector<std::string> names;
    block.filter().properties().enumerate(names);
    // The fixed properties come first, then the count, then name and type for each input in number
    // order.
    const std::vector<std::string> expected = {
        "Binary",          "File Name",         "Save",
        "Calib Version",   "Calib Pins Number", "CalibColNames#1",
        "CalibColTypes#1", "CalibColNames#2",   "CalibColTypes#2"};
    EXPECT_EQ(names, expected);
    // 21 lies beyond the range of the count.
    EXPECT_THROW(block.set("Calib Pins Number", "21"), Poco::Exception);
    // The version can be read but not set from outside.
    EXPECT_THROW(block.set("Calib Version", "3"), Poco::Exception);
}

TEST_F(CalibSensorFileWriterTest, ASavedWriterComesBackWithItsInputs)
{
    Weft::Core::Filter& block = blockToSave(harness, "FilterCalibSensorFileWriter", "writer");
    // A copy, because the shared settings are constant and this test adds two of its own.
    Settings settings = kTwoInputs;
    settings.push_back({"Binary", "0"});
    settings.push_back({"File Name", folder.file("calib")});
    // The count is restored first, so the numbered properties exist when get() asks for them.
    for (const auto& [property, value] : settings)
        block.properties().get(property).deSerialize(value);
    const Weft::Core::Filter& loaded =
        saveAndReload(harness, folder.file("flow.xml"), "saved", "writer");
    // "Offset1 extra" must come back whole: the name is shortened in the calibration file, not in
    // the property.
    for (const auto& [property, value] : settings)
        EXPECT_EQ(loaded.properties().get(property).serialize(), value) << property;
    // The pins are not among the settings above; the restored count has to make them again.
    for (const char* pin : {"calibInput#1", "calibInput#2"})
        EXPECT_NO_THROW(loaded.getInputPin(pin)) << pin;
}
