#include "Tidelink/CalibrationValues.h"

#include <Poco/Exception.h>

#include <cstring>

namespace Tidelink
{
namespace
{

constexpr std::size_t kValueBytes = 8;

// Where the byte at a position of a value's 8 bytes sits in the IEEE 754
// bit pattern. The only place that knows the byte order.
int bitShiftOfByte(std::size_t position)
{
    return static_cast<int>(8 * position);
}

} // namespace

std::vector<double> decodeCalibration(const std::vector<std::uint8_t>& bytes)
{
    if (bytes.size() % kValueBytes != 0)
        throw Poco::InvalidArgumentException("calibration bytes are not a multiple of 8");
    std::vector<double> values;
    for (std::size_t at = 0; at < bytes.size(); at += kValueBytes)
    {
        std::uint64_t bits = 0;
        for (std::size_t position = 0; position < kValueBytes; ++position)
            bits |= static_cast<std::uint64_t>(bytes[at + position]) << bitShiftOfByte(position);
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        values.push_back(value);
    }
    return values;
}

std::vector<std::uint8_t> encodeCalibration(const std::vector<double>& values)
{
    std::vector<std::uint8_t> bytes;
    for (double value : values)
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        for (std::size_t position = 0; position < kValueBytes; ++position)
            bytes.push_back(static_cast<std::uint8_t>(bits >> bitShiftOfByte(position)));
    }
    return bytes;
}

} // namespace Tidelink
