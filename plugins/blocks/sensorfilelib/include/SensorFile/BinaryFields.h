// The fixed-width fields of the binary form. Fields are written big-endian;
// they are read in the byte order the file's markers chose.
#pragma once

#include <Poco/BinaryReader.h>
#include <Poco/BinaryWriter.h>
#include <Poco/DateTime.h>

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

namespace SensorFile
{

class FieldWriter
{
public:
    explicit FieldWriter(std::ostream& stream)
        : _writer(stream, Poco::BinaryWriter::BIG_ENDIAN_BYTE_ORDER)
    {
    }

    void u8(std::uint8_t value) { _writer << value; }
    void u16(std::uint16_t value) { _writer << value; }
    void u32(std::uint32_t value) { _writer << value; }
    void u64(std::uint64_t value) { _writer << static_cast<Poco::UInt64>(value); }
    void f32(float value) { _writer << value; }
    void f64(double value) { _writer << value; }
    // The name's characters, cut or padded with zero bytes to 32.
    void name(const std::string& value);
    // Day, month, year - 2000, hour, minute, second.
    void date(const Poco::DateTime& value);

private:
    Poco::BinaryWriter _writer;
};

class FieldReader
{
public:
    FieldReader(std::istream& stream, bool bigEndian)
        : _stream(stream),
          _reader(stream, bigEndian ? Poco::BinaryReader::BIG_ENDIAN_BYTE_ORDER
                                    : Poco::BinaryReader::LITTLE_ENDIAN_BYTE_ORDER),
          _bigEndian(bigEndian)
    {
    }

    // Each read gives 0 once the stream has failed.
    std::uint8_t u8() { return read<std::uint8_t>(); }
    std::uint16_t u16() { return read<std::uint16_t>(); }
    std::uint32_t u32() { return read<std::uint32_t>(); }
    std::uint64_t u64() { return read<Poco::UInt64>(); }
    std::int8_t i8() { return read<std::int8_t>(); }
    std::int16_t i16() { return read<std::int16_t>(); }
    std::int32_t i32() { return read<std::int32_t>(); }
    std::int64_t i64() { return read<Poco::Int64>(); }
    float f32() { return read<float>(); }
    double f64() { return read<double>(); }
    // The low bit of one byte.
    bool boolean() { return (u8() & 1) != 0; }
    // A 32-byte name field, up to its first zero byte.
    std::string name();
    // The six date bytes, in the arrangement of the byte order, optionally
    // binary-coded decimal. Day or month 0 reads as 1; a date that is still
    // impossible reads as 1 January 2000, 00:00:00.
    Poco::DateTime date(bool bcd = false);
    // A double stored as four 16-bit words, most significant first, each
    // little-endian.
    double wordSwappedDouble();

private:
    template <typename T> T read()
    {
        T value = 0;
        _reader >> value;
        return _stream ? value : T(0);
    }

    std::istream& _stream;
    Poco::BinaryReader _reader;
    bool _bigEndian;
};

} // namespace SensorFile
