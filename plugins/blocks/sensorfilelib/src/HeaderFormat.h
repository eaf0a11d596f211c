// The header section body: date, sample frequency and the column table.
#pragma once

#include "SensorFile/SensorFileConfig.h"

namespace SensorFile
{

class HeaderFormat
{
public:
    // The marker included.
    static void write(const SensorFileConfig& config, std::ostream& stream, bool binary);
    // After the marker. False when the binary columns end with the stream;
    // Poco::DataFormatException "column '<name>' has no type" for a column
    // whose legacy size no integer has or whose type field is empty;
    // FieldLimitException "line <n>: ..." for a text header with more columns
    // than the binary form holds, a column field longer than 4 KiB or a sample
    // frequency longer than 64 characters.
    static bool read(SensorFileConfig& config, std::istream& stream, bool binary);

private:
    static bool readBinary(SensorFileConfig& config, std::istream& stream);
    static bool readText(SensorFileConfig& config, std::istream& stream);
    static bool hasShortFrequency(const SensorFileConfig& config);
};

} // namespace SensorFile
