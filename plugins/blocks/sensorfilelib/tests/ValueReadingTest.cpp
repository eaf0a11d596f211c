// Reading values one at a time: the type each column gives, text and binary,
// and what reads past the end or on a reader that cannot read give.
#include "SensorFixtures.h"

#include "TestSupport.h"

#include "SensorFile/SensorFileReader.h"
#include "SensorFile/SensorFileWriter.h"
#include "SensorFile/TextFields.h"
#include "WeftTest/LogCapture.h"

#include <Poco/Types.h>
#include <gtest/gtest.h>

#include <iterator>
#include <locale>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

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
    // The writer adds no values. It is closed before the raw data is appended, so the data follows
    // whatever the writer put in the file, and a test can supply bytes or text the writer itself
    // might never produce.
    writer.open(path, config, binary, true);
    writer.close();
    append(path, data);
    return path;
}

TEST(ValueReading, textRowOfTwoColumns)
{
    // Declared before the reader and so destroyed after it: the folder outlives the reader that
    // has a file in it open.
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
    // A row of no values succeeds even with the data used up, and leaves the counter at 2.
    EXPECT_TRUE(reader.readRow(row, 0));
    EXPECT_EQ(2u, reader.getValueCounter());
}

TEST(ValueReading, typesHeldPerColumn)
{
    // One row per column type and format: the raw data of a single value, the C++ type readValue
    // must hold, and the value as a double. Binary values are big-endian: 0x12 0x34 gives 0x1234,
    // and 0, 1, 0x11, 0x70 gives 65536 + 4464 = 70000. A binary "b" of 3 is true but one of 2 is
    // false. "uint8" and "int8" hold a character type in binary but a 32-bit integer in text, so
    // "255" in an "int8" text column stays 255, where the byte 0xFF gives -1.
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
        // The value is stored twice, once for readValue and once for readDouble, so both ways of
        // reading must agree on the same data.
        const std::string path = makeFile(folder, {{"v", c.type}}, c.data + c.data, c.binary);
        SensorFileReader reader;
        reader.open(path, c.binary);
        Poco::Dynamic::Var value;
        ASSERT_TRUE(reader.readValue(value));
        EXPECT_EQ(std::string(c.held.name()), value.type().name());
        EXPECT_EQ(c.asDouble, value.convert<double>());
        // No case expects -99, so a readDouble that returns true without storing anything fails
        // the next comparison.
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
    // The end is not noticed on taking the last value, since the separators after "Z" are still
    // unread; it takes a further read to find it.
    EXPECT_FALSE(reader.isEof());
    // 42 marks what the read past the end leaves alone. That read still returns true and counts
    // three more values (3 + 3 = 6); the int16 and uc columns become 0, while the double keeps 42.
    row[0] = row[1] = row[2] = 42.0;
    ASSERT_TRUE(reader.readRow(row, 3));
    EXPECT_TRUE(reader.isEof());
    EXPECT_EQ(6u, reader.getValueCounter());
    EXPECT_EQ(0.0, row[0]);
    EXPECT_EQ(42.0, row[1]);
    EXPECT_EQ(0.0, row[2]);
}

// The bounded number read agrees with the stream's own on value, state and
// what is left, for numbers and for text that only starts like one.
TEST(ValueReading, textNumbersReadAsTheStreamReadsThem)
{
    const char* const texts[] = {"1.5\t", "+2 ",   "-0.25e-3\t", "7E+2x",  "1e",  ".5\t",
                                 "1.\t",  "1e400", "-1e400",     "1e-400", "abc", "1.5.3",
                                 "-",     "- 1",   "2e+",        "  \t 9", "",    "0x1p3"};
    for (const char* text : texts)
    {
        SCOPED_TRACE(text);
        std::istringstream expected(text), actual(text);
        // Fixes "." as the decimal point of the reference stream, whatever the global locale is.
        expected.imbue(std::locale::classic());
        // Starting from 42 tells an untouched value from a stored 0: the stream leaves 42 for "",
        // but stores 0 for "abc".
        double streamed = 42.0, read = 42.0;
        expected >> streamed;
        readNumber(actual, read, kMaxFieldLength);
        EXPECT_EQ(streamed, read);
        EXPECT_EQ(expected.rdstate(), actual.rdstate());
        expected.clear();
        actual.clear();
        // The unread rest must match too, so reading may take neither more nor fewer characters
        // than the stream does: "1.5.3" gives 1.5 and leaves ".3".
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(expected), {}),
                  std::string(std::istreambuf_iterator<char>(actual), {}));
        // Float has its own range and rounding, so it is checked separately, on new streams
        // because the first pair is used up.
        float single = 42.0f, streamedSingle = 42.0f;
        std::istringstream singleExpected(text), singleActual(text);
        singleExpected >> streamedSingle;
        readNumber(singleActual, single, kMaxFieldLength);
        EXPECT_EQ(streamedSingle, single);
        EXPECT_EQ(singleExpected.rdstate(), singleActual.rdstate());
    }
}

