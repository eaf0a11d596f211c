// Type codes, their names and sizes, and the columns made from them.
#include "SensorFile/TypeCodes.h"
#include "SensorFile/SensorFileConfig.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <vector>

using namespace SensorFile;

namespace
{

// The name is the one reported for the code, while accepted lists the spellings that lead back to
// it. An empty list means that no name is checked for the code.
struct TypeCase
{
    int code;
    std::string name;
    unsigned size;
    std::vector<std::string> accepted;
};

// Codes 6 and 17 share the name uint32, and 7 and 18 share int32. A lookup by name yields 6 or 7,
// so 17 and 18 can be reached only by number and a name does not always lead back to its code.
const std::vector<TypeCase> typeCases = {
    {2, "unsigned char", 1, {"unsigned char", "uc"}},
    {3, "signed char", 1, {"signed char", "char", "c"}},
    {4, "unsigned short", 2, {"unsigned short", "us", "00"}},
    {5, "short", 2, {"short", "signed short", "s", "01"}},
    {6, "uint32", 4, {"uint32", "unsigned int32", "ui32", "ui"}},
    {7, "int32", 4, {"int32", "i32", "i"}},
    {8, "float", 4, {"float", "f"}},
    {9, "double", 8, {"double", "d"}},
    {10, "bool", 1, {"bool", "b"}},
    {11, "uint8", 1, {"uint8", "unsigned int8", "ui8"}},
    {12, "int8", 1, {"int8", "i8"}},
    {13, "uint16", 2, {"uint16", "unsigned int16", "ui16"}},
    {14, "int16", 2, {"int16", "i16"}},
    {15, "uint64", 8, {"uint64", "unsigned int64", "ui64"}},
    {16, "int64", 8, {"int64", "i64"}},
    {17, "uint32", 4, {}},
    {18, "int32", 4, {}},
};

const char* const incompatible = "Column type is not compatible with SensorFile format";

TEST(TypeCodes, everyCodeHasItsNameSizeAndAcceptedNames)
{
    for (const TypeCase& type : typeCases)
    {
        SCOPED_TRACE(type.code);
        EXPECT_EQ(type.name, typeNameForCode(type.code));
        EXPECT_EQ(type.size, typeSizeForCode(type.code));
        const SensorFileConfig::Column column("c", type.code);
        EXPECT_EQ(type.name, column.getTypeName());
        EXPECT_EQ(type.size, column.getSize());
        EXPECT_EQ(type.code, column.getTypeCode());
        for (const std::string& name : type.accepted)
        {
            EXPECT_EQ(type.code, typeCodeForName(name)) << name;
            // A fresh config for each name makes column 0 the one just added.
            SensorFileConfig config;
            EXPECT_TRUE(config.addColumn("c", name));
            EXPECT_EQ(type.code, config.getColumn(0).getTypeCode()) << name;
        }
    }
}

TEST(TypeCodes, shortNameGivesTheWrittenName)
{
    SensorFileConfig config;
    // The alias is not stored: "i" is resolved to code 7, and the name is then derived from the
    // code.
    config.addColumn("x", "i");
    EXPECT_EQ(7, config.getColumn(0).getTypeCode());
    EXPECT_EQ("int32", config.getColumn(0).getTypeName());
}

TEST(TypeCodes, unknownNamesAndCodesAreRefusedAndAddNothing)
{
    // Names must match exactly: a capital letter, an empty name and a trailing space are all
    // refused, with no trimming or case folding.
    for (const std::string& name : {"Int32", "", "uint32 ", "long"})
    {
        SensorFileConfig config;
        try
        {
            config.addColumn("x", name);
            ADD_FAILURE() << "accepted '" << name << "'";
        }
        catch (const Poco::DataFormatException& error)
        {
            EXPECT_EQ(incompatible, error.message());
        }
        EXPECT_EQ(0u, config.getColumnCount());
    }
    // 1 and 19 lie just outside the valid range of 2 to 18.
    for (int code : {-1, 0, 1, 19})
    {
        SCOPED_TRACE(code);
        SensorFileConfig config;
        EXPECT_THROW(config.addColumn("x", code), Poco::DataFormatException);
        EXPECT_THROW(typeNameForCode(code), Poco::DataFormatException);
        EXPECT_EQ(0u, config.getColumnCount());
        // A refused setType must leave the column whole. Code 9 and its 8 bytes stay together, so
        // a caller that catches the exception can go on using the column.
        SensorFileConfig::Column column("kept", 9);
        EXPECT_THROW(column.setType(code), Poco::DataFormatException);
        EXPECT_EQ(9, column.getTypeCode());
        EXPECT_EQ(8u, column.getSize());
    }
}

TEST(TypeCodes, columnNamesAreCutTo32Characters)
{
    // 40 characters exceed the limit by 8; the name is shortened to its first 32 without an error.
    const std::string name40(40, 'n');
    SensorFileConfig config;
    config.addColumn(name40, 9);
    EXPECT_EQ(name40.substr(0, 32), config.getColumn(0).getName());
    EXPECT_EQ(std::string(), SensorFileConfig::Column().getName());
    // A default column already has a valid type, code 2, so its size and type name are defined
    // before setType is called.
    EXPECT_EQ(2, SensorFileConfig::Column().getTypeCode());
}

} // namespace
