// Creates a sensor file and appends values to it one at a time or a row at a
// time. Binary values are gathered a row at a time and reach the stream in one
// write as the row ends (or as the file closes).
#pragma once

#include "SensorFile/SensorFileIo.h"

#include <Poco/Dynamic/Var.h>
#include <Poco/Exception.h>
#include <Poco/FileStream.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

namespace SensorFile
{

class SensorFileWriter : public SensorFileIo
{
public:
    SensorFileWriter();
    // Without close(), the values written so far still reach the file; what
    // cannot be written is logged.
    ~SensorFileWriter() override;

    // Creates or truncates the file. Nothing happens while a file is open. The
    // POCO file exception, naming the path, when it cannot be created.
    void open(const std::string& path, const SensorFileConfig& config, bool binary,
              bool writeHeaderNow);
    // Takes the configuration; on an open file writes the header (not for a
    // calibration file), the calibration section and the data marker. Unset
    // dates become the current time.
    void writeHeader(const SensorFileConfig& config);
    // Appends one value to the column whose turn it is, converted to its type.
    // Poco::WriteFileException once the file cannot be written.
    template <typename T> void write(T value);
    // The count values, as many write<double> calls would write them; a whole
    // binary row from its first column goes without a test per value.
    void writeRow(const double* values, std::size_t count);
    // Poco::WriteFileException, after closing, when the last values could not
    // be written.
    void close();

private:
    void takeConfig(const SensorFileConfig& config);
    // How a column's values are written in binary form, found once per
    // configuration from its type code.
    struct BinaryFormat
    {
        enum Kind : unsigned char
        {
            Integer, // the low size bytes of the two's complement
            Single,
            Double,
            Boolean,
        };
        Kind kind = Integer;
        unsigned char size = 0;
    };
    // The conversion of count values of a row to their columns, of one type,
    // chosen with the columns' binary form: count times the size bytes stored
    // at out.
    using PutReals = void (*)(char* out, const double* values, std::size_t count);
    // Neighbouring columns of one type, converted in one call.
    struct ColumnRun
    {
        PutReals put;
        std::size_t size;
        std::size_t count;
    };

    static BinaryFormat binaryFormat(int code);
    static PutReals realConversion(const BinaryFormat& format);

    unsigned nextColumn() const
    {
        if (!_buffer || _formats.empty())
            refuseWrite();
        return _column;
    }
    [[noreturn]] void refuseWrite() const;
    // Out of line: the text form is the slow one and would keep write() from
    // being inlined.
    template <typename T> void writeTextValue(unsigned column, T value);
    void writeText(unsigned column, const Poco::Dynamic::Var& value);
    template <typename T> void writeBinary(const BinaryFormat& format, T value);
    // The row is complete: on to the next, and binary rows go to the stream.
    void endRow();
    void checkStream() const;
    // The low size bytes of bits, most significant first, into the row.
    void putBits(std::uint64_t bits, unsigned size);
    // The same at out, for a size known when compiled.
    template <unsigned Size> static void storeBits(char* out, std::uint64_t bits);
    template <unsigned Size> static void putInteger(char* out, double value);
    static void putSingle(char* out, double value);
    static void putDouble(char* out, double value);
    static void putBoolean(char* out, double value);
    template <void (*Put)(char*, double), unsigned Size>
    static void putEach(char* out, const double* values, std::size_t count);
    // Hands the row's bytes so far to the stream; false when it refuses them.
    bool handOverRow();
    [[noreturn]] void writeFailed();

    template <typename T> static std::uint64_t integerBits(T value);
    template <typename T> static std::uint64_t doubleBits(T value);
    template <typename T> static std::uint64_t singleBits(T value);
    template <typename T> static std::uint64_t booleanBits(T value);

