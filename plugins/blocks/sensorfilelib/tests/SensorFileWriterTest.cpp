// The writer on real files: value bytes per column type, the text rows, and
// what happens when the file cannot be created or written.
#include "SensorFixtures.h"

#include "TestSupport.h"

#include "SensorFile/SensorFileWriter.h"
#include "WeftTest/LogCapture.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace SensorFile;
using namespace SensorFileTest;

namespace
{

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
        const std::string path = folder.file("value.bin");
        SensorFileWriter writer;
        writer.open(path, columns({c.code}), true, false);
        writer.write(c.value);
        EXPECT_EQ(1u, writer.getValueCounter());
        writer.close();
        EXPECT_EQ(c.bytes, contentOf(path)) << c.value << " code " << c.code;
    }
}

TEST(SensorFileWriter, integerValuesKeepTheirLowBits)
{
    TestSupport::TempDir folder;
    const std::string path = folder.file("ints.bin");
    SensorFileWriter writer;
    writer.open(path, columns({4, 11, 9, 15}), true, false);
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
        EXPECT_TRUE(log.texts().empty());
    }
}

TEST(SensorFileWriter, headerWrittenLater)
{
    TestSupport::TempDir folder;
    const std::string path = folder.file("later.bin");
    SensorFileWriter writer;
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
    ASSERT_GT(firstRow.size(), dataMarker.size() + 10);
    EXPECT_EQ(dataMarker + "1.5\t-3\tA\t\n",
              firstRow.substr(firstRow.size() - dataMarker.size() - 10));
    const std::string header = firstRow.substr(0, firstRow.size() - 10);
    for (double value : {0.25, 7.0, 300.0})
        writer.write(value);
    EXPECT_EQ(6u, writer.getValueCounter());
    writer.close();
    // 300 is no unsigned char: an empty field.
    EXPECT_EQ(header + "1.5\t-3\tA\t\n0.25\t7\t\t\n", contentOf(path));
}

TEST(SensorFileWriter, eightBitConversionErrorsLeaveNothingWritten)
{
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
    writer.open(folder.file("none.bin"), SensorFileConfig(), true, false);
    EXPECT_THROW(writer.write(1.0), Poco::IllegalStateException);
    EXPECT_EQ(0u, writer.getValueCounter());
}

TEST(SensorFileWriter, failedWritesAreReported)
{
    SensorFileWriter text;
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
    EXPECT_NO_THROW(text.close());
    EXPECT_FALSE(text.isOpen());

    // Binary values wait in the buffer: the loss shows when closing.
    SensorFileWriter binary;
    binary.open("/dev/full", columns({9}), true, false);
    binary.write(1.0);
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
            destroyed.open("/dev/full", columns({9, 9}), isBinary, false);
            destroyed.write(1.0);
        }
        EXPECT_EQ(
            std::vector<std::string>{"sensor file /dev/full: the last values were not written"},
            log.texts());
    }
}

} // namespace
