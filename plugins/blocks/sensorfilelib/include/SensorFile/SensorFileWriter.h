// Creates a sensor file and appends values to it one at a time, row after row.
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
    // Poco::WriteFileException, after closing, when the last values could not
    // be written.
    void close();

private:
    void takeConfig(const SensorFileConfig& config);
    unsigned nextColumn() const
    {
        if (!_buffer || _typeCodes.empty())
            refuseWrite();
        return _column;
    }
    [[noreturn]] void refuseWrite() const;
    void writeText(unsigned column, const Poco::Dynamic::Var& value);
    void checkStream() const;
    // The low size bytes of bits, most significant first.
    void putBits(std::uint64_t bits, unsigned size);
    [[noreturn]] void writeFailed();

    template <typename T> static std::uint64_t integerBits(T value);

    std::unique_ptr<Poco::FileOutputStream> _stream;
    // The stream's buffer, which binary values go to directly.
    std::streambuf* _buffer = nullptr;
    // The type codes of the configuration's columns, looked up for every value.
    std::vector<int> _typeCodes;
    // The value counter modulo the column count, kept along with the counter.
    unsigned _column = 0;
};

template <typename T> void SensorFileWriter::write(T value)
{
    static_assert(std::is_arithmetic_v<T>, "sensor file values are numbers");
    const unsigned column = nextColumn();
    if (!_binary)
        writeText(column, Poco::Dynamic::Var(value));
    else
    {
        // Codes 2 to 18 by their byte count.
        static const unsigned char sizes[] = {0, 0, 1, 1, 2, 2, 4, 4, 4, 8,
                                              1, 1, 1, 2, 2, 8, 8, 4, 4};
        const int code = _typeCodes[column];
        if (code == 9)
        {
            const double real = static_cast<double>(value);
            std::uint64_t bits;
            std::memcpy(&bits, &real, sizeof(bits));
            putBits(bits, 8);
        }
        else if (code == 8)
        {
            const float single = static_cast<float>(value);
            std::uint32_t bits;
            std::memcpy(&bits, &single, sizeof(bits));
            putBits(bits, 4);
        }
        else if (code == 10)
            // NaN is not zero.
            putBits(static_cast<double>(value) != 0.0 ? 1 : 0, 1);
        else
            putBits(integerBits(value), sizes[code]);
    }
    ++_valueCounter;
    if (++_column == _typeCodes.size())
        _column = 0;
}

inline void SensorFileWriter::putBits(std::uint64_t bits, unsigned size)
{
    // Straight into the stream's buffer: the stream's own checks cost more
    // than the value. A buffer that cannot be emptied refuses the byte.
    // The file buffer throws where it cannot write.
    std::streambuf& buffer = *_buffer;
    bool written = true;
    try
    {
        for (unsigned shift = 8 * size; written && shift != 0;)
        {
            shift -= 8;
            written = buffer.sputc(static_cast<char>(bits >> shift)) !=
                      std::streambuf::traits_type::eof();
        }
    }
    catch (const Poco::Exception&)
    {
        written = false;
    }
    if (!written)
        writeFailed();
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
