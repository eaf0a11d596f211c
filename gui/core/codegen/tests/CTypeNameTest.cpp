// C type names read into type words and written back.
#include "Bench/CTypeName.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <sstream>

namespace Bench
{
namespace
{

TEST(CTypeNameTest, ParsesTypeWords)
{
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"uint16_t", 0x2a},
        {"unsigned short", 0x2a},
        {"signed char", 0x12},
        {" bool ", 0x19},
        {"\tunsigned\t long_t ", 0x4a},
        {"int32q16", 0x1043},
        {"intq16", 0x1043},
        {"intq30", 0x1e43},
        {"float", 0x44},
        {"void", 0},
        {"int8_t", 0x12},
        {"uint8", 0x1a},
        {"uint32_t", 0x4a},
    };
    for (const auto& c : cases)
    {
        const AST::DataType type = parseCTypeName(c.first);
        EXPECT_EQ(type.word, c.second) << c.first;
        EXPECT_EQ(type.cTypeName, "") << c.first;
    }
}

TEST(CTypeNameTest, RefusesWhatItCannotSize)
{
    const std::pair<const char*, const char*> cases[] = {
        {"unsigned int", "Cannot use type 'int' as its length is unknown"},
        {"int", "Cannot use type 'int' as its length is unknown"},
        {"uint_t", "Cannot use type 'int' as its length is unknown"},
        {"signed", "Cannot use type 'int' as its length is unknown"},
        {"long long", "Unsupported data type 'long long'"},
        {"double", "Unsupported data type 'double'"},
        {"unsigned float", "Unsupported data type 'unsigned float'"},
        {"const uint8_t", "Unsupported data type 'const uint8_t'"},
        {"unsigned long int", "Unsupported data type 'unsigned long int'"},
        {"  ", "Unsupported data type '  '"},
    };
    for (const auto& c : cases)
    {
        try
        {
            parseCTypeName(c.first);
            ADD_FAILURE() << "'" << c.first << "' was accepted";
        }
        catch (const Poco::DataFormatException& e)
        {
            EXPECT_EQ(e.message(), c.second) << c.first;
        }
    }
}

TEST(CTypeNameTest, WritesTheNameOfAWord)
{
    const struct
    {
        AST::DataType type;
        const char* written;
    } cases[] = {
        {{0x19, ""}, "uint8_t"},
        {{0x1043, ""}, "int32_t"},
        {{0x22, ""}, "int16_t"},
        {{0x44, ""}, "float"},
        {{0x84, ""}, "float"},
        {{0, ""}, "void"},
        {{0x4a, "SensorKind"}, "SensorKind"},
        {{0x4a, ""}, "uint32_t"},
    };
    for (const auto& c : cases)
    {
        std::ostringstream out;
        EXPECT_EQ(&writeCTypeName(out, c.type), &out);
        EXPECT_EQ(out.str(), c.written) << std::hex << c.type.word;
    }
}

} // namespace
} // namespace Bench
