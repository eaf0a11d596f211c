// Section markers and the header section in both forms, against the committed
// fixtures and the exact texts.
#include "SensorFixtures.h"

#include "SensorFile/SensorFileConfig.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

using namespace SensorFile;
using namespace SensorFileTest;

namespace
{

// The float and double columns (codes 8 and 9, 4 and 8 bytes) that the header_ax_t.bin fixture
// holds. The sample frequency stays at its default of 200, and several tests rely on finding that
// value.
SensorFileConfig axAndT()
{
    SensorFileConfig config;
    config.setDateTime(fixtureDate());
    config.addColumn("ax", 8);
    config.addColumn("t", 9);
    return config;
}

// Binary output contains zero bytes, so the result travels as a std::string and whole strings are
// compared, never C strings.
std::string headerOf(const SensorFileConfig& config, bool binary)
{
    std::ostringstream out;
    config.writeHeaderSection(out, binary);
    return out.str();
}

// Reads a marker and a header; the marker must be a header's.
SensorFileConfig readHeader(const std::string& content, bool binary)
{
    SensorFileConfig config;
    std::istringstream in(content);
    // The marker has to be consumed before the section body can be read, and it also settles the
    // byte order for that body. EXPECT does not stop the function, so after a failed read the
    // caller still gets the configuration as far as it was filled.
    EXPECT_EQ(SensorFileConfig::HeaderSection, config.readSectionMarker(in, binary));
    EXPECT_TRUE(config.readHeaderSection(in, binary));
    return config;
}

TEST(HeaderSection, binaryBytesMatchTheFixture)
{
    EXPECT_EQ(fixture("header_empty.bin"), headerOf(
                                               []
                                               {
                                                   SensorFileConfig config;
                                                   config.setDateTime(fixtureDate());
                                                   return config;
                                               }(),
                                               true));
    const std::string written = headerOf(axAndT(), true);
    EXPECT_EQ(fixture("header_ax_t.bin"), written);
    // A fixed part of 40 bytes and 34 bytes for each column: 40 + 2 * 34 = 108.
    ASSERT_EQ(108u, written.size());
    // Twelve magic bytes, then the section id 0x8034 and the header version 0x0101, both with the
    // high byte first.
    EXPECT_EQ(bytes({0xAF, 0x24, 0x32, 0x46, 0x56, 0xFE, 0x12, 0x89, 0x90, 0x78, 0xBC, 0x29, 0x80,
                     0x34, 0x01, 0x01}),
              written.substr(0, 16));
    // The eight bytes after the marker give the size of the whole header, marker included: 0x6C is
    // 108, the length checked above.
    EXPECT_EQ(bytes({0, 0, 0, 0, 0, 0, 0, 0x6C}), written.substr(16, 8));
    // Day, month, year, hour, minute and second take one byte each, and the year is stored as two
    // digits: 2017 becomes 17.
    EXPECT_EQ(bytes({15, 3, 17, 9, 5, 0}), written.substr(24, 6));
    // Bytes 30 to 37 hold the frequency as a double, which puts the two-byte column count at 38.
    EXPECT_EQ(bytes({0, 2}), written.substr(38, 2));
    // A column record starts with the size and the type code. The name follows in a field of 32
    // bytes, closed by a zero when it is shorter than the field.
    EXPECT_EQ(bytes({4, 8, 'a', 'x', 0}), written.substr(40, 5));
}

TEST(HeaderSection, binaryFixtureReadsBack)
{
    const SensorFileConfig config = readHeader(fixture("header_ax_t.bin"), true);
    ASSERT_EQ(2u, config.getColumnCount());
    EXPECT_EQ("ax", config.getColumn(0).getName());
    EXPECT_EQ(8, config.getColumn(0).getTypeCode());
    EXPECT_EQ("t", config.getColumn(1).getName());
    EXPECT_EQ(9, config.getColumn(1).getTypeCode());
    EXPECT_EQ("2017-03-15 09:05:00", dateText(config.getDateTime()));
    EXPECT_DOUBLE_EQ(200.0, config.getSampleFrequency());
    EXPECT_TRUE(config.isBigEndian());
}

// A name of exactly 32 characters leaves no room for a terminating zero, so the reader must stop
// at the field's end. If it searched for a zero instead, it would run on into the next column's
// record.
TEST(HeaderSection, longNamesAreCutAndFullNamesHaveNoTerminator)
{
    SensorFileConfig config;
    const std::string name32(32, 'x');
    config.addColumn(name32 + "yyyyyyyy", 9);
    config.addColumn(name32, 9);
    const std::string written = headerOf(config, true);
    // The first record starts at 40 and the second at 74, and each name comes two bytes later,
    // after size and code: 42 and 76. The eight y characters of the first name are dropped.
    EXPECT_EQ(name32, written.substr(42, 32));
    EXPECT_EQ(name32, written.substr(76, 32));
    const SensorFileConfig read = readHeader(written, true);
    EXPECT_EQ(name32, read.getColumn(0).getName());
    EXPECT_EQ(name32, read.getColumn(1).getName());
}

TEST(HeaderSection, removingANameRemovesEveryColumnOfIt)
{
    SensorFileConfig config;
    config.addColumn("a", 9);
    config.addColumn("b", 9);
    config.addColumn("a", 9);
    // The size follows the column count: 40 + 3 * 34 = 142 with three columns, and 40 + 34 = 74
    // once both columns named "a" are gone.
    EXPECT_EQ(142u, config.getHeaderSize());
    config.removeColumn("a");
    EXPECT_EQ(74u, config.getHeaderSize());
    ASSERT_EQ(1u, config.getColumnCount());
    EXPECT_EQ("b", config.getColumn(0).getName());
    // Starts at a value that is no valid index here, so the 0 expected below can only come from
    // findColumn.
    unsigned index = 9;
    EXPECT_FALSE(config.findColumn("a", index));
    EXPECT_TRUE(config.findColumn("b", index));
    EXPECT_EQ(0u, index);
}

TEST(HeaderSection, textFormIsExact)
{
    EXPECT_EQ("Header id: \taf243246\t56fe1289\t9078bc29\t80340101\t\n"
              "15/03/2017\t09:05:00\n"
              "Sample frequency:\t200 (Hz)\n"
              "2 column(s):\tax\tfloat\t(4) \tt\tdouble\t(8) \t\n",
              headerOf(axAndT(), false));

    SensorFileConfig empty;
    empty.setDateTime(Poco::DateTime(2020, 1, 2, 3, 4, 5));
    // A third has no finite decimal form, which shows that the text form writes 15 significant
    // digits.
    empty.setSampleFrequency(1.0 / 3.0);
    EXPECT_EQ("Header id: \taf243246\t56fe1289\t9078bc29\t80340101\t\n"
              "02/01/2020\t03:04:05\n"
              "Sample frequency:\t0.333333333333333 (Hz)\n"
              "0 column(s):\t\n",
              headerOf(empty, false));
}

TEST(HeaderSection, otherMarkersInTextForm)
{
    SensorFileConfig config;
    std::ostringstream data;
    config.writeDataMarker(data, false);
    // The data marker brings its own leading newline, which separates it from the section before
    // it.
    EXPECT_EQ("\nData id: \taf243246\t56fe1289\t9078bc29\t80350100\t\n", data.str());

    // A calibration-only configuration has no data section, so writeDataMarker must write nothing
    // in either form.
    config.setCalibrationOnly(true);
    std::ostringstream none;
    config.writeDataMarker(none, false);
    config.writeDataMarker(none, true);
    EXPECT_EQ("", none.str());

    std::ostringstream calib;
    config.writeCalibrationSection(calib, false);
    EXPECT_EQ(0u, calib.str().find("Calib id: \taf243246\t56fe1289\t9078bc29\t80360200\t\n"));
}

// The text form stores type names instead of codes, so a column comes back with the code that
// belongs to its name. That is why 17 returns as 6 and 18 as 7.
TEST(HeaderSection, textFormReadsBack)
{
    SensorFileConfig config = axAndT();
    // Columns can also be added by type name; "unsigned char" is code 2. The spaces in the
    // column's name check that fields are split at tabs only.
    config.addColumn("name with spaces", "unsigned char");
    config.addColumn("u", 17);
    config.addColumn("s", 18);
    config.setSampleFrequency(1.0 / 3.0);
    const SensorFileConfig read = readHeader(headerOf(config, false), false);
    ASSERT_EQ(5u, read.getColumnCount());
    EXPECT_EQ("name with spaces", read.getColumn(2).getName());
    EXPECT_EQ(2, read.getColumn(2).getTypeCode());
    // The alternative codes have no name of their own.
    EXPECT_EQ(6, read.getColumn(3).getTypeCode());
    EXPECT_EQ(7, read.getColumn(4).getTypeCode());
    EXPECT_EQ("2017-03-15 09:05:00", dateText(read.getDateTime()));
    // Fifteen digits lose about 3.3e-16 of a third, which is within the tolerance.
    EXPECT_NEAR(1.0 / 3.0, read.getSampleFrequency(), 1e-15);
}

// One stream is read through header, calibration and data marker in file order, since each read
// starts where the previous one stopped. The byte order found in the first marker has to hold for
// the sections after it.
TEST(HeaderSection, littleEndianFileReadsWhole)
{
    SensorFileConfig config;
    std::istringstream in(fixture("little_endian.bin"));
    ASSERT_EQ(SensorFileConfig::HeaderSection, config.readSectionMarker(in, true));
    EXPECT_FALSE(config.isBigEndian());
    ASSERT_TRUE(config.readHeaderSection(in, true));
    ASSERT_EQ(2u, config.getColumnCount());
    EXPECT_EQ("ax", config.getColumn(0).getName());
    EXPECT_EQ(9, config.getColumn(1).getTypeCode());
    EXPECT_EQ("2017-03-15 09:05:00", dateText(config.getDateTime()));
    EXPECT_DOUBLE_EQ(50.0, config.getSampleFrequency());
    ASSERT_EQ(SensorFileConfig::CalibSection, config.readSectionMarker(in, true));
    ASSERT_TRUE(config.readCalibrationSection(in, true));
    ASSERT_EQ(1u, config.getCalibCount());
    // A cast to a reference throws std::bad_cast if the entry is not a matrix of doubles, so a
    // wrong type fails the test here.
    const auto& gain = dynamic_cast<const CalibData<CvxMatrixXd>&>(config.getCalibData(0));
    EXPECT_EQ((CvxMatrixXd(1, 2) << 0.5, -2.0).finished(), gain.getData());
    EXPECT_EQ(SensorFileConfig::DataSection, config.readSectionMarker(in, true));
}

// A binary header with a bad date still opens. In the first case the time of day survives and only
// the date is mended; in the other two, date and time fall back together to the start of 2000.
TEST(HeaderSection, binaryDatesAreMendedOrReset)
{
    const struct
    {
        const char* file;
        const char* date;
    } cases[] = {
        {"header_date_zero.bin", "2017-01-01 10:20:30"},
        {"header_date_impossible.bin", "2000-01-01 00:00:00"},
        {"header_hour_24.bin", "2000-01-01 00:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.date, dateText(readHeader(fixture(c.file), true).getDateTime())) << c.file;
}

// Unlike the binary form, the text form does not replace an impossible date: the marker still
// reads, and the error comes from the header body.
TEST(HeaderSection, impossibleTextDateFailsWithTheDateError)
{
    std::string text = headerOf(axAndT(), false);
    text.replace(text.find("15/03"), 5, "31/02");
    SensorFileConfig config;
    std::istringstream in(text);
    ASSERT_EQ(SensorFileConfig::HeaderSection, config.readSectionMarker(in, false));
    EXPECT_THROW(config.readHeaderSection(in, false), Poco::Exception);
}

TEST(HeaderSection, markersThatAreNoSection)
{
    const std::string header = fixture("header_empty.bin");
    std::string badMagic = header;
    // Byte 5 lies within the twelve magic bytes.
    badMagic[5] = 0;
    std::string unknownId = header;
    // Byte 13 is the low half of the section id, so the id becomes 0x8037, one past the
    // calibration section's 0x8036.
    unknownId[13] = 0x37;
    const struct
    {
        const char* what;
        std::string content;
        bool binary;
    } cases[] = {
        {"empty binary", "", true},
        {"empty text", "", false},
        {"short binary", header.substr(0, 10), true},
        {"wrong magic", badMagic, true},
        {"unknown id", unknownId, true},
        {"binary read as text", header, false},
        {"text read as binary", headerOf(axAndT(), false), true},
        {"text wrong magic", "Header id: \taf243246\t56fe1289\t9078bc28\t80340101\t\n", false},
    };
    for (const auto& c : cases)
    {
        SensorFileConfig config;
        std::istringstream in(c.content);
        EXPECT_EQ(SensorFileConfig::NoSection, config.readSectionMarker(in, c.binary)) << c.what;
    }
}

TEST(HeaderSection, textMarkerWithABadIdWordFails)
{
    for (const char* word : {"8034", "8034zz01"})
    {
        SensorFileConfig config;
        std::istringstream in(std::string("Header id: \taf243246\t56fe1289\t9078bc29\t") + word);
        EXPECT_THROW(config.readSectionMarker(in, false), Poco::SyntaxException) << word;
    }
}

TEST(HeaderSection, shortFrequencyFormat)
{
    SensorFileConfig config = axAndT();
    // Header version 0x0100 stores the frequency as a two-byte integer instead of a double. 99.5
    // is rounded to 100, in the text form too, and the column count moves from offset 38 to 32.
    config.setSectionVersion(SensorFileConfig::HeaderSection, 0x0100);
    config.setSampleFrequency(99.5);
    const std::string binary = headerOf(config, true);
    EXPECT_EQ(bytes({0, 100, 0, 2}), binary.substr(30, 4));
    // The fixture is cut to the header's length, because only its start is compared here.
    EXPECT_EQ(fixture("format_0100.bin").substr(0, binary.size()), binary);
    EXPECT_NE(std::string::npos, headerOf(config, false).find("Sample frequency:\t100 (Hz)\n"));
    EXPECT_DOUBLE_EQ(100.0, readHeader(binary, true).getSampleFrequency());
}

// In old files, codes 0 and 1 say only whether an integer is unsigned or signed, and the size byte
// decides the rest: code 1 with size 1 becomes 12 (int8), code 0 with size 2 becomes 13 (uint16).
TEST(HeaderSection, legacyColumnCodesTakeTheirTypeFromTheSize)
{
    const struct
    {
        int code;
        int size;
        int expected;
    } cases[] = {{0, 1, 11}, {1, 1, 12}, {0, 2, 13}, {1, 2, 14},
                 {0, 4, 6},  {1, 4, 7},  {0, 8, 15}, {1, 8, 16}};
    std::string header = fixture("header_ax_t.bin");
    for (const auto& c : cases)
    {
        // Bytes 40 and 41 are the size and code of the first column. The name after them stays
        // "ax", and the error message below quotes it.
        header[40] = static_cast<char>(c.size);
        header[41] = static_cast<char>(c.code);
        EXPECT_EQ(c.expected, readHeader(header, true).getColumn(0).getTypeCode())
            << c.code << "/" << c.size;
    }
    // No integer type has three bytes, so the legacy code cannot be resolved and reading must
    // fail.
    header[40] = 3;
    header[41] = 0;
    SensorFileConfig config;
    std::istringstream in(header);
    config.readSectionMarker(in, true);
    try
    {
        config.readHeaderSection(in, true);
        ADD_FAILURE() << "read";
    }
    catch (const Poco::DataFormatException& error)
    {
        EXPECT_EQ("column 'ax' has no type", error.message());
    }
}

TEST(HeaderSection, tooManyColumnsForTheBinaryFormAreRefusedBeforeWriting)
{
    SensorFileConfig config;
    // One more than the two-byte column count can express, which is 65535.
    for (int i = 0; i < 65536; ++i)
        config.addColumn("c", 11);
    std::ostringstream out;
    try
    {
        config.writeHeaderSection(out, true);
        ADD_FAILURE() << "written";
    }
    catch (const Poco::DataFormatException& error)
    {
        EXPECT_EQ("Data format is not supported!", error.message());
    }
    // The check has to come before the first byte goes out; otherwise a refused header would leave
    // a marker behind in the stream.
    EXPECT_EQ("", out.str());
}

} // namespace
