// The writer on real files: value bytes per column type, the text rows, and
// what happens when the file cannot be created or written.
#include "SensorFixtures.h"

#include "TestSupport.h"

#include "SensorFile/SensorFileWriter.h"
#include "SensorFile/TypeCodes.h"
#include "WeftTest/LogCapture.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using namespace SensorFile;
using namespace SensorFileTest;

namespace
{

// Both dates are fixed because the writer puts today's date in place of an unset one, which would
// make a header differ from day to day. Columns are named c0, c1 and so on in the order of the
// codes.
SensorFileConfig columns(std::initializer_list<int> codes)
{
    SensorFileConfig config;
    config.setDateTime(fixtureDate());
    config.setCalibDateTime(fixtureDate());
    int index = 0;
    for (int code : codes)
        config.addColumn("c" + std::to_string(index++), code);
    return config;
}

TEST(SensorFileWriter, binaryValueBytes)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Integer columns drop the fraction, then keep the low bytes, high byte first: 300.7 becomes
    // 300, which is 0x12C, so one byte holds 0x2C, and 70000 is 0x11170, so two bytes hold 0x11
    // 0x70. Values beyond 64 bits behave differently: 1e300 fills an unsigned 64-bit column with
    // ones. NaN gives 0 in a 16-bit integer but 1 in a bool, where anything other than zero counts
    // as true.
    const struct
    {
        double value;
        int code;
        std::string bytes;
    } cases[] = {
        {300.7, 11, bytes({0x2C})},
        {-1.5, 4, bytes({0xFF, 0xFF})},
        {70000.0, 13, bytes({0x11, 0x70})},
        {2.5, 10, bytes({0x01})},
        {0.0, 10, bytes({0x00})},
        {nan, 10, bytes({0x01})},
        {70000.0, 6, bytes({0x00, 0x01, 0x11, 0x70})},
        {70000.0, 17, bytes({0x00, 0x01, 0x11, 0x70})},
        {-2.0, 7, bytes({0xFF, 0xFF, 0xFF, 0xFE})},
        {-2.0, 18, bytes({0xFF, 0xFF, 0xFF, 0xFE})},
        {-1.9, 12, bytes({0xFF})},
        {65.0, 2, bytes({0x41})},
        {-1.0, 16, bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
        {1e300, 15, bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
        {nan, 14, bytes({0x00, 0x00})},
        {1.0, 8, bytes({0x3F, 0x80, 0x00, 0x00})},
        {1.0, 9, bytes({0x3F, 0xF0, 0, 0, 0, 0, 0, 0})},
    };
    TestSupport::TempDir folder;
    for (const auto& c : cases)
    {
        // The same path serves every case, so each open has to replace the previous content;
        // leftover bytes would break the comparison.
        const std::string path = folder.file("value.bin");
        SensorFileWriter writer;
        writer.open(path, columns({c.code}), true, false);
        writer.write(c.value);
        // The counter counts values, not bytes, and already includes a value that may still be
        // waiting in the buffer. The file is read only after close for that reason.
        EXPECT_EQ(1u, writer.getValueCounter());
        writer.close();
        EXPECT_EQ(c.bytes, contentOf(path)) << c.value << " code " << c.code;
    }
}

// Every column type, binary and text, fed doubles of every kind (fractions,
// limits of each width, beyond 64 bits, NaN, infinities) and the other value
// types: the files must stay byte for byte those committed under data/.
void writeEveryType(const std::string& path, bool binary, bool byRows)
{
    SensorFileConfig config;
    config.setDateTime(fixtureDate());
    config.setCalibDateTime(fixtureDate());
    for (int code = minTypeCode; code <= maxTypeCode; ++code)
        config.addColumn("c" + std::to_string(code), code);
    // The range includes both ends, hence the + 1. Rows must be exactly this wide, or each value
    // would drift into columns of another type.
    const int count = maxTypeCode - minTypeCode + 1;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Most values sit on either side of a limit: 127.9 and 128, 65535 and 65536, 2^31, 2^32, 2^63
    // with the next double above it (2048 more), and 2^64. 4e38 is too large for a float, and
    // 1e-310 is below the normal range of a double. Their order is part of the committed files, so
    // adding or moving one changes the expected bytes.
    const double reals[] = {0.0,
                            -0.0,
                            1.0,
                            -1.0,
                            1.5,
                            -1.9,
                            2.5,
                            65.0,
                            127.9,
                            128.0,
                            255.0,
                            256.0,
                            300.7,
                            -129.0,
                            32767.0,
                            32768.0,
                            65535.0,
                            65536.0,
                            70000.0,
                            -70000.0,
                            2147483648.0,
                            4294967296.0,
                            -2147483649.0,
                            1e10,
                            -1e10,
                            9223372036854775808.0,
                            9223372036854777856.0,
                            1.8e19,
                            18446744073709551616.0,
                            -9.3e18,
                            1e300,
                            -1e300,
                            4e38,
                            1e-310,
                            1e-6,
                            0.1234567,
                            3.14159265358979,
                            nan,
                            inf,
                            -inf};
    SensorFileWriter writer;
    writer.open(path, config, binary, true);
    // Each value goes to every column; a text value its column refuses leaves
    // a 0 there, so the rows stay aligned.
    const auto row = [&](auto value)
    {
        for (int i = 0; i < count; ++i)
        {
            // The retry works because a refused write does not move on to the next column: the 0
            // lands in the very column that refused the value. The lambda takes auto so that each
            // call reaches write with the value's own type rather than a double.
            try
            {
                writer.write(value);
            }
            catch (const Poco::RangeException&)
            {
                writer.write(0.0);
            }
        }
    };
    for (double value : reals)
    {
        if (byRows)
        {
            // One copy of the value per column makes exactly one whole row, the same sequence that
            // the lambda writes one value at a time.
            const std::vector<double> values(count, value);
            writer.writeRow(values.data(), values.size());
        }
        else
            row(value);
    }
    for (std::uint16_t value : {0, 1, 255, 256, 32768, 65535})
        row(value);
    // 9007199254740993 is 2^53 + 1, which no double can hold. An integer column that took it by
    // way of a double would end in 992 instead of 993, so these values show that 64-bit integers
    // keep all their digits.
    for (std::int64_t value : {std::numeric_limits<std::int64_t>::min(), std::int64_t(-1),
                               std::int64_t(9007199254740993), std::int64_t(-9007199254740993),
                               std::numeric_limits<std::int64_t>::max()})
        row(value);
    // Both values are above the largest signed 64-bit integer, so a detour through a signed type
    // would turn them negative.
    for (std::uint64_t value :
         {std::numeric_limits<std::uint64_t>::max(), std::uint64_t(9223372036854775809u)})
        row(value);
    for (float value : {1.5f, -2.75f, std::numeric_limits<float>::quiet_NaN()})
        row(value);
    for (int value : {-5, 100000})
        row(value);
    row(true);
    writer.close();
}

TEST(SensorFileWriter, everyColumnTypeWritesTheBytesItAlwaysHas)
{
    TestSupport::TempDir folder;
    // Text rows of doubles refused by a column cannot go whole.
    const struct
    {
        bool binary;
        bool byRows;
        const char* file;
    } cases[] = {
        {true, false, "written_all_types.bin"},
        {true, true, "written_all_types.bin"},
        {false, false, "written_all_types.txt"},
    };
    // The two binary cases are compared with the same fixture, so writing by rows must give the
    // very bytes that writing by values gives.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.file) + (c.byRows ? " by rows" : " by values"));
        const std::string path = folder.file(c.file);
        writeEveryType(path, c.binary, c.byRows);
        EXPECT_EQ(fixture(c.file), contentOf(path));
    }
}

// A row's values go as the same values one at a time would, wherever the row
// starts and however many values it has.
TEST(SensorFileWriter, rowsWriteWhatTheirValuesWrite)
{
    // With three columns the cases cover one row, two rows, a part of a row and no value at all.
    // With one value before it, the row {-2.0, 300.7, 4.0} fills columns two and three and then
    // starts the next row with 4.0; with two before it, 0.25 ends a row and 4.0 begins another.
    const struct
    {
        bool binary;
        int before; // values written one at a time first
        std::vector<double> row;
    } cases[] = {
        {true, 0, {1.0, -2.0, 300.7}},
        {true, 0, {1.0, -2.0, 300.7, 4.0, 5.0, 6.0}},
        {true, 1, {-2.0, 300.7, 4.0}},
        {true, 0, {1.0, -2.0}},
        {true, 0, {}},
        {false, 0, {1.0, -2.0, 0.25}},
        {false, 2, {0.25, 4.0}},
    };
    TestSupport::TempDir folder;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.binary ? "binary" : "text") + " after " +
                     std::to_string(c.before) + ", " + std::to_string(c.row.size()) + " values");
        // The columns take 8, 2 and 1 bytes, so a value written to the wrong column changes the
        // length or the layout of the file and cannot go unnoticed.
        const SensorFileConfig config = columns({9, 14, 11});
        std::string expected;
        // The order matters: the first pass writes value by value and leaves its content in
        // expected, and the second pass writes the same values with writeRow and compares.
        for (bool byRow : {false, true})
        {
            const std::string path = folder.file("row");
            SensorFileWriter writer;
            writer.open(path, config, c.binary, true);
            for (int i = 0; i < c.before; ++i)
                writer.write(7.0);
            if (byRow)
                writer.writeRow(c.row.data(), c.row.size());
            else
                for (double value : c.row)
                    writer.write(value);
            EXPECT_EQ(c.before + c.row.size(), writer.getValueCounter());
            writer.close();
            if (byRow)
            {
                EXPECT_EQ(expected, contentOf(path));
            }
            expected = contentOf(path);
        }
    }
    // A writer that was never opened refuses a row just as it refuses a single value.
    SensorFileWriter closed;
    const double value = 1.0;
    EXPECT_THROW(closed.writeRow(&value, 1), Poco::IllegalStateException);
}

