// The record file: the writer's exact text, the reader's errors, and a
// round trip of the values.
#include "Hub/SensorFile/SensorFileReader.h"
#include "Hub/SensorFile/SensorFileWriter.h"

#include "WeftTest/ExpectFailure.h"

#include <Poco/FileStream.h>
#include <Poco/TemporaryFile.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>

namespace
{

using namespace Hub::SensorFile;

std::string readAll(const std::string& path)
{
    Poco::FileInputStream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeAll(const std::string& path, const std::string& text)
{
    Poco::FileOutputStream out(path);
    out << text;
}

std::vector<std::uint8_t> accelerometerPayload()
{
    const float values[6] = {1.5f, -2.0f, 0.1234567f, 0.0f, 0.0f, 0.0f};
    std::vector<std::uint8_t> bytes(25);
    std::memcpy(bytes.data(), values, sizeof values);
    bytes[24] = 7;
    return bytes;
}

const char* const sHeader = "version;3.0.2\n"
                            "date/time;2024-01-02T03:04:05.000006Z\n"
                            "\n"
                            "section;sensor data format\n"
                            "Sensor id;Sensor name;Data format\n";
const char* const sDataHeader = "\n"
                                "section;data\n"
                                "World timestamp uS (uint64);Entry timestamp uS "
                                "(uint64);Entry Type;ID;Data\n";

TEST(RecordFileTest, WriterWritesTheExactText)
{
    Poco::TemporaryFile file;
    RecordFileConfig config;
    config.setDateTime(Poco::DateTime(2024, 1, 2, 3, 4, 5, 0, 6));
    config.addDescriptor(SensorDescriptor(2, "Pos;x\r\ny", "s16q8 u16be"));
    config.addDescriptor(SensorDescriptor(1, "Accelerometer", "f@3 *f@3 u8"));
    config.addDescriptor(SensorDescriptor(3, "Three", "u32@3"));
    WeftTest::expectFailure([&] { config.addDescriptor(SensorDescriptor(4, "Bad", "x8")); },
                            "Invalid argument", "Specified format 'x8' is invalid.");

    SensorFileWriterCSV writer;
    writer.setConfig(config);
    writer.open(file.path());
    WeftTest::expectFailure([&] { writer.setConfig(config); }, "Runtime exception",
                            "Cannot change the configuration while the file is open.");
    const std::vector<std::uint8_t> accelerometer = accelerometerPayload();
    writer.writeEntry(10, 20, 1, accelerometer.data(), accelerometer.size());
    const std::uint8_t position[] = {0x80, 0x01, 0x12, 0x34};
    writer.writeEntry(11, 21, 2, position, sizeof position);
    WeftTest::expectFailure([&] { writer.writeEntry(12, 22, 7, position, sizeof position); },
                            "Not found", "Descriptor for sensor id 7 not found");
    const std::uint8_t ten[10] = {};
    for (std::size_t size : {std::size_t(10), std::size_t(8)})
        WeftTest::expectFailure([&] { writer.writeEntry(12, 22, 3, ten, size); }, "Bad data format",
                                "Cannot decode data with the registered pattern u32@3");
    writer.close();

    EXPECT_EQ(std::string(sHeader) +
                  "1;Accelerometer;f@3 *f@3 u8\n"
                  "2;Pos_x__y;s16q8 u16be\n"
                  "3;Three;u32@3\n" +
                  sDataHeader +
                  "10;20;SENSOR_DATA;Accelerometer;1.5;-2;0.1234567;7\n"
                  "11;21;SENSOR_DATA;Pos_x__y;1.5;4660\n",
              readAll(file.path()));

    // Read back: the same bytes, the float to the last bit.
    SensorFileReaderCSV reader(file.path());
    EXPECT_EQ(Poco::DateTime(2024, 1, 2, 3, 4, 5, 0, 6), reader.getConfig().getDateTime());
    std::uint64_t world = 0, entry = 0;
    int type = -1;
    std::uint32_t id = 0;
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(reader.readEntry(world, entry, type, id, bytes));
    EXPECT_EQ(10u, world);
    EXPECT_EQ(20u, entry);
    EXPECT_EQ(0, type);
    EXPECT_EQ(1u, id);
    EXPECT_EQ(accelerometer, bytes);
    ASSERT_TRUE(reader.readEntry(world, entry, type, id, bytes));
    EXPECT_EQ(std::vector<std::uint8_t>(position, position + 4), bytes);
    EXPECT_FALSE(reader.readEntry(world, entry, type, id, bytes));

    reader.rewind();
    std::vector<DataValue> values;
    ASSERT_TRUE(reader.readEntry(world, entry, type, id, values));
    ASSERT_EQ(4u, values.size());
    EXPECT_EQ(0.1234567f, static_cast<float>(values[2].value.d));
    EXPECT_EQ(Util::DataFormat::Unsigned, values[3].kind);
    EXPECT_EQ(7u, values[3].value.u);
}

TEST(RecordFileTest, ReaderRefusesBadFilesLineByLine)
{
    const std::string header = std::string(sHeader) + "1;Acc;u8\n" + sDataHeader;
    const struct
    {
        const char* name;
        std::string text;
        const char* failure;
    } cases[] = {
        {"version", "version;2.5.9\n",
         "Error line 1: Version 2.5.9 not supported. Only supports version 3.0.2"},
        {"no version", "versio;3.0.2\n", "Error line 1: Invalid version header"},
        {"no date", "version;3.0.7\ndate;x\n", "Error line 2: Invalid date/time header"},
        {"no empty line", "version;3.0.2\ndate/time;2024-01-02T03:04:05.000006Z\nx\n",
         "Error line 3: Invalid header"},
        {"bad id", std::string(sHeader) + "12a;Acc;u8\n",
         "Error line 6: Could not read sensor id, got '12a'"},
        {"short format line", std::string(sHeader) + "1;Acc\n",
         "Error line 6: Invalid Sensor Data format"},
        {"no data section", std::string(sHeader) + "1;Acc;u8\n\nsection;dat\n",
         "Error line 8: Could not find Data header"},
    };
    Poco::TemporaryFile file;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        writeAll(file.path(), c.text);
        WeftTest::expectFailure([&] { SensorFileReaderCSV reader(file.path()); }, "Data error",
                                c.failure);
    }
    writeAll(file.path(), std::string(sHeader) + "1;Acc;x8\n");
    WeftTest::expectFailure([&] { SensorFileReaderCSV reader(file.path()); }, "Invalid argument",
                            "Specified format 'x8' is invalid.");
    WeftTest::expectFailure([&] { SensorFileReaderCSV reader(file.path() + ".missing"); },
                            "File not found", file.path() + ".missing");
}

TEST(RecordFileTest, BadDataLinesAreReportedOneByOne)
{
    const std::string header = std::string(sHeader) + "1;Acc;u8 s8\n" + sDataHeader;
    const struct
    {
        const char* line;
        const char* failure; // "" for a good line
    } lines[] = {
        {"1;2;SENSOR_DATA",
         "Error line 10: Error reading file line, expected at least 4 tokens, got only 3"},
        {"1;2;SENSOR_DATA;Acc",
         "Error line 11: Error reading file line, expected at least 4 tokens, got only 4"},
        {"x;2;SENSOR_DATA;Acc;1;2", "Error line 12: Could not read world timestamp from 'x'"},
        {"1;-2;SENSOR_DATA;Acc;1;2", "Error line 13: Could not read entry timestamp from '-2'"},
        {"1;2;SENSOR_EVENT;Acc;1;2", "Error line 14: Entry type 'SENSOR_EVENT' is invalid"},
        {"1;2;SENSOR_DATA;Gyro;1;2", "Error line 15: Sensor name Gyro is not registered"},
        {"1;2;SENSOR_DATA;Acc;1", "Error line 16: Could not decode data"},
        {"1;2;SENSOR_DATA;Acc;1;x", "Error line 17: Could not decode data"},
        {"5;6;SENSOR_DATA;Acc;255;-1\r", ""},
    };
    std::string text = header;
    for (const auto& line : lines)
        text += std::string(line.line) + "\n";
    Poco::TemporaryFile file;
    writeAll(file.path(), text);
    SensorFileReaderCSV reader(file.path());
    std::uint64_t world = 0, entry = 0;
    int type = 0;
    std::uint32_t id = 0;
    std::vector<std::uint8_t> bytes;
    for (const auto& line : lines)
    {
        SCOPED_TRACE(line.line);
        if (*line.failure)
            WeftTest::expectFailure([&] { reader.readEntry(world, entry, type, id, bytes); },
                                    "Data error", line.failure);
        else
        {
            ASSERT_TRUE(reader.readEntry(world, entry, type, id, bytes));
            EXPECT_EQ(5u, world);
            EXPECT_EQ((std::vector<std::uint8_t>{0xFF, 0xFF}), bytes);
        }
    }
    EXPECT_FALSE(reader.readEntry(world, entry, type, id, bytes));
}

TEST(RecordFileTest, AnEmptyDataSectionAndWindowsLineEnds)
{
    std::string text = std::string(sHeader) + "1;Acc;u8\n" + sDataHeader;
    std::string windows;
    for (char c : text)
        windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
    Poco::TemporaryFile file;
    writeAll(file.path(), windows);
    SensorFileReaderCSV reader(file.path());
    EXPECT_EQ("Acc", reader.getConfig().getDescriptor(1).getName());
    std::uint64_t world = 0, entry = 0;
    int type = 0;
    std::uint32_t id = 0;
    std::vector<std::uint8_t> bytes;
    EXPECT_FALSE(reader.readEntry(world, entry, type, id, bytes));
}

} // namespace
