// Values as text or bytes of a column, copies and the index checks of the
// configuration.
#include "SensorFixtures.h"

#include "SensorFile/SensorFileConfig.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <limits>
#include <memory>

using namespace SensorFile;
using namespace SensorFileTest;

namespace
{

// Each row converts one value through a column of the given type code. Text keeps at most five
// decimals and drops trailing zeros, so -0.000001 shrinks to "-0" with its sign kept. Binary gives
// the bytes of the column's type, high byte first: 1 in a uint16 column is 00 01. A missing value
// gives an empty string, and so does 300 for the one-byte character type of code 2. Integers cut
// the fraction (7.9 gives 7), and the boolean code 10 turns any of its non-zero inputs here into
// 1.
TEST(SensorFileConfig, valueToString)
{
    const struct
    {
        Poco::Dynamic::Var value;
        int code;
        bool binary;
        std::string expected;
    } cases[] = {
        {3.14159265, 9, false, "3.14159"},
        {100.0, 9, false, "100"},
        {-0.000001, 9, false, "-0"},
        {1.5, 9, false, "1.5"},
        {2.0, 8, false, "2"},
        {0.1f, 8, false, "0.1"},
        {65.0, 2, false, "A"},
        {300.0, 2, false, ""},
        {300.0, 2, true, ""},
        {Poco::Dynamic::Var(), 9, false, ""},
        {7.9, 11, false, "7"},
        {-3, 12, false, "-3"},
        {2.5, 10, false, "1"},
        {0, 10, false, "0"},
        {-2, 5, false, "-2"},
        {70000, 6, false, "70000"},
        {std::string("12"), 7, false, "12"},
        {1.0, 9, true, bytes({0x3F, 0xF0, 0, 0, 0, 0, 0, 0})},
        {1, 13, true, bytes({0, 1})},
        {-2, 7, true, bytes({0xFF, 0xFF, 0xFF, 0xFE})},
        {true, 10, true, bytes({1})},
    };
    for (const auto& c : cases)
    {
        // A new configuration for each row keeps the tested column at index 0.
        SensorFileConfig config;
        config.addColumn("c", c.code);
        EXPECT_EQ(c.expected, config.valueToString(c.value, 0, c.binary))
            << c.value.toString() << " code " << c.code << (c.binary ? " binary" : " text");
    }
}

// For the one-byte number types 11 and 12, a value such as 300 behaves differently in the two
// forms: text passes the conversion's RangeException on to the caller, while binary returns an
// empty string. Code 2 above returns an empty string in both.
TEST(SensorFileConfig, eightBitNumbersLetTheConversionErrorThrough)
{
    for (int code : {11, 12})
    {
        SensorFileConfig config;
        config.addColumn("c", code);
        EXPECT_THROW(config.valueToString(300.0, 0, false), Poco::RangeException) << code;
        EXPECT_EQ("", config.valueToString(300.0, 0, true)) << code;
    }
}

TEST(SensorFileConfig, precisionAndColumnIndex)
{
    SensorFileConfig config;
    config.addColumn("c", 9);
    config.setPrecision(2);
    EXPECT_EQ("3.14", config.valueToString(3.14159265, 0, false));
    // Only column 0 exists. valueToString answers an unknown index with an empty string, whereas
    // getColumn throws for one.
    EXPECT_EQ("", config.valueToString(1.0, 1, false));
    EXPECT_EQ("", config.valueToString(1.0, 1, true));
}

TEST(SensorFileConfig, copyKeepsEverythingAfterTheSourceIsGone)
{
    SensorFileConfig copy;
    {
        // The source lives on the heap in an inner scope, so it is destroyed before the checks. A
        // copy that only pointed at the source's calibration entries would be left with dangling
        // pointers.
        auto source = std::make_unique<SensorFileConfig>();
        source->addColumn("x", 9);
        source->setPrecision(1);
        source->setSampleFrequency(25.0);
        source->setCalibVersion(7);
        source->setCalibrationOnly(true);
        source->setDateTime(fixtureDate());
        // Identity is an Eigen expression and not a matrix; eval turns it into the matrix type
        // that the cast below asks for.
        source->addCalibData("Gain1", CvxMatrixXd::Identity(2, 2).eval());
        copy = *source;
    }
    ASSERT_EQ(1u, copy.getCalibCount());
    EXPECT_EQ("Gain1", copy.getCalibName(0));
    EXPECT_EQ(CvxMatrixXd::Identity(2, 2),
              dynamic_cast<const CalibData<CvxMatrixXd>&>(copy.getCalibData(0)).getData());
    // A precision of 1 turns 1.54 into 1.5, which shows that the setting was copied as well.
    EXPECT_EQ("1.5", copy.valueToString(1.54, 0, false));
    EXPECT_DOUBLE_EQ(25.0, copy.getSampleFrequency());
    EXPECT_EQ(7, copy.getCalibVersion());
    EXPECT_TRUE(copy.isCalibrationOnly());
    EXPECT_EQ("2017-03-15 09:05:00", dateText(copy.getDateTime()));

    // The copy constructor is checked next to the assignment above: clearing one object must leave
    // the other's columns and calibration entries in place.
    const SensorFileConfig second(copy);
    copy.clear();
    EXPECT_EQ(1u, second.getCalibCount());
    EXPECT_EQ(1u, second.getColumnCount());
    EXPECT_EQ(0u, copy.getColumnCount());
    EXPECT_EQ(0u, copy.getCalibCount());
    EXPECT_TRUE(SensorFileConfig::isUnset(copy.getDateTime()));
    EXPECT_TRUE(SensorFileConfig::isUnset(copy.getCalibDateTime()));
    // clear keeps the other settings.
    EXPECT_DOUBLE_EQ(25.0, copy.getSampleFrequency());
    EXPECT_TRUE(copy.isCalibrationOnly());
}

TEST(SensorFileConfig, indexesOutOfRange)
{
    SensorFileConfig config;
    config.addColumn("x", 9);
    config.addCalibData("g", CvxMatrixXd::Zero(1, 1).eval());
    // Each lambda has its own type, so std::function is needed to keep them in one array. There is
    // one column and one calibration entry, which makes index 1 the first invalid index for every
    // call.
    const std::function<void()> calls[] = {
        [&] { config.getColumn(1); },
        [&] { config.getCalibData(1); },
        [&] { config.getCalibName(1); },
        [&] { config.getCalibTypeCode(1); },
    };
    for (const auto& call : calls)
    {
        try
        {
            call();
            ADD_FAILURE() << "no error";
        }
        catch (const Poco::InvalidArgumentException& error)
        {
            EXPECT_EQ("Index out of range!", error.message());
        }
    }
}

TEST(SensorFileConfig, defaults)
{
    const SensorFileConfig config;
    EXPECT_TRUE(config.isBigEndian());
    EXPECT_FALSE(config.isCalibrationOnly());
    // Without columns the header is just its fixed part: 16 bytes of marker, 8 of size, 6 of date,
    // 8 of frequency and 2 of column count.
    EXPECT_EQ(40u, config.getHeaderSize());
    EXPECT_EQ(31u, config.getCalibSize());
    EXPECT_EQ(5, config.getPrecision());
    EXPECT_DOUBLE_EQ(200.0, config.getSampleFrequency());
    EXPECT_EQ(2, config.getCalibVersion());
    EXPECT_TRUE(SensorFileConfig::isUnset(config.getDateTime()));
    // These versions form the lower half of the last marker word, as in 80340101 for the header
    // and 80350100 for the data. Changing a default changes what is written to new files.
    EXPECT_EQ(0x0101, config.getSectionVersion(SensorFileConfig::HeaderSection));
    EXPECT_EQ(0x0200, config.getSectionVersion(SensorFileConfig::CalibSection));
    EXPECT_EQ(0x0100, config.getSectionVersion(SensorFileConfig::DataSection));
}

} // namespace

namespace
{

// fromVar writes through an untyped pointer, so the target must have the column's C++ type, here
// short for code 5. Starting from 9 shows that -12 was really stored; after that, "x" does not
// parse and 70000 exceeds 32767, and both leave -12 untouched.
TEST(SensorFileConfig, fromVarStoresOnlyWhatConverts)
{
    const SensorFileConfig::Column column("c", 5);
    short target = 9;
    column.getValueType().fromVar(std::string("-12"), &target);
    EXPECT_EQ(-12, target);
    column.getValueType().fromVar(std::string("x"), &target);
    EXPECT_EQ(-12, target);
    column.getValueType().fromVar(70000, &target);
    EXPECT_EQ(-12, target);
}

} // namespace