TEST(SensorFileWriter, integerValuesKeepTheirLowBits)
{
    TestSupport::TempDir folder;
    const std::string path = folder.file("ints.bin");
    SensorFileWriter writer;
    // The expected bytes fall into 2, 1, 8 and 8: 65535 as FF FF, the low byte 34 of 0x1234, 2.0
    // as a double starting with 40, and 65535 widened with zeros to 64 bits.
    writer.open(path, columns({4, 11, 9, 15}), true, false);
    // The type is spelled out because a plain literal would be taken as an int and test another
    // instantiation of write.
    writer.write<std::uint16_t>(65535);
    writer.write<std::uint16_t>(0x1234);
    writer.write<std::uint16_t>(2);
    writer.write<std::uint16_t>(65535);
    writer.close();
    EXPECT_EQ(bytes({0xFF, 0xFF, 0x34, 0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF}),
              contentOf(path));
}

TEST(SensorFileWriter, valuesOfAnUnfinishedRowReachTheFile)
{
    // A binary row takes 2 + 1 + 2 = 5 bytes, so five values give 5 + 3 = 8 bytes with no padding
    // for the column left out. In text each value is followed by a tab, the last one too, and the
    // newline comes only once the row is full.
    const struct
    {
        bool binary;
        bool closed; // else the writer is destroyed without close()
        std::string data;
    } cases[] = {
        {true, true, bytes({0x00, 0x01, 0x02, 0x00, 0x03, 0x00, 0x04, 0x05})},
        {true, false, bytes({0x00, 0x01, 0x02, 0x00, 0x03, 0x00, 0x04, 0x05})},
        {false, true, "1\t2\t3\t\n4\t5\t"},
        {false, false, "1\t2\t3\t\n4\t5\t"},
    };
    TestSupport::TempDir folder;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.binary ? "binary" : "text") +
                     (c.closed ? " closed" : " destroyed"));
        const std::string path = folder.file("partial");
        // The capture starts before the inner scope and outlives it, so it also sees what the
        // writer's destructor logs. The scope must end before the file is read, as the destructor
        // is what writes the remaining values when close was not called.
        WeftTest::LogCapture log;
        {
            SensorFileWriter writer;
            writer.open(path, columns({4, 11, 13}), c.binary, false);
            // One whole row and two values of the next.
            for (double value : {1.0, 2.0, 3.0, 4.0, 5.0})
                writer.write(value);
            EXPECT_EQ(5u, writer.getValueCounter());
            if (c.closed)
                writer.close();
        }
        EXPECT_EQ(c.data, contentOf(path));
        // The log line about lost values belongs to failures alone; a successful end without close
        // stays silent.
        EXPECT_TRUE(log.texts().empty());
    }
}

