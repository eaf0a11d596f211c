/*
 * Writes and recognises the marker that opens a section, as 16 binary bytes or as one line of
 * hexadecimal text. read() collects the magic words, id and version, and sectionOf() looks them up
 * in the configuration's section table and stores the version there. The body readers choose their
 * layout by that version, so a marker has to be read before its body.
 */
#include "MarkerFormat.h"

#include "SensorFile/BinaryFields.h"
#include "SensorFile/TextFields.h"

#include <Poco/ByteOrder.h>
#include <Poco/Exception.h>
#include <Poco/NumberParser.h>

#include <cstdio>

namespace SensorFile
{
namespace
{

const char* const labels[3] = {"Header id: ", "Calib id: ", "Data id: "};

} // namespace

void MarkerFormat::write(const SensorFileConfig& config, std::ostream& stream, bool binary,
                         SensorFileConfig::Section section)
{
    const SensorFileConfig::SectionMarker& marker = config._sections[section];
    if (binary)
    {
        FieldWriter out(stream);
        for (std::uint32_t word : marker.magic)
            out.u32(word);
        out.u16(marker.id);
        out.u16(marker.version);
        return;
    }
    char line[96];
    // Id and version are joined into one word, such as 80340101 for id 0x8034 and version 0x0101.
    // The padding of the version keeps its leading zero, because read() cuts the word after four
    // digits.
    std::snprintf(line, sizeof(line), "%s\t%x\t%x\t%x\t%x%04x\t\n", labels[section],
                  marker.magic[0], marker.magic[1], marker.magic[2], marker.id, marker.version);
    stream << line;
}

int MarkerFormat::read(SensorFileConfig& config, std::istream& stream, bool binary)
{
    std::uint32_t magic[3] = {};
    std::uint16_t id = 0;
    std::uint16_t version = 0;
    if (binary)
    {
        magic[0] = FieldReader(stream, config._bigEndian).u32();
        // A first word of 0x463224AF is 0xAF243246 with its bytes reversed. The switched order
        // stays in the configuration, so the rest of this marker and later sections are read with
        // it too.
        if (stream && magic[0] == Poco::ByteOrder::flipBytes(config._sections[0].magic[0]))
        {
            config._bigEndian = !config._bigEndian;
            magic[0] = config._sections[0].magic[0];
        }
        FieldReader in(stream, config._bigEndian);
        magic[1] = in.u32();
        magic[2] = in.u32();
        id = in.u16();
        version = in.u16();
        if (!stream)
            return SensorFileConfig::NoSection;
        return sectionOf(config, magic, id, version);
    }

    // The label's two words, the magic words, then the id and version word,
    // of which the first eight digits count.
    std::string word;
    skipWords(stream, 2);
    stream >> std::hex >> magic[0] >> magic[1] >> magic[2] >> std::dec;
    readWord(stream, word, 16);
    if (!stream || magic[0] != config._sections[0].magic[0] ||
        magic[1] != config._sections[0].magic[1] || magic[2] != config._sections[0].magic[2])
        return SensorFileConfig::NoSection;
    if (word.size() < 8)
        throw Poco::SyntaxException("Not a valid hexadecimal integer", word);
    id = static_cast<std::uint16_t>(Poco::NumberParser::parseHex(word.substr(0, 4)));
    version = static_cast<std::uint16_t>(Poco::NumberParser::parseHex(word.substr(4, 4)));
    return sectionOf(config, magic, id, version);
}

int MarkerFormat::sectionOf(SensorFileConfig& config, const std::uint32_t magic[3],
                            std::uint16_t id, std::uint16_t version)
{
    for (int section = 0; section < 3; ++section)
    {
        SensorFileConfig::SectionMarker& marker = config._sections[section];
        if (marker.id != id)
            continue;
        // The id alone selects the table entry; if its magic words differ, the search ends without
        // trying the others.
        if (magic[0] != marker.magic[0] || magic[1] != marker.magic[1] ||
            magic[2] != marker.magic[2])
            return SensorFileConfig::NoSection;
        // Stored whatever its value; the version is not checked against known formats here.
        marker.version = version;
        return section;
    }
    return SensorFileConfig::NoSection;
}

} // namespace SensorFile
