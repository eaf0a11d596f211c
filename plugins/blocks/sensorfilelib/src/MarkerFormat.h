// Section markers: three magic words, the section id and its format version.
#pragma once

#include "SensorFile/SensorFileConfig.h"

namespace SensorFile
{

class MarkerFormat
{
public:
    static void write(const SensorFileConfig& config, std::ostream& stream, bool binary,
                      SensorFileConfig::Section section);
    // Stores the version read for the section found; a first magic word with
    // its bytes reversed switches the reading byte order.
    static int read(SensorFileConfig& config, std::istream& stream, bool binary);

private:
    static int sectionOf(SensorFileConfig& config, const std::uint32_t magic[3], std::uint16_t id,
                         std::uint16_t version);
};

} // namespace SensorFile