TEST(SensorFileWriter, headerWrittenLater)
{
    TestSupport::TempDir folder;
    const std::string path = folder.file("later.bin");
    SensorFileWriter writer;
    // Without a header and without columns, open creates the file but puts nothing in it.
    // writeHeader then supplies the configuration, including the columns.
    writer.open(path, SensorFileConfig(), true, false);
    EXPECT_TRUE(writer.isOpen());
    EXPECT_EQ("", contentOf(path));
    SensorFileConfig config = columns({9});
    config.setDateTime(SensorFileConfig::unsetDate());
    config.setCalibDateTime(SensorFileConfig::unsetDate());
    writer.writeHeader(config);
    // Unset dates become today.
    EXPECT_EQ(Poco::DateTime().year(), writer.getConfig().getDateTime().year());
    EXPECT_EQ(Poco::DateTime().year(), writer.getConfig().getCalibDateTime().year());
    writer.close();
    const std::string content = contentOf(path);
    EXPECT_EQ(bytes({0xAF, 0x24, 0x32, 0x46}), content.substr(0, 4));
    EXPECT_FALSE(writer.isOpen());
    // The format stays readable after close, although the writer is no longer open.
    EXPECT_TRUE(writer.isBinary());
}

TEST(SensorFileWriter, textRowsAreFlushedAsTheyEnd)
{
    TestSupport::TempDir folder;
    const std::string path = folder.file("rows.txt");
    SensorFileConfig config = columns({9, 5, 2});
    SensorFileWriter writer;
    writer.open(path, config, false, true);
    for (double value : {1.5, -3.0, 65.0})
        writer.write(value);
    // A second reader sees the whole row before the file is closed.
    const std::string firstRow = contentOf(path);
    const std::string dataMarker = "80350100\t\n";
    // The sizes are unsigned, so a shorter file would make the subtractions below wrap around; the
    // assertion ends the test first. The 10 is the length of the row "1.5\t-3\tA\t\n", counting
    // each tab and the newline as one character.
    ASSERT_GT(firstRow.size(), dataMarker.size() + 10);
    EXPECT_EQ(dataMarker + "1.5\t-3\tA\t\n",
              firstRow.substr(firstRow.size() - dataMarker.size() - 10));
    // Everything before the first row is kept, so the last check can compare the whole file and
    // show that the second row changed nothing already written.
    const std::string header = firstRow.substr(0, firstRow.size() - 10);
    for (double value : {0.25, 7.0, 300.0})
        writer.write(value);
    // The 300 that leaves an empty field is counted as well: it took its place in the row, so the
    // row ends after it as usual.
    EXPECT_EQ(6u, writer.getValueCounter());
    writer.close();
    // 300 is no unsigned char: an empty field.
    EXPECT_EQ(header + "1.5\t-3\tA\t\n0.25\t7\t\t\n", contentOf(path));
}

