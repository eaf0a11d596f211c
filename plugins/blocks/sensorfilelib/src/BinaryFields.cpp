/*
 * Moves names, dates and word-swapped doubles between a stream and the fixed-width binary form.
 * Dates go byte by byte through the one-byte accessors; names are raw blocks of 32. Reads that
 * fail give an empty name or 0 instead of throwing.
 */
#include "SensorFile/BinaryFields.h"

#include <cstring>

namespace SensorFile
{

void FieldWriter::name(const std::string& value)
{
    char field[32] = {};
    value.copy(field, sizeof(field));
    _writer.writeRaw(field, sizeof(field));
}

void FieldWriter::date(const Poco::DateTime& value)
{
    u8(static_cast<std::uint8_t>(value.day()));
    u8(static_cast<std::uint8_t>(value.month()));
    // One byte holds the years 2000 to 2255.
    u8(static_cast<std::uint8_t>(value.year() - 2000));
    u8(static_cast<std::uint8_t>(value.hour()));
    u8(static_cast<std::uint8_t>(value.minute()));
    u8(static_cast<std::uint8_t>(value.second()));
}

std::string FieldReader::name()
{
    char field[32] = {};
    _stream.read(field, sizeof(field));
    if (!_stream)
        return std::string();
    // A name of exactly 32 characters has no zero byte, so the search is bounded by the field.
    return std::string(field, strnlen(field, sizeof(field)));
}

Poco::DateTime FieldReader::date(bool bcd)
{
    int bytes[6];
    for (int& byte : bytes)
    {
        byte = u8();
        // BCD keeps a decimal digit per nibble: 0x23 gives 2 * 10 + 3 = 23.
        if (bcd)
            byte = (byte >> 4) * 10 + (byte & 0x0F);
    }
    // Little-endian files swap the bytes of each pair.
    const int order[6] = {0, 1, 2, 3, 4, 5};
    // Day is then taken from byte 1, month from byte 0, year from byte 3 and hour from byte 2.
    const int swapped[6] = {1, 0, 3, 2, 5, 4};
    const int* at = _bigEndian ? order : swapped;
    const int day = bytes[at[0]] == 0 ? 1 : bytes[at[0]];
    const int month = bytes[at[1]] == 0 ? 1 : bytes[at[1]];
    const int year = 2000 + bytes[at[2]];
    const int hour = bytes[at[3]];
    const int minute = bytes[at[4]];
    const int second = bytes[at[5]];
    if (!Poco::DateTime::isValid(year, month, day, hour, minute, second))
        return Poco::DateTime(2000, 1, 1);
    return Poco::DateTime(year, month, day, hour, minute, second);
}

double FieldReader::wordSwappedDouble()
{
    std::uint64_t bits = 0;
    for (int word = 0; word < 4; ++word)
    {
        unsigned char pair[2] = {};
        _stream.read(reinterpret_cast<char*>(pair), 2);
        // 1.0 is stored as F0 3F and six zero bytes; the first pair becomes 0x3FF0, the top word.
        bits = (bits << 16) | static_cast<std::uint64_t>(pair[1]) << 8 | pair[0];
    }
    if (!_stream)
        return 0.0;
    double value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

} // namespace SensorFile
