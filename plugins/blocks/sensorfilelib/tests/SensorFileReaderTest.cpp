// The reader on real files: round trips with the writer in both forms, the
// files it refuses, and the recording the independent decoder described.
#include "SensorFixtures.h"

#include "TestSupport.h"

#include "SensorFile/SensorFileReader.h"
#include "SensorFile/SensorFileWriter.h"

#include <Poco/Exception.h>
#include <Poco/File.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/resource.h>

using namespace SensorFile;
using namespace SensorFileTest;

namespace
{

// The configuration shared by most tests here: five columns of different types, and one
// calibration entry each for doubles and integers. Several tests patch or replace parts of its
// written form by byte offset or exact text, so a change to names, order or types must be carried
// over to them.
SensorFileConfig recording()
{
    SensorFileConfig config;
    config.setDateTime(fixtureDate());
    config.setCalibDateTime(fixtureDate());
    config.addColumn("COUNT", 13);
    config.addColumn("ACCX", 9);
    config.addColumn("small", 12);
    config.addColumn("flag", 10);
    config.addColumn("f", 8);
    config.addCalibData("Gain1", (CvxMatrixXd(1, 2) << 0.5, -2.0).finished());
    config.addCalibData("Offset1", (CvxMatrixXi(1, 3) << -1, 0, 70000).finished());
    return config;
}

// One value for each column, in column order. The values sit at awkward places: 65535 is the
// largest uint16, a third needs all the digits of a double, and 0.1 is not exact as a float.
const std::vector<std::vector<double>> rows = {
    {7, 1.25, -3, 1, 0.1},
    {8, -2.5, 100, 0, 1e6},
    {65535, 1.0 / 3.0, -127, 1, -0.5},
};

void writeRecording(const std::string& path, bool binary)
{
    SensorFileWriter writer;
    writer.open(path, recording(), binary, true);
    // The writer gets single values without a column index, so the order of calls alone decides
    // which column, and thus which type, a value belongs to.
    for (const auto& row : rows)
        for (double value : row)
            writer.write(value);
    writer.close();
}

std::string number(double value)
{
    // With %.15g a double takes at most 22 characters and the terminator: sign, digit, point, 14
    // digits and an exponent such as e-308.
    char text[32];
    std::snprintf(text, sizeof(text), "%.15g", value);
    return text;
}

// The reader's view of a file in the decoder's table form.
std::string describe(SensorFileReader& reader)
{
    const SensorFileConfig config = reader.getConfig();
    // The section versions in this table are fixed text and are not read from the file.
    std::string out = "header 0101 size " + std::to_string(config.getHeaderSize()) + " date " +
                      dateText(config.getDateTime()) + " frequency " +
                      number(config.getSampleFrequency()) + "\n";
    for (unsigned i = 0; i < config.getColumnCount(); ++i)
    {
        const SensorFileConfig::Column& column = config.getColumn(i);
        out += "column " + column.getName() + " " + column.getTypeName() + " " +
               std::to_string(column.getSize()) + "\n";
    }
    out += "calib 0200 size " + std::to_string(config.getCalibSize()) + " date " +
           dateText(config.getCalibDateTime()) + " version " +
           std::to_string(config.getCalibVersion()) + " entries " +
           std::to_string(config.getCalibCount()) + "\n";
    for (unsigned i = 0; i < config.getCalibCount(); ++i)
    {
        const CalibDataBase& entry = config.getCalibData(i);
        std::string values;
        // The entry's type is found by trying both matrix types; at most one cast succeeds, and an
        // entry of some other type would be printed without values. The loops follow the matrix's
        // storage order, which for the one-row matrices here is simply left to right.
        if (const auto* doubles = dynamic_cast<const CalibData<CvxMatrixXd>*>(&entry))
            for (Eigen::Index k = 0; k < doubles->getData().size(); ++k)
                values += " " + number(doubles->getData().data()[k]);
        if (const auto* integers = dynamic_cast<const CalibData<CvxMatrixXi>*>(&entry))
            for (Eigen::Index k = 0; k < integers->getData().size(); ++k)
                values += " " + number(integers->getData().data()[k]);
        std::string dimensions = entry.getDimensions();
        // Turns "(1, 2)" into "1x2". The first part runs from index 1 up to the comma. The second
        // starts after the blank at index 3 and has 6 - 3 - 2 = 1 character, leaving out the
        // closing bracket.
        dimensions = dimensions.substr(1, dimensions.find(',') - 1) + "x" +
                     dimensions.substr(dimensions.find(' ') + 1,
                                       dimensions.size() - dimensions.find(' ') - 2);
        out += "entry " + entry.getName() + " " + entry.getTypeName() + " " + dimensions + values +
               "\n";
    }
    out += "data 0100\n";
    std::vector<double> row(config.getColumnCount());
    // The end shows only after a read has run into it, so isEof is asked after readRow, and a row
    // that met the end is not printed.
    while (reader.readRow(row.data(), static_cast<int>(row.size())) && !reader.isEof())
    {
        out += "row";
        for (double value : row)
            out += " " + number(value);
        out += "\n";
    }
    return out;
}

TEST(SensorFileReader, writtenRecordingMatchesTheDecodedTable)
{
    TestSupport::TempDir folder;
    const std::string path = folder.file("written_recording.bin");
    writeRecording(path, true);
    // If the variable is set, the written file is copied to the path it names and so outlives the
    // temporary folder. This is how a recording can be handed to another decoder.
    if (const char* keep = std::getenv("SENSOR_KEEP_WRITTEN"))
        Poco::File(path).copyTo(keep);
    SensorFileReader reader;
    reader.open(path, true);
    ASSERT_TRUE(reader.isOpen());
    EXPECT_EQ(fixture("written_recording.txt"), describe(reader));
}

TEST(SensorFileReader, roundTripInBothForms)
{
    for (bool binary : {true, false})
    {
        SCOPED_TRACE(binary ? "binary" : "text");
        TestSupport::TempDir folder;
        const std::string path = folder.file("recording");
        writeRecording(path, binary);
        SensorFileReader reader;
        reader.open(path, binary);
        ASSERT_TRUE(reader.isOpen());
        // Taken as a copy, because closing the reader empties its own configuration.
        const SensorFileConfig config = reader.getConfig();
        ASSERT_EQ(5u, config.getColumnCount());
        EXPECT_EQ("small", config.getColumn(2).getName());
        ASSERT_EQ(2u, config.getCalibCount());
        EXPECT_EQ(7, config.getCalibTypeCode(1));
        EXPECT_FALSE(config.isCalibrationOnly());
        for (const auto& expected : rows)
        {
            std::vector<double> row(5);
            ASSERT_TRUE(reader.readRow(row.data(), 5));
            EXPECT_EQ(expected[0], row[0]);
            // Text keeps five decimals.
            EXPECT_NEAR(expected[1], row[1], binary ? 0.0 : 1e-5);
            EXPECT_EQ(expected[2], row[2]);
            EXPECT_EQ(expected[3], row[3]);
            // The column stores four bytes, so 0.1 comes back as the nearest float. Both sides are
            // narrowed before the comparison.
            EXPECT_FLOAT_EQ(static_cast<float>(expected[4]), static_cast<float>(row[4]));
        }
        // Three rows of five values.
        EXPECT_EQ(15u, reader.getValueCounter());
        double value = -1.0;
        // After the last value the reader is not yet at the end; it takes one more read to find
        // that out.
        reader.readDouble(value);
        EXPECT_TRUE(reader.isEof());

        // Rewinding must clear the end state too, or no later read could succeed.
        reader.rewind();
        EXPECT_FALSE(reader.isEof());
        std::vector<double> row(5);
        // The counter ran one value into the next row; a whole row puts it back.
        reader.readRow(row.data(), 4);
        reader.rewind();
        ASSERT_TRUE(reader.readDouble(value));
        // The first value of the first row, so rewinding leads back to the start of the data and
        // not to the start of the file.
        EXPECT_EQ(7.0, value);

        reader.close();
        EXPECT_FALSE(reader.isOpen());
        // Closing also drops the configuration, and later reads report failure instead of
        // throwing.
        EXPECT_EQ(0u, reader.getConfig().getColumnCount());
        EXPECT_FALSE(reader.readRow(row.data(), 5));
    }
}

TEST(SensorFileReader, headerWithoutCalibrationAndCalibrationFiles)
{
    for (bool binary : {true, false})
    {
        SCOPED_TRACE(binary ? "binary" : "text");
        TestSupport::TempDir folder;
        SensorFileConfig config = recording();
        {
            // The inner scope closes the stream, so header and data marker are on disk before the
            // value is appended.
            std::ofstream out(folder.file("nocalib"), std::ios::binary);
            config.writeHeaderSection(out, binary);
            config.writeDataMarker(out, binary);
        }
        // One value for the first column, COUNT: a uint16 takes two bytes, high byte first, while
        // text takes digits and a tab.
        append(folder.file("nocalib"), binary ? bytes({0, 9}) : "9\t");
        SensorFileReader reader;
        reader.open(folder.file("nocalib"), binary);
        EXPECT_TRUE(reader.isOpen());
        EXPECT_EQ(0u, reader.getConfig().getCalibCount());
        double value = 0.0;
        reader.readDouble(value);
        EXPECT_EQ(9.0, value);
        reader.close();

        // The configuration still has its five columns, but a calibration-only file stores none of
        // them, so the reader must report zero columns and both entries.
        config.setCalibrationOnly(true);
        SensorFileWriter writer;
        writer.open(folder.file("calib"), config, binary, true);
        writer.close();
        reader.open(folder.file("calib"), binary);
        EXPECT_TRUE(reader.isOpen());
        EXPECT_TRUE(reader.getConfig().isCalibrationOnly());
        EXPECT_EQ(0u, reader.getConfig().getColumnCount());
        EXPECT_EQ(2u, reader.getConfig().getCalibCount());
        reader.close();

        // Another file read with the same reader starts afresh.
        writeRecording(folder.file("recording"), binary);
        reader.open(folder.file("recording"), binary);
        // The flag set by the calibration file must not carry over into the next file opened with
        // the same reader.
        EXPECT_FALSE(reader.getConfig().isCalibrationOnly());
    }
}

// A folder of damaged files is built first, mostly by changing one thing in a good recording, and
// a table then lists the exact message expected for each. Every limit is tried with input just
// past it or well beyond it.
TEST(SensorFileReader, filesThatAreRefused)
{
    TestSupport::TempDir folder;
    writeRecording(folder.file("binary"), true);
    writeRecording(folder.file("text"), false);
    SensorFileConfig config = recording();
    {
        std::ofstream out(folder.file("twoheaders"), std::ios::binary);
        config.writeHeaderSection(out, true);
        config.writeHeaderSection(out, true);
    }
    config.setCalibrationOnly(true);
    {
        std::ofstream out(folder.file("calibdata"), std::ios::binary);
        config.writeCalibrationSection(out, true);
        // writeDataMarker writes nothing for a calibration-only configuration, so the flag must be
        // off again to get a data marker after a calibration section that has no header.
        config.setCalibrationOnly(false);
        config.writeDataMarker(out, true);
    }
    {
        std::string huge = fixture("calib_gain_offset.bin");
        // These eight bytes end the fixed 40-byte part of the calibration section, just before the
        // first entry. Set to all ones, they announce far more entries than the file holds.
        for (int i = 32; i < 40; ++i)
            huge[i] = '\xFF';
        std::ofstream(folder.file("hugecount"), std::ios::binary) << huge;
    }
    std::ofstream(folder.file("empty"));
    // Text headers beyond what the binary form holds: their columns line is line 4.
    const auto textHeader = [&folder](const std::string& name, const std::string& columns)
    {
        SensorFileConfig plain;
        plain.setDateTime(fixtureDate());
        std::ostringstream out;
        plain.writeHeaderSection(out, false);
        plain.writeDataMarker(out, false);
        std::string text = out.str();
        // The 14 characters are "0 column(s):", its tab and the newline. Taking the newline along
        // does no harm to the line structure, since the data marker starts with a newline of its
        // own.
        text.replace(text.find("0 column(s):\t"), 14, columns);
        folder.write(name, text);
    };
    const std::string column = "c\tdouble\t(8) \t";
    std::string million = "1000000 column(s):\t";
    // Each column takes 14 bytes, so the text grows to about 14 MB; reserving it once avoids
    // copying it again and again.
    million.reserve(million.size() + 1000000 * column.size());
    for (int i = 0; i < 1000000; ++i)
        million += column;
    textHeader("million", million);
    // 4097 is one byte past the limit, and it sits in the second column, so the check must apply
    // beyond the first.
    textHeader("longname", "2 column(s):\t" + column + std::string(4097, 'n') + "\tdouble\t(8) \t");
    textHeader("longtype", "1 column(s):\tc\t" + std::string(5000, 't') + "\t(8) \t");
    textHeader("longsize", "1 column(s):\tc\tdouble\t(" + std::string(5000, '8') + ") \t");
    // A text recording and a calibration file with one field past its limit.
    const std::string text = contentOf(folder.file("text"));
    // The content is taken by value, so the good text stays as it was for the next case. Only the
    // first match is replaced, and the searched text must occur, because find's result is used
    // unchecked.
    const auto replaced = [&folder](const std::string& name, std::string content,
                                    const std::string& from, const std::string& to)
    {
        content.replace(content.find(from), from.size(), to);
        folder.write(name, content);
    };
    replaced("longfrequency", text, "\t200 (Hz)", "\t" + std::string(65, '2') + " (Hz)");
    replaced("longcalibname", text, "Gain1\t", std::string(4097, 'g') + "\t");
    // The dimensions are part of the searched text on purpose: the column ACCX is a double too and
    // comes earlier in the file, but it is followed by (8).
    replaced("longcalibtype", text, "\tdouble\t(1, 2)", "\t" + std::string(4097, 't') + "\t(1, 2)");
    replaced("longcalibvalue", text, "0.5\t-2", "0.5\t-" + std::string(4097, '2'));
    SensorFileConfig calibration = recording();
    calibration.setCalibrationOnly(true);
    {
        std::ostringstream out;
        calibration.writeCalibrationSection(out, false);
        replaced("calibfile", out.str(), "Offset1\t", std::string(5000, 'o') + "\t");
    }
    // Calibration version 0x0100 has a text form of its own. The change stays in the
    // configuration, so the file in the current form has to be written before it.
    calibration.setSectionVersion(SensorFileConfig::CalibSection, 0x0100);
    {
        std::ostringstream out;
        calibration.writeCalibrationSection(out, false);
        replaced("legacyvalue", out.str(), "0.5", std::string(4097, '5'));
    }
    // Fields that do not read: a column type or a calibration type that does
    // not exist, a marker's id that is no hexadecimal number.
    const std::string binary = contentOf(folder.file("binary"));
    // Works on a copy of the good binary recording and changes a single byte at the given offset.
    const auto patched = [&folder, &binary](const std::string& name, std::size_t at, char to)
    {
        std::string content = binary;
        content[at] = to;
        folder.write(name, content);
    };
    // The first column's type code, and the first calibration entry's type.
    patched("unknowncode", 41, 99);
    // The header takes 40 + 5 * 34 = 210 bytes and the calibration section's fixed part another
    // 40. The first entry begins with a 32-byte name, so its type is at 282.
    patched("unknowncalibcode", 40 + 5 * 34 + 40 + 32, 8);
    // Legacy codes 0 and 1 with a size no integer has: a column without a
    // type, first in a recording, or last before the data marker.
    {
        std::string content = binary;
        content[40] = 3;
        content[41] = 0;
        folder.write("untypedfirst", content);
        content = fixture("header_ax_t.bin");
        // The second column's record starts at 40 + 34 = 74, with the size first and the code
        // after it.
        content[74] = 3;
        content[75] = 1;
        std::ostringstream marker;
        // The fixture ends with its header, so a data marker is added to let the column be the
        // last thing before the data.
        SensorFileConfig().writeDataMarker(marker, true);
        folder.write("untypedlast", content + marker.str());
    }
    // In a text header, an empty type field.
    replaced("untypedfirsttext", text, "\tuint16\t", "\t\t");
    replaced("untypedlasttext", text, "\tfloat\t", "\t\t");
    replaced("unknowntype", text, "\tint8\t", "\tinteger8\t");
    // float is a valid type for a column but not for a calibration entry.
    replaced("unknowncalibtype", text, "\tdouble\t(1, 2)", "\tfloat\t(1, 2)");
    replaced("badmarker", text, "80340101", "8034zz01");
    const char* const unknownType = ", Column type is not compatible with SensorFile format";
    const struct
    {
        const char* file;
        bool binary;
        // What follows the file's path in the message. An empty suffix means that the path ends
        // the message. The lines named in it are counted from the start of the file, not of the
        // section: the columns are on the fourth line of any text header, and the first
        // calibration entry is on the tenth line of a full recording.
        const char* suffix;
    } cases[] = {
        {"unknowncode", true, unknownType},
        {"unknowntype", false, unknownType},
        {"untypedfirst", true, ", column 'COUNT' has no type"},
        {"untypedlast", true, ", column 't' has no type"},
        {"untypedfirsttext", false, ", column 'COUNT' has no type"},
        {"untypedlasttext", false, ", column 'f' has no type"},
        {"unknowncalibcode", true, ", Data type format is not supported!"},
        {"unknowncalibtype", false, ", Data type format is not supported!"},
        {"badmarker", false, ", Not a valid hexadecimal integer: zz01"},
        {"million", false, ", line 4: 1000000 columns, at most 65535"},
        {"longname", false, ", line 4: a column name longer than 4096 bytes"},
        {"longtype", false, ", line 4: a column type longer than 4096 bytes"},
        {"longsize", false, ", line 4: a column size longer than 4096 bytes"},
        {"longfrequency", false, ", line 3: a sample frequency longer than 64 characters"},
        {"longcalibname", false, ", line 10: a calibration name longer than 4096 bytes"},
        {"longcalibtype", false, ", line 10: a calibration type longer than 4096 bytes"},
        {"longcalibvalue", false, ", line 11: a calibration value longer than 4096 characters"},
        {"calibfile", false, ", line 7: a calibration name longer than 4096 bytes"},
        {"legacyvalue", false, ", line 5: a calibration value longer than 4096 characters"},
        {"text", true, ", check binary mode!"},
        {"binary", false, ", check binary mode!"},
        {"empty", true, ", check binary mode!"},
        {"twoheaders", true, ""},
        {"calibdata", true, ""},
        {"hugecount", true, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        const std::string path = folder.file(c.file);
        SensorFileReader reader;
        try
        {
            reader.open(path, c.binary);
            // ADD_FAILURE does not leave the block, so the checks below still run for a file that
            // opened by mistake. An exception of another type is not caught and fails the whole
            // test.
            ADD_FAILURE() << "opened";
        }
        catch (const Poco::DataFormatException& error)
        {
            EXPECT_EQ("Format error in file : '" + path + "'" + c.suffix, error.message());
        }
        // A file may fail after its columns or entries were already read. The reader must drop
        // them, so that nobody works with half a configuration.
        EXPECT_FALSE(reader.isOpen());
        EXPECT_EQ(0u, reader.getConfig().getColumnCount());
        EXPECT_EQ(0u, reader.getConfig().getCalibCount());
    }
}

// The peak resident memory of this process, in KiB.
long peakMemory()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // This is a high-water mark that does not fall when memory is freed, so even a short-lived
    // buffer shows up in a later reading.
    return usage.ru_maxrss;
}

// Opens each file; exits 0 when every one was refused as a format error and
// the peak memory grew by less than 50 MiB, which no word of them fits in,
// else 3 (opened), 4 (another error) or 5 (memory).
void openInLittleMemory(const std::vector<std::string>& paths)
{
    const long before = peakMemory();
    for (const std::string& path : paths)
    {
        try
        {
            SensorFileReader reader;
            reader.open(path, false);
            // Ends the process at once, without destructors or exit handlers, and passes the
            // result out as the exit code.
            std::_Exit(3);
        }
        catch (const Poco::DataFormatException&)
        {
        }
        catch (...)
        {
            std::_Exit(4);
        }
    }
    // The difference is in KiB: 50 * 1024 of them are 50 MiB. All files count together, because
    // the peak is compared only after the last one.
    std::_Exit(peakMemory() - before < 50 * 1024 ? 0 : 5);
}

// A length limit helps little if the reader first loads the whole field and then measures it.
// These files have fields of 64 MiB to 1 GiB, so a reader that buffers one of them exceeds the
// allowed growth.
TEST(SensorFileReader, hostileTextHeadersAreRefusedInLittleMemory)
{
    TestSupport::TempDir folder;
    SensorFileConfig config;
    config.setDateTime(fixtureDate());
    config.setCalibDateTime(fixtureDate());
    config.addColumn("a", 9);
    config.addColumn("b", 9);
    config.addCalibData("Gain", (CvxMatrixXd(1, 1) << 2.0).finished());
    std::ostringstream out;
    config.writeHeaderSection(out, false);
    config.writeCalibrationSection(out, false);
    config.writeDataMarker(out, false);
    const std::string header = out.str();
    // A word of its own before a label, the start of a name after one; the
    // file written piece by piece, so that the test holds none of it.
    const std::string word(std::size_t(1) << 20, 'w');
    const auto withWord = [&](const std::string& name, const std::string& at, bool after)
    {
        // With after set, the split lies behind the label, so the long word runs straight into the
        // name there. Otherwise the word goes before the label and is kept apart from it by a
        // blank.
        const std::size_t split = header.find(at) + (after ? at.size() : 0);
        std::ofstream file(folder.file(name), std::ios::binary);
        file << header.substr(0, split);
        // 64 pieces of 1 MiB make 64 MiB, more than the 50 MiB that the check allows.
        for (int i = 0; i < 64; ++i)
            file << word;
        file << (after ? "" : " ") << header.substr(split);
        return folder.file(name);
    };
    // 1 GiB of a calibration name after its first letters: a hole in the
    // file, whose zero bytes a word holds like any other byte but a blank.
    const auto withHole = [&](const std::string& name, const std::string& at)
    {
        const std::size_t split = header.find(at) + at.size();
        std::ofstream file(folder.file(name), std::ios::binary);
        file << header.substr(0, split);
        // Seeking past the end and writing there leaves a gap that reads as zeros. On file systems
        // with sparse files it takes hardly any disk space, and no test memory is spent on it.
        file.seekp(std::streamoff(1) << 30, std::ios::cur);
        file << header.substr(split);
        return folder.file(name);
    };
    // 256 MiB of digits in place of the frequency.
    const auto withDigits = [&](const std::string& name)
    {
        const std::size_t split = header.find("200 (Hz)");
        std::ofstream file(folder.file(name), std::ios::binary);
        file << header.substr(0, split);
        const std::string digits(std::size_t(1) << 20, '2');
        for (int i = 0; i < 256; ++i)
            file << digits;
        // Skips the three digits of 200, so the new digits stand directly before the unit.
        file << header.substr(split + 3);
        return folder.file(name);
    };
    std::string million = header;
    // Only the count is changed; the line still lists two columns. The number alone must not make
    // the reader reserve room for a million of them.
    million.replace(million.find("2 column(s)"), 1, "1000000");
    const std::vector<std::string> paths = {
        withWord("label", "Header", false),     withWord("frequency", "Sample", false),
        withWord("name", "column(s):\t", true), folder.write("million", million),
        withHole("calibration name", "\nGa"),   withDigits("frequency digits"),
    };
    // The files are all written before this point. The opening runs in a child process, whose exit
    // code is the verdict and whose memory use is measured there.
    EXPECT_EXIT(openInLittleMemory(paths), ::testing::ExitedWithCode(0), "");
}

// The counterpart to the refused files: fields of exactly the permitted length must still open, so
// a limit that is off by one fails either here or there.
TEST(SensorFileReader, textHeaderAtItsLimitsOpens)
{
    TestSupport::TempDir folder;
    SensorFileConfig config;
    config.setDateTime(fixtureDate());
    const std::string longest(4096, 'n');
    config.addColumn(longest, 9);
    config.addColumn("t", 9);
    config.setCalibDateTime(fixtureDate());
    config.addCalibData(longest, (CvxMatrixXd(1, 2) << 0.25, 4.0).finished());
    std::ostringstream out;
    config.writeHeaderSection(out, false);
    config.writeCalibrationSection(out, false);
    config.writeDataMarker(out, false);
    std::string text = out.str();
    // The longest frequency and calibration value, and the longest name as a
    // calibration entry's.
    text.replace(text.find("200 (Hz)"), 3, "200." + std::string(60, '0'));
    // Four characters and 4092 zeros make 4096. The search starts with the newline to find the
    // value at the start of its line, and + 1 keeps that newline.
    text.replace(text.find("\n0.25\t") + 1, 4, "0.25" + std::string(4092, '0'));
    const std::string shortened = config.getCalibName(0);
    text.replace(text.find(shortened + "\tdouble"), shortened.size(), longest);
    folder.write("limits", text);

    SensorFileReader reader;
    reader.open(folder.file("limits"), false);
    ASSERT_TRUE(reader.isOpen());
    const SensorFileConfig read = reader.getConfig();
    ASSERT_EQ(2u, read.getColumnCount());
    // The longest name is read whole (and kept as short as any name).
    EXPECT_EQ(0u, longest.find(read.getColumn(0).getName()));
    EXPECT_EQ("t", read.getColumn(1).getName());
    EXPECT_EQ(200.0, read.getSampleFrequency());
    ASSERT_EQ(1u, read.getCalibCount());
    EXPECT_EQ(0u, longest.find(read.getCalibName(0)));
    const CvxMatrixXd& values = *doublesOf(read.getCalibData(0));
    EXPECT_EQ(0.25, values(0, 0));
    EXPECT_EQ(4.0, values(0, 1));
}

TEST(SensorFileReader, missingFileAndSecondOpen)
{
    TestSupport::TempDir folder;
    const std::string missing = folder.file("missing.bin");
    SensorFileReader reader;
    // A missing file is reported with its own exception type, so callers can tell it from a file
    // with a bad format. The message has to name the path.
    try
    {
        reader.open(missing, true);
        ADD_FAILURE() << "opened";
    }
    catch (const Poco::FileNotFoundException& error)
    {
        EXPECT_NE(std::string::npos, error.message().find(missing));
    }
    EXPECT_FALSE(reader.isOpen());
    // A reader without a file reports the end of data, so a loop that waits for isEof stops at
    // once.
    EXPECT_TRUE(reader.isEof());

    writeRecording(folder.file("first"), true);
    writeRecording(folder.file("second"), false);
    reader.open(folder.file("first"), true);
    // Opening a second file without closing the first must switch everything over, including the
    // form: the second file is text, and its first value is 7 again.
    reader.open(folder.file("second"), false);
    EXPECT_TRUE(reader.isBinary());
    double value = 0.0;
    reader.readDouble(value);
    EXPECT_EQ(7.0, value);
}

TEST(SensorFileReader, textThatStopsParsingEndsTheData)
{
    TestSupport::TempDir folder;
    const std::string path = folder.file("bad.txt");
    SensorFileConfig config;
    config.addColumn("a", 5);
    SensorFileWriter writer;
    // Opening and closing without a value leaves a complete file with no data, to which the test
    // adds its own line.
    writer.open(path, config, false, true);
    writer.close();
    // The 1 reads normally. The x is no number, so the second read ends the data, and the valid 3
    // behind it is not reached. No exception is expected.
    append(path, "1\tx\t3\t\n");
    SensorFileReader reader;
    reader.open(path, false);
    double value = 0.0;
    reader.readDouble(value);
    EXPECT_FALSE(reader.isEof());
    reader.readDouble(value);
    EXPECT_TRUE(reader.isEof());
}

} // namespace