TEST(SensorFileWriter, eightBitConversionErrorsLeaveNothingWritten)
{
    // Unlike an unsigned char column, which writes an empty field, the 8-bit integer columns throw
    // for 300 in text. The value is neither counted nor written and the column stays next in line,
    // so the following 5.0 fills it and completes the row.
    for (int code : {11, 12})
    {
        TestSupport::TempDir folder;
        const std::string path = folder.file("bits.txt");
        SensorFileWriter writer;
        writer.open(path, columns({9, code}), false, false);
        writer.write(1.0);
        EXPECT_THROW(writer.write(300.0), Poco::RangeException) << code;
        EXPECT_EQ(1u, writer.getValueCounter());
        writer.write(5.0);
        writer.close();
        EXPECT_EQ("1\t5\t\n", contentOf(path)) << code;
    }
}

TEST(SensorFileWriter, fileThatCannotBeCreated)
{
    TestSupport::TempDir folder;
    // The folder "missing" does not exist, and open does not create it. The exception names the
    // path, and the writer stays closed, so later writes are refused too.
    const std::string path = folder.file("missing/file.bin");
    SensorFileWriter writer;
    try
    {
        writer.open(path, columns({9}), true, true);
        ADD_FAILURE() << "opened";
    }
    catch (const Poco::FileException& error)
    {
        EXPECT_NE(std::string::npos, error.message().find(path)) << error.displayText();
    }
    EXPECT_FALSE(writer.isOpen());
    EXPECT_THROW(writer.write(1.0), Poco::IllegalStateException);
}

