// The calibration values of a pod's EEPROM areas: 8 bytes each, in EEPROM
// order, an IEEE 754 double in little-endian byte order (the order in which
// the pods' calibration was written so far).
#pragma once

#include <cstdint>
#include <vector>

namespace Tidelink
{

// Raise Poco::InvalidArgumentException for a size that is not a multiple of 8.
std::vector<double> decodeCalibration(const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> encodeCalibration(const std::vector<double>& values);

} // namespace Tidelink
