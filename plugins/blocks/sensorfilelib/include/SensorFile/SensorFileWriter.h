// Creates a sensor file and appends values to it one at a time, row after row.
#pragma once

#include "SensorFile/SensorFileIo.h"

#include <Poco/Dynamic/Var.h>
#include <Poco/FileStream.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <type_traits>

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
    unsigned nextColumn() const;
    void writeBinary(int typeCode, std::uint64_t integer, double real);
    void writeText(unsigned column, const Poco::Dynamic::Var& value);
    void checkStream() const;

    template <typename T> static std::uint64_t integerBits(T value);

    std::unique_ptr<Poco::FileOutputStream> _stream;
};

template <typename T> void SensorFileWriter::write(T value)
{
    static_assert(std::is_arithmetic_v<T>, "sensor file values are numbers");
    const unsigned column = nextColumn();
    if (_binary)
        writeBinary(_config.getColumn(column).getTypeCode(), integerBits(value),
                    static_cast<double>(value));
    else
        writeText(column, Poco::Dynamic::Var(value));
    ++_valueCounter;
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
        if (std::isnan(real))
            return 0;
        if (real >= 18446744073709551616.0)
            return std::numeric_limits<std::uint64_t>::max();
        if (real >= 9223372036854775808.0)
            return static_cast<std::uint64_t>(real);
        if (real < -9223372036854775808.0)
            return static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::min());
        return static_cast<std::uint64_t>(static_cast<std::int64_t>(real));
    }
}

} // namespace SensorFile