TEST(SensorFileWriter, secondOpenLeavesTheFirstFile)
{
    TestSupport::TempDir folder;
    const std::string first = folder.file("first.bin");
    const std::string second = folder.file("second.bin");
    SensorFileWriter writer;
    writer.open(first, columns({11}), true, false);
    // On an open writer this call changes nothing, neither the columns nor the format or header
    // choice. The 7 therefore goes out as one byte of the first file's 8-bit column, where the
    // second configuration would have given a text row after a header.
    writer.open(second, columns({9}), false, true);
    writer.write(7.0);
    writer.close();
    EXPECT_EQ(bytes({7}), contentOf(first));
    EXPECT_FALSE(Poco::File(second).exists());
}

TEST(SensorFileWriter, noColumnToWriteTo)
{
    TestSupport::TempDir folder;
    SensorFileWriter writer;
    // Opening with no columns is allowed, since a header may follow later. Until then a value has
    // no type to be written as, and the refused write is not counted.
    writer.open(folder.file("none.bin"), SensorFileConfig(), true, false);
    EXPECT_THROW(writer.write(1.0), Poco::IllegalStateException);
    EXPECT_EQ(0u, writer.getValueCounter());
}

TEST(SensorFileWriter, failedWritesAreReported)
{
    SensorFileWriter text;
    // On Linux /dev/full can be opened, but each write to it fails as if the disk were full. With
    // two columns the first text value only waits in the buffer; the second ends the row, whose
    // flush brings up the error.
    text.open("/dev/full", columns({9, 9}), false, false);
    text.write(1.0);
    try
    {
        text.write(2.0);
        ADD_FAILURE() << "row written";
    }
    catch (const Poco::WriteFileException& error)
    {
        EXPECT_EQ("/dev/full", error.message());
    }
    // The failure was already reported by write, so close does not report it again but still
    // leaves the writer closed.
    EXPECT_NO_THROW(text.close());
    EXPECT_FALSE(text.isOpen());

    // Binary values wait in the buffer: the loss shows when closing.
    SensorFileWriter binary;
    binary.open("/dev/full", columns({9}), true, false);
    binary.write(1.0);
    // Even when close throws, the writer ends up closed, which is why the second close has nothing
    // to do and does not throw.
    EXPECT_THROW(binary.close(), Poco::WriteFileException);
    EXPECT_FALSE(binary.isOpen());
    EXPECT_NO_THROW(binary.close());

    // Destroyed without close(): the loss is logged, never thrown.
    for (bool isBinary : {true, false})
    {
        SCOPED_TRACE(isBinary ? "binary destroyed" : "text destroyed");
        WeftTest::LogCapture log;
        {
            SensorFileWriter destroyed;
            // Two columns keep the text row unfinished after one value, so nothing is flushed and
            // write cannot fail. The loss first shows in the destructor, in both formats.
            destroyed.open("/dev/full", columns({9, 9}), isBinary, false);
            destroyed.write(1.0);
        }
        // Comparing the whole vector also proves that the loss is logged once, not once per value
        // or per attempt.
        EXPECT_EQ(
            std::vector<std::string>{"sensor file /dev/full: the last values were not written"},
            log.texts());
    }
}

} // namespace
