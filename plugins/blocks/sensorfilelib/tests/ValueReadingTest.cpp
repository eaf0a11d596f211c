// Reading values one at a time: the type each column gives, text and binary,
// and what reads past the end or on a reader that cannot read give.
#include "SensorFixtures.h"

#include "TestSupport.h"

#include "SensorFile/SensorFileReader.h"
#include "SensorFile/SensorFileWriter.h"

#include <Poco/Types.h>
#include <gtest/gtest.h>

#include <typeinfo>

using namespace SensorFile;
using namespace SensorFileTest;

namespace
{

// A file with the given columns (name, type name) whose data is data: binary
// bytes or text.
std::string makeFile(const TestSupport::TempDir& folder,
                     std::initializer_list<std::pair<const char*, const char*>> columns,
                     const std::string& data, bool binary)
{
    SensorFileConfig config;
    for (const auto& [name, type] : columns)
        config.addColumn(name, type);
    const std::string path = folder.file(binary ? "values.bin" : "values.txt");
    SensorFileWriter writer;
    writer.open(path, config, binary, true);
    writer.close();
    append(path, data);
    return path;
}

TEST(ValueReading, textRowOfTwoColumns)
{
    TestSupport::TempDir folder;
    SensorFileReader reader;
    reader.open(makeFile(folder, {{"COUNT", "uint16"}, {"ACCX", "double"}}, "7\t1.25\t\n", false),
                false);
    double row[2] = {};
    EXPECT_EQ(0u, reader.getValueCounter());
    ASSERT_TRUE(reader.readRow(row, 2));
    EXPECT_EQ(7.0, row[0]);
    EXPECT_EQ(1.25, row[1]);
    EXPECT_EQ(2u, reader.getValueCounter());
    EXPECT_TRUE(reader.readRow(row, 0));
    EXPECT_EQ(2u, reader.getValueCounter());
}

TEST(ValueReading, typesHeldPerColumn)
{
    const struct
    {
        const char* type;
        bool binary;
        std::string data;
        const std::type_info& held;
        double asDouble;
    } cases[] = {
        {"uc", true, "A", typeid(unsigned char), 65.0},
        {"uc", false, " A\t", typeid(unsigned char), 65.0},
        {"c", false, "A\t", typeid(signed char), 65.0},
        {"c", true, bytes({0xFF}), typeid(signed char), -1.0},
        {"us", true, bytes({0x12, 0x34}), typeid(unsigned short), 0x1234},
        {"ui16", false, "65535\t", typeid(unsigned short), 65535.0},
        {"s", true, bytes({0xFF, 0xFE}), typeid(short), -2.0},
        {"i16", false, "-7\t", typeid(short), -7.0},
        {"ui32", true, bytes({0, 1, 0x11, 0x70}), typeid(unsigned int), 70000.0},
        {"i", false, "-70000\t", typeid(int), -70000.0},
        {"f", true, bytes({0x3F, 0x80, 0, 0}), typeid(float), 1.0},
        {"f", false, "0.5\t", typeid(float), 0.5},
        {"b", true, bytes({0x03}), typeid(bool), 1.0},
        {"b", true, bytes({0x02}), typeid(bool), 0.0},
        {"b", false, "1\t", typeid(bool), 1.0},
        {"uint8", true, bytes({0xFF}), typeid(unsigned char), 255.0},
        {"uint8", false, "255\t", typeid(Poco::UInt32), 255.0},
        {"int8", true, bytes({0xFF}), typeid(signed char), -1.0},
        {"int8", false, "255\t", typeid(Poco::Int32), 255.0},
        {"uint64", true, bytes({0, 0, 0, 1, 0, 0, 0, 0}), typeid(Poco::UInt64), 4294967296.0},
        {"int64", false, "-5\t", typeid(Poco::Int64), -5.0},
        {"d", true, bytes({0x3F, 0xF0, 0, 0, 0, 0, 0, 0}), typeid(double), 1.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + (c.binary ? " binary" : " text"));
        TestSupport::TempDir folder;
        const std::string path = makeFile(folder, {{"v", c.type}}, c.data + c.data, c.binary);
        SensorFileReader reader;
        reader.open(path, c.binary);
        Poco::Dynamic::Var value;
        ASSERT_TRUE(reader.readValue(value));
        EXPECT_EQ(std::string(c.held.name()), value.type().name());
        EXPECT_EQ(c.asDouble, value.convert<double>());
        double converted = -99.0;
        ASSERT_TRUE(reader.readDouble(converted));
        EXPECT_EQ(c.asDouble, converted);
        EXPECT_EQ(2u, reader.getValueCounter());
    }
}

TEST(ValueReading, onePastTheEndOfAText)
{
    TestSupport::TempDir folder;
    SensorFileReader reader;
    reader.open(makeFile(folder, {{"a", "int16"}, {"b", "d"}, {"c", "uc"}}, "1\t2.5\tZ\t\n", false),
                false);
    EXPECT_EQ("double", reader.getConfig().getColumn(1).getTypeName());
    double row[3] = {};
    reader.readRow(row, 3);
    EXPECT_FALSE(reader.isEof());
    row[0] = row[1] = row[2] = 42.0;
    ASSERT_TRUE(reader.readRow(row, 3));
    EXPECT_TRUE(reader.isEof());
    EXPECT_EQ(6u, reader.getValueCounter());
    EXPECT_EQ(0.0, row[0]);
    EXPECT_EQ(42.0, row[1]);
    EXPECT_EQ(0.0, row[2]);
}

class WriteModeReader : public SensorFileReader
{
public:
    WriteModeReader() { _mode = WriteMode; }
};

TEST(ValueReading, readersThatCannotRead)
{
    TestSupport::TempDir folder;
    const std::string path =
        makeFile(folder, {{"a", "d"}}, bytes({0x3F, 0xF0, 0, 0, 0, 0, 0, 0}), true);
    WriteModeReader writeMode;
    writeMode.open(path, true);
    SensorFileReader closed;
    double value = 5.0;
    Poco::Dynamic::Var var;
    for (SensorFileReader* reader : {static_cast<SensorFileReader*>(&writeMode), &closed})
    {
        EXPECT_FALSE(reader->readValue(var));
        EXPECT_FALSE(reader->readDouble(value));
        EXPECT_FALSE(reader->readRow(&value, 1));
        EXPECT_EQ(0u, reader->getValueCounter());
    }
    EXPECT_EQ(5.0, value);
    EXPECT_TRUE(var.isEmpty());
}

} // namespace
