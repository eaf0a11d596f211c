// The calibration section body: date, version and the named matrices of the
// current layout. Legacy layouts are LegacyCalibrationFormat's.
#pragma once

#include "SensorFile/SensorFileConfig.h"

namespace SensorFile
{

class FieldReader;

class CalibrationFormat
{
public:
    // The marker included.
    static void write(SensorFileConfig& config, std::ostream& stream, bool binary);
    // After the marker. False when a count cannot be right for the bytes left;
    // FieldLimitException "line <n>: ..." for a text entry name, type or value
    // longer than 4 KiB.
    static bool read(SensorFileConfig& config, std::istream& stream, bool binary);

private:
    static void writeEntriesBinary(const SensorFileConfig& config, std::ostream& stream);
    static void writeEntriesText(const SensorFileConfig& config, std::ostream& stream);
    static bool readEntriesBinary(SensorFileConfig& config, std::istream& stream, FieldReader& in);
    static bool readEntriesText(SensorFileConfig& config, std::istream& stream);
};

} // namespace SensorFile