    std::unique_ptr<Poco::FileOutputStream> _stream;
    // The stream's buffer, which binary values go to directly.
    std::streambuf* _buffer = nullptr;
    // The binary form of the configuration's columns, decided as it is taken.
    std::vector<BinaryFormat> _formats;
    // The same for whole rows, kept apart so that single values find their
    // formats packed.
    std::vector<ColumnRun> _rowRuns;
    // The value counter modulo the column count, kept along with the counter.
    unsigned _column = 0;
    // The binary bytes of the row being written, sized for a whole row of
    // the configuration's columns, and how many of them are filled.
    std::vector<char> _row;
    std::size_t _rowFill = 0;
};

template <typename T> void SensorFileWriter::write(T value)
{
    static_assert(std::is_arithmetic_v<T>, "sensor file values are numbers");
    const unsigned column = nextColumn();
    if (!_binary)
        writeTextValue(column, value);
    else
        writeBinary(_formats[column], value);
    ++_valueCounter;
    if (++_column == _formats.size())
        endRow();
}

template <typename T>
__attribute__((noinline)) void SensorFileWriter::writeTextValue(unsigned column, T value)
{
    writeText(column, Poco::Dynamic::Var(value));
}

// Inlined into write(): a call per value costs as much as the value's bytes.
template <typename T>
inline __attribute__((always_inline)) void SensorFileWriter::writeBinary(const BinaryFormat& format,
                                                                         T value)
{
    switch (format.kind)
    {
    case BinaryFormat::Double:
        putBits(doubleBits(value), 8);
        break;
    case BinaryFormat::Single:
        putBits(singleBits(value), 4);
        break;
    case BinaryFormat::Boolean:
        putBits(booleanBits(value), 1);
        break;
    case BinaryFormat::Integer:
        putBits(integerBits(value), format.size);
        break;
    }
}

inline void SensorFileWriter::putBits(std::uint64_t bits, unsigned size)
{
    char* out = _row.data() + _rowFill;
    switch (size)
    {
    case 1:
        storeBits<1>(out, bits);
        break;
    case 2:
        storeBits<2>(out, bits);
        break;
    case 4:
        storeBits<4>(out, bits);
        break;
    case 8:
        storeBits<8>(out, bits);
        break;
    default:
        break;
    }
    _rowFill += size;
}

// Plain big-endian stores into the row: the stream's own checks, byte by
// byte, cost more than the value.
template <unsigned Size> inline void SensorFileWriter::storeBits(char* out, std::uint64_t bits)
{
    if constexpr (Size == 1)
        *out = static_cast<char>(bits);
    else if constexpr (Size == 2)
    {
        const std::uint16_t value = __builtin_bswap16(static_cast<std::uint16_t>(bits));
        std::memcpy(out, &value, sizeof(value));
    }
    else if constexpr (Size == 4)
    {
        const std::uint32_t value = __builtin_bswap32(static_cast<std::uint32_t>(bits));
        std::memcpy(out, &value, sizeof(value));
    }
    else
    {
        static_assert(Size == 8, "values are 1, 2, 4 or 8 bytes");
        const std::uint64_t value = __builtin_bswap64(bits);
        std::memcpy(out, &value, sizeof(value));
    }
}

// The bits of the value as a double, as a float and as a boolean. The value
// is converted from its own type, as a float of a 64-bit integer can round
// otherwise than one of the double that integer makes.
template <typename T> std::uint64_t SensorFileWriter::doubleBits(T value)
{
    const double real = static_cast<double>(value);
    std::uint64_t bits;
    std::memcpy(&bits, &real, sizeof(bits));
    return bits;
}

template <typename T> std::uint64_t SensorFileWriter::singleBits(T value)
{
    const float single = static_cast<float>(value);
    std::uint32_t bits;
    std::memcpy(&bits, &single, sizeof(bits));
    return bits;
}

template <typename T> std::uint64_t SensorFileWriter::booleanBits(T value)
{
    // NaN is not zero.
    return static_cast<double>(value) != 0.0 ? 1 : 0;
}

// Two's complement bits of the value truncated toward zero; a number beyond
// 64 bits is held at the nearest end, NaN is 0.
template <typename T> std::uint64_t SensorFileWriter::integerBits(T value)
{
    if constexpr (std::is_integral_v<T>)
    {
        if constexpr (std::is_signed_v<T>)
            return static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
        else
            return static_cast<std::uint64_t>(value);
    }
    else
    {
        const double real = static_cast<double>(value);
        // One test for the common case; NaN fails it too.
        if (real >= -9223372036854775808.0 && real < 9223372036854775808.0)
            return static_cast<std::uint64_t>(static_cast<std::int64_t>(real));
        if (std::isnan(real))
            return 0;
        if (real < 0.0)
            return static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::min());
        if (real >= 18446744073709551616.0)
            return std::numeric_limits<std::uint64_t>::max();
        return static_cast<std::uint64_t>(real);
    }
}

} // namespace SensorFile