TEST(ValueReading, aTextValueBeyondTheLimitEndsTheData)
{
    // One character over the limit, while the next text meets it exactly: 3 characters of "0.5"
    // and kMaxFieldLength - 3 zeros. The message expected below spells the limit out as 4096, so
    // it has to change along with the constant.
    const std::string beyond(kMaxFieldLength + 1, '9');
    const std::string longest = "0.5" + std::string(kMaxFieldLength - 3, '0');
    // A double that does not read leaves the value as it was; a float that
    // does not read is 0, as a value of another type.
    const std::pair<const char*, double> cases[] = {{"d", 42.0}, {"f", 0.0}};
    for (const auto& [type, unread] : cases)
    {
        SCOPED_TRACE(type);
        TestSupport::TempDir folder;
        const std::string path =
            makeFile(folder, {{"v", type}}, "1.5\t" + longest + "\t" + beyond + "\t2\t\n", false);
        SensorFileReader reader;
        reader.open(path, false);
        // Created after the file is written and opened, so it captures only what reading logs.
        WeftTest::LogCapture log;
        double value = 0.0;
        ASSERT_TRUE(reader.readDouble(value));
        EXPECT_EQ(1.5, value);
        Poco::Dynamic::Var held;
        ASSERT_TRUE(reader.readValue(held));
        EXPECT_EQ(0.5, held.convert<double>());
        EXPECT_FALSE(reader.isEof());
        value = 42.0;
        reader.readDouble(value);
        EXPECT_EQ(unread, value);
        EXPECT_TRUE(reader.isEof());
        // The second read must not resume at the "2" behind the overlong value, nor log again: the
        // list below holds a single message for both reads.
        value = 42.0;
        reader.readDouble(value);
        EXPECT_EQ(unread, value);
        EXPECT_EQ(std::vector<std::string>{"sensor file " + path +
                                           ": a value longer than 4096 "
                                           "characters ends the data"},
                  log.texts());
    }
}

// Sets the inherited mode directly, giving a reader that has a file open and still must refuse to
// read.
class WriteModeReader : public SensorFileReader
{
public:
    WriteModeReader() { _mode = WriteMode; }
};

TEST(ValueReading, readersThatCannotRead)
{
    TestSupport::TempDir folder;
    // The file holds a complete value, 1.0, so the refusal cannot come from a lack of data.
    const std::string path =
        makeFile(folder, {{"a", "d"}}, bytes({0x3F, 0xF0, 0, 0, 0, 0, 0, 0}), true);
    WriteModeReader writeMode;
    writeMode.open(path, true);
    SensorFileReader closed;
    double value = 5.0;
    Poco::Dynamic::Var var;
    // The cast gives both list elements the same pointer type, without which the list's type could
    // not be deduced.
    for (SensorFileReader* reader : {static_cast<SensorFileReader*>(&writeMode), &closed})
    {
        EXPECT_FALSE(reader->readValue(var));
        EXPECT_FALSE(reader->readDouble(value));
        EXPECT_FALSE(reader->readRow(&value, 1));
        EXPECT_EQ(0u, reader->getValueCounter());
    }
    // Checked after both readers: a refused read leaves its target as it was, unlike a read past
    // the end, which can store 0.
    EXPECT_EQ(5.0, value);
    EXPECT_TRUE(var.isEmpty());
}

} // namespace
