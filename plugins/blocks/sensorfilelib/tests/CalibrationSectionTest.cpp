// The calibration section: the current layout in both forms, the legacy
// layouts from the committed fixtures, and counts that a file cannot hold.
#include "SensorFixtures.h"

#include "SensorFile/SensorFileConfig.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <functional>

using namespace SensorFile;
using namespace SensorFileTest;

namespace
{

const CvxMatrixXd& doublesAt(const SensorFileConfig& config, unsigned index)
{
    // A cast to a reference throws when the entry holds another matrix type, so a wrong type fails
    // the test instead of giving wrong numbers.
    return dynamic_cast<const CalibData<CvxMatrixXd>&>(config.getCalibData(index)).getData();
}

const CvxMatrixXi& integersAt(const SensorFileConfig& config, unsigned index)
{
    return dynamic_cast<const CalibData<CvxMatrixXi>&>(config.getCalibData(index)).getData();
}

CvxMatrixXd rowMajor(int rows, int cols, double first)
{
    CvxMatrixXd matrix(rows, cols);
    // Counts up in storage order: rowMajor(3, 3, 1.0) has 1 2 3 in its first row and 7 8 9 in its
    // last.
    for (Eigen::Index i = 0; i < matrix.size(); ++i)
        matrix.data()[i] = first + static_cast<double>(i);
    return matrix;
}

SensorFileConfig gainAndOffset()
{
    SensorFileConfig config;
    config.setCalibDateTime(fixtureDate());
    config.addCalibData("Gain1", CvxMatrixXd::Identity(3, 3).eval());
    // The -1 shows whether the sign survives, and 70000 does not fit in 16 bits.
    config.addCalibData("Offset1", (CvxMatrixXi(1, 3) << -1, 0, 70000).finished());
    return config;
}

std::string calibrationOf(SensorFileConfig& config, bool binary)
{
    std::ostringstream out;
    config.writeCalibrationSection(out, binary);
    return out.str();
}

// Reads a calibration marker and its body.
SensorFileConfig readCalibration(std::istream& in, bool binary)
{
    SensorFileConfig config;
    // The marker has to be read before the body. EXPECT is used because the ASSERT macros of gtest
    // need a function that returns void.
    EXPECT_EQ(SensorFileConfig::CalibSection, config.readSectionMarker(in, binary));
    EXPECT_TRUE(config.readCalibrationSection(in, binary));
    return config;
}

void expectGainAndOffset(const SensorFileConfig& config)
{
    // Stops before entries are indexed that may not be there. An ASSERT in a helper leaves only
    // the helper, not the calling test.
    ASSERT_EQ(2u, config.getCalibCount());
    EXPECT_EQ("Gain1", config.getCalibName(0));
    EXPECT_EQ(9, config.getCalibTypeCode(0));
    EXPECT_EQ(CvxMatrixXd::Identity(3, 3), doublesAt(config, 0));
    EXPECT_EQ("Offset1", config.getCalibName(1));
    EXPECT_EQ(7, config.getCalibTypeCode(1));
    EXPECT_EQ((CvxMatrixXi(1, 3) << -1, 0, 70000).finished(), integersAt(config, 1));
    EXPECT_EQ("2017-03-15 09:05:00", dateText(config.getCalibDateTime()));
    EXPECT_EQ(2, config.getCalibVersion());
}

TEST(CalibrationSection, entrySizesAndDimensions)
{
    const SensorFileConfig config = gainAndOffset();
    // 80 is 9 doubles of 8 bytes, 5 for the name Gain1 and 3 more; 22 is 3 integers of 4 bytes, 7
    // for the name Offset1 and the same 3.
    EXPECT_EQ(80u, config.getCalibData(0).getByteSize());
    EXPECT_EQ(22u, config.getCalibData(1).getByteSize());
    EXPECT_EQ("(3, 3)", config.getCalibData(0).getDimensions());
    EXPECT_EQ("(1, 3)", config.getCalibData(1).getDimensions());
    EXPECT_EQ("int32", config.getCalibData(1).getTypeName());
    EXPECT_EQ(1, config.findCalibData("Offset1"));
    EXPECT_EQ(-1, config.findCalibData("Offset2"));
    EXPECT_EQ(-1, config.findCalibData(""));
}

TEST(CalibrationSection, binaryCurrentLayoutMatchesTheFixture)
{
    SensorFileConfig config = gainAndOffset();
    const std::string written = calibrationOf(config, true);
    EXPECT_EQ(fixture("calib_gain_offset.bin"), written);
    // Names count by their length in the size, not by their 32-byte field.
    EXPECT_EQ(bytes({0, 0, 0, 0, 0, 0, 0, 134}), written.substr(16, 8));
    // 134 is the two entry sizes, 80 and 22, and 32 more. The eight bytes at offset 16 hold it
    // with the most significant byte first.
    EXPECT_EQ(134u, config.getCalibSize());

    std::istringstream in(written);
    expectGainAndOffset(readCalibration(in, true));
}

TEST(CalibrationSection, textCurrentLayoutIsExactAndReadsBack)
{
    SensorFileConfig config = gainAndOffset();
    const std::string written = calibrationOf(config, false);
    // Each value is followed by a tab, also the last one of a row, and the date has the day first.
    // The exact text is compared because a round trip alone would not notice a change made to
    // writer and reader alike.
    EXPECT_EQ("\nCalib id: \taf243246\t56fe1289\t9078bc29\t80360200\t\n"
              "Calib datetime:\t15/03/2017\t09:05:00\n"
              "Calib version:\t2\t\n"
              "Number of Calibration coefficient:\t2\t\n"
              "Gain1\tdouble\t(3, 3)\t\n"
              "1\t0\t0\t\n"
              "0\t1\t0\t\n"
              "0\t0\t1\t\n"
              "Offset1\tint32\t(1, 3)\t\n"
              "-1\t0\t70000\t\n",
              written);
    std::istringstream in(written);
    expectGainAndOffset(readCalibration(in, false));
}

TEST(CalibrationSection, unsupportedElementTypesAreRefused)
{
    std::string binary = fixture("calib_gain_offset.bin");
    // The sum steps over the fields before the first entry's type code and comes to offset 72; the
    // 8 put there is float, in place of 9 for double.
    binary[16 + 8 + 6 + 2 + 8 + 32] = 8;
    SensorFileConfig config = gainAndOffset();
    std::string text = calibrationOf(config, false);
    // The first double in the text is the type of Gain1, so both forms ask for the same refused
    // type.
    text.replace(text.find("double"), 6, "float");
    for (const auto& [content, isBinary] :
         {std::make_pair(binary, true), std::make_pair(text, false)})
    {
        SensorFileConfig read;
        std::istringstream in(content);
        ASSERT_EQ(SensorFileConfig::CalibSection, read.readSectionMarker(in, isBinary));
        // EXPECT_THROW would not check the message, so the exception is caught by hand;
        // ADD_FAILURE is reached only if nothing was thrown.
        try
        {
            read.readCalibrationSection(in, isBinary);
            ADD_FAILURE() << "read " << (isBinary ? "binary" : "text");
        }
        catch (const Poco::DataFormatException& error)
        {
            EXPECT_EQ("Data type format is not supported!", error.message());
        }
    }
}

TEST(CalibrationSection, legacyFixtures)
{
    const CvxMatrixXd identityTimesTwo = 2.0 * CvxMatrixXd::Identity(3, 3);
    const struct
    {
        const char* file;
        std::vector<std::string> names;
        // Checks of the entries, the version and what follows the section.
        std::function<void(const SensorFileConfig&)> check;
        int next;
    } cases[] = {
        {"legacy_12.bin",
         {"Gain1", "Offset1"},
         [](const SensorFileConfig& config)
         {
             EXPECT_EQ(rowMajor(3, 3, 1.0), doublesAt(config, 0));
             EXPECT_EQ(rowMajor(1, 3, 10.0), doublesAt(config, 1));
         },
         SensorFileConfig::NoSection},
        {"legacy_10.bin", {"Gain1"}, [](const SensorFileConfig&) {}, SensorFileConfig::NoSection},
        {"legacy_40.bin",
         {"Gain1", "Offset1", "Gain2", "Offset2", "Gain3", "Offset3"},
         [](const SensorFileConfig& config)
         {
             // The values count up through the file, 12 to a gain and its offset: the third gain
             // starts after 24 values, at 25, and its offset 9 later, at 34.
             EXPECT_EQ(rowMajor(3, 3, 25.0), doublesAt(config, 4));
             EXPECT_EQ(rowMajor(1, 3, 34.0), doublesAt(config, 5));
         },
         SensorFileConfig::DataSection},
        {"legacy_8101.bin",
         {"Gain1", "Offset1", "Gain2", "Offset2"},
         [&](const SensorFileConfig& config)
         {
             // Gains of this format are doubled and transposed on reading, so the 1.0 at the start
             // of the stored block comes out as 2.
             EXPECT_EQ(identityTimesTwo, doublesAt(config, 0));
             EXPECT_EQ(rowMajor(1, 3, 1.0), doublesAt(config, 1));
             EXPECT_EQ(rowMajor(3, 3, 1.0), doublesAt(config, 2));
             EXPECT_EQ(rowMajor(1, 3, 4.0), doublesAt(config, 3));
             EXPECT_EQ("2017-03-15 09:05:07", dateText(config.getCalibDateTime()));
             EXPECT_EQ(1, config.getCalibVersion());
             EXPECT_TRUE(config.isBigEndian());
         },
         SensorFileConfig::NoSection},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        std::istringstream in(fixture(c.file));
        const SensorFileConfig config = readCalibration(in, true);
        ASSERT_EQ(c.names.size(), config.getCalibCount());
        for (unsigned i = 0; i < config.getCalibCount(); ++i)
            EXPECT_EQ(c.names[i], config.getCalibName(i));
        c.check(config);
        // A fresh config reads on where the section ended; a wrong marker here means that too many
        // or too few bytes were taken.
        SensorFileConfig rest;
        EXPECT_EQ(c.next, rest.readSectionMarker(in, true));
    }
}

TEST(CalibrationSection, wordSwappedDoubleReadsAsOne)
{
    std::string file = fixture("legacy_8101.bin");
    // 1.0 as a big-endian double starts with 3F F0; here the two bytes of each 16-bit word are
    // exchanged. This checks the fixture only, while legacyFixtures checks that the reader puts
    // the bytes back in order.
    EXPECT_EQ(bytes({0xF0, 0x3F, 0, 0, 0, 0, 0, 0}), file.substr(32, 8));
}

TEST(CalibrationSection, shortFormatRoundTrip)
{
    SensorFileConfig config;
    config.setDateTime(fixtureDate());
    config.setCalibDateTime(fixtureDate());
    config.setSectionVersion(SensorFileConfig::HeaderSection, 0x0100);
    config.setSectionVersion(SensorFileConfig::CalibSection, 0x0100);
    // Comes back as 100.0 below: this format does not keep the half.
    config.setSampleFrequency(99.5);
    config.setCalibVersion(3);
    config.addColumn("ax", 8);
    config.addColumn("t", 9);
    config.addCalibData("Gain1", rowMajor(3, 3, 1.0));
    config.addCalibData("Offset1", rowMajor(1, 3, 10.0));
    std::ostringstream out;
    config.writeHeaderSection(out, true);
    config.writeCalibrationSection(out, true);
    config.writeDataMarker(out, true);
    EXPECT_EQ(fixture("format_0100.bin"), out.str());

    SensorFileConfig read;
    std::istringstream in(out.str());
    // Markers and bodies are read in turn from one stream, so each section must also stop where
    // the next one begins.
    ASSERT_EQ(SensorFileConfig::HeaderSection, read.readSectionMarker(in, true));
    ASSERT_TRUE(read.readHeaderSection(in, true));
    EXPECT_DOUBLE_EQ(100.0, read.getSampleFrequency());
    ASSERT_EQ(SensorFileConfig::CalibSection, read.readSectionMarker(in, true));
    ASSERT_TRUE(read.readCalibrationSection(in, true));
    EXPECT_EQ(3, read.getCalibVersion());
    ASSERT_EQ(2u, read.getCalibCount());
    EXPECT_EQ(rowMajor(1, 3, 10.0), doublesAt(read, 1));
    EXPECT_EQ(SensorFileConfig::DataSection, read.readSectionMarker(in, true));
}

TEST(CalibrationSection, legacyTextLeavesIntegersOutAndTransposesFormat8101)
{
    SensorFileConfig config;
    config.setCalibrationOnly(true);
    config.setCalibDateTime(fixtureDate());
    config.setSectionVersion(SensorFileConfig::CalibSection, 0x0101);
    config.addCalibData("Gain1", rowMajor(3, 3, 1.0));
    config.addCalibData("Ints", (CvxMatrixXi(1, 2) << 5, 6).finished());
    config.addCalibData("Offset1", rowMajor(1, 3, 10.0));
    const std::string text = calibrationOf(config, false);
    // The count of 14 is 9 + 2 + 3 and includes the two integers, yet only 12 numbers follow, in
    // rows of three that take no notice of the entries.
    EXPECT_EQ("Calib id: \taf243246\t56fe1289\t9078bc29\t80360101\t\n"
              "Calib datetime:\t15/03/2017\t09:05:00\n"
              "Calib version:\t2\t\n"
              "Number of Calibration data:\t14\t\n"
              "1\t2\t3\t\n4\t5\t6\t\n7\t8\t9\t\n10\t11\t12\t\n",
              text);
    // The size counts the integers, the values leave them out.
    EXPECT_EQ(32u + 8u * 14u, config.getCalibSize());
    EXPECT_EQ(32u + 12u * 8u, calibrationOf(config, true).size());

    std::string swapped = text;
    // Only the version in the marker changes, so the same numbers are now read by the rules of
    // format 8101.
    swapped.replace(swapped.find("80360101"), 8, "80368101");
    std::istringstream in(swapped);
    const SensorFileConfig read = readCalibration(in, false);
    ASSERT_EQ(2u, read.getCalibCount());
    // Twelve values give one block of 9 and one of 3. Row 0, column 1 of the gain is 2 in the text
    // and must read as 8, twice the 4 from the transposed place.
    EXPECT_EQ((2.0 * rowMajor(3, 3, 1.0).transpose()).eval(), doublesAt(read, 0));
    EXPECT_EQ(rowMajor(1, 3, 10.0), doublesAt(read, 1));
}

TEST(CalibrationSection, tooLargeEntriesAreRefusedBeforeWriting)
{
    // 256 is one more than a byte can hold; rows and columns are tried separately.
    for (const auto& [rows, cols] : {std::make_pair(256, 1), std::make_pair(1, 256)})
    {
        SensorFileConfig config;
        config.addColumn("a", 9);
        config.addCalibData("Big", CvxMatrixXd::Zero(rows, cols).eval());
        std::ostringstream out;
        EXPECT_THROW(config.writeHeaderSection(out, true), Poco::DataFormatException);
        EXPECT_THROW(config.writeCalibrationSection(out, true), Poco::DataFormatException);
        // The header refuses the entry as well, and neither call leaves a single byte behind.
        EXPECT_EQ("", out.str());
    }
    // The legacy layout stores no counts.
    SensorFileConfig legacy;
    legacy.setSectionVersion(SensorFileConfig::CalibSection, 0x0101);
    legacy.addCalibData("Big", CvxMatrixXd::Zero(256, 1).eval());
    std::ostringstream out;
    legacy.writeCalibrationSection(out, true);
    EXPECT_EQ(32u + 256u * 8u, out.str().size());
}

TEST(CalibrationSection, countsAreBoundedByTheFile)
{
    // A binary count the remaining bytes cannot hold fails the section.
    std::string huge = fixture("calib_gain_offset.bin");
    // The entry count starts at offset 32, after 16 + 8 + 6 + 2 bytes; with all its bits set it is
    // far beyond what the file can hold.
    for (int i = 32; i < 40; ++i)
        huge[i] = '\xFF';
    SensorFileConfig config;
    std::istringstream binary(huge);
    ASSERT_EQ(SensorFileConfig::CalibSection, config.readSectionMarker(binary, true));
    EXPECT_FALSE(config.readCalibrationSection(binary, true));

    // Legacy values end with the file: no block is made up.
    std::istringstream cut(fixture("legacy_12.bin").substr(0, 32 + 10 * 8));
    const SensorFileConfig legacy = readCalibration(cut, true);
    ASSERT_EQ(1u, legacy.getCalibCount());
    EXPECT_EQ("Gain1", legacy.getCalibName(0));

    // A text count beyond the entries ends with the file.
    SensorFileConfig written = gainAndOffset();
    std::string text = calibrationOf(written, false);
    // The announced count becomes 10 to the power of 18; the reader must go by the entries it
    // finds, not make room for that many.
    text.replace(text.find("coefficient:\t2"), 14, "coefficient:\t1000000000000000000");
    std::istringstream many(text);
    const SensorFileConfig read = readCalibration(many, false);
    EXPECT_EQ(2u, read.getCalibCount());

    // Dimensions the remaining text cannot hold fail the section.
    std::string wide = calibrationOf(written, false);
    // This asks for 10 to the power of 10 values from a few dozen characters. The refusal is a
    // false result, not an exception.
    wide.replace(wide.find("(3, 3)"), 6, "(100000, 100000)");
    SensorFileConfig refused;
    std::istringstream in(wide);
    ASSERT_EQ(SensorFileConfig::CalibSection, refused.readSectionMarker(in, false));
    EXPECT_FALSE(refused.readCalibrationSection(in, false));
}

} // namespace
