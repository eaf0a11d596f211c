// The legacy calibration layout: the doubles of up to three gain (3 x 3) and
// offset (1 x 3) pairs, without names, types or sizes.
#pragma once

#include "SensorFile/SensorFileConfig.h"

#include <vector>

namespace SensorFile
{

class FieldReader;

class LegacyCalibrationFormat
{
public:
    // Elements of an entry of either element type.
    static std::uint64_t elementCount(const CalibDataBase& entry);
    // Integer entries are left out of the values.
    static void writeBinary(const SensorFileConfig& config, std::ostream& stream);
    static void writeText(const SensorFileConfig& config, std::ostream& stream);
    // One line per row, each value followed by a TAB.
    static void writeRows(const CvxMatrixXd& matrix, std::ostream& stream);
    // After the calibration version.
    static bool readBinary(SensorFileConfig& config, std::istream& stream, FieldReader& in);
    static bool readText(SensorFileConfig& config, std::istream& stream);

private:
    static std::uint64_t valueCount(const SensorFileConfig& config);
    // Appends Gain1, Offset1, ... Gain3, Offset3 as far as the values go.
    static void addBlocks(SensorFileConfig& config, const std::vector<double>& values);
};

} // namespace SensorFile
