/*
 * Keeps one table of the column types, from which a code gives its name, its size in bytes or a
 * new value object, and a name gives its code. The lookups share entryAt(), which throws on a code
 * out of range; an unknown name throws the same exception.
 */
#include "SensorFile/TypeCodes.h"

#include "SensorFile/AnyType.h"

#include <Poco/Exception.h>
#include <Poco/Types.h>

#include <functional>
#include <vector>

namespace SensorFile
{
namespace
{

struct TypeEntry
{
    int code;
    std::string name;
    unsigned size;
    std::vector<const char*> accepted;
    std::function<std::unique_ptr<AbstractType>()> make;
};

template <typename T> std::function<std::unique_ptr<AbstractType>()> maker()
{
    // Each call makes a new object, which the caller owns.
    return [] { return std::unique_ptr<AbstractType>(new AnyType<T>()); };
}

// Codes 17 and 18 have no accepted name: a name always gives 6 or 7.
const TypeEntry& entryAt(int code)
{
    // Rows stand in code order without gaps, as the index is the code less minTypeCode: code 9 is
    // at index 7. The sizes have to agree with those in the writer's binaryFormat().
    static const TypeEntry table[] = {
        {2, "unsigned char", 1, {"unsigned char", "uc"}, maker<unsigned char>()},
        {3, "signed char", 1, {"signed char", "char", "c"}, maker<signed char>()},
        {4, "unsigned short", 2, {"unsigned short", "us", "00"}, maker<unsigned short>()},
        {5, "short", 2, {"short", "signed short", "s", "01"}, maker<short>()},
        {6, "uint32", 4, {"uint32", "unsigned int32", "ui32", "ui"}, maker<unsigned int>()},
        {7, "int32", 4, {"int32", "i32", "i"}, maker<int>()},
        {8, "float", 4, {"float", "f"}, maker<float>()},
        {9, "double", 8, {"double", "d"}, maker<double>()},
        {10, "bool", 1, {"bool", "b"}, maker<bool>()},
        {11, "uint8", 1, {"uint8", "unsigned int8", "ui8"}, maker<unsigned char>()},
        {12, "int8", 1, {"int8", "i8"}, maker<signed char>()},
        {13, "uint16", 2, {"uint16", "unsigned int16", "ui16"}, maker<unsigned short>()},
        {14, "int16", 2, {"int16", "i16"}, maker<short>()},
        {15, "uint64", 8, {"uint64", "unsigned int64", "ui64"}, maker<Poco::UInt64>()},
        {16, "int64", 8, {"int64", "i64"}, maker<Poco::Int64>()},
        {17, "uint32", 4, {}, maker<unsigned int>()},
        {18, "int32", 4, {}, maker<int>()},
    };
    if (code < minTypeCode || code > maxTypeCode)
        throw Poco::DataFormatException("Column type is not compatible with SensorFile format");
    return table[code - minTypeCode];
}

} // namespace

// The reference points into the static table and so stays valid. Code 17 gives uint32, which
// typeCodeForName() turns into 6, so a trip through the name can change the code.
const std::string& typeNameForCode(int typeCode)
{
    return entryAt(typeCode).name;
}

int typeCodeForName(const std::string& typeName)
{
    // Names must match exactly, case included: short gives 5 and int16 gives 14, though both are
    // two bytes wide.
    for (int code = minTypeCode; code <= maxTypeCode; ++code)
        for (const char* accepted : entryAt(code).accepted)
            if (typeName == accepted)
                return code;
    throw Poco::DataFormatException("Column type is not compatible with SensorFile format");
}

unsigned typeSizeForCode(int typeCode)
{
    return entryAt(typeCode).size;
}

std::unique_ptr<AbstractType> makeValueType(int typeCode)
{
    return entryAt(typeCode).make();
}

} // namespace SensorFile
