#include "HeaderFormat.h"

#include "SensorFile/BinaryFields.h"
#include "SensorFile/TextFields.h"

#include <Poco/Exception.h>

#include <algorithm>
#include <limits>

namespace SensorFile
{
namespace
{

// Legacy codes 0 and 1 (unsigned, signed) take their type from the size byte;
// 0 when the size has no type.
int legacyTypeCode(int code, int size)
{
    const bool isSigned = code == 1;
    switch (size)
    {
    case 1:
        return isSigned ? 12 : 11;
    case 2:
        return isSigned ? 14 : 13;
    case 4:
        return isSigned ? 7 : 6;
    case 8:
        return isSigned ? 16 : 15;
    default:
        return 0;
    }
}

// The frequency as format 0x0100 stores it: rounded, held within two bytes.
std::uint16_t shortFrequencyOf(double frequency)
{
    if (!(frequency >= 0.0))
        return 0;
    return frequency + 0.5 >= 65535.0 ? 65535 : static_cast<std::uint16_t>(frequency + 0.5);
}

// The binary header's two-byte count.
constexpr std::uint64_t kMaxColumns = 65535;

// As getline to the next tab, but a field longer than the limit is refused.
void readField(std::istream& stream, std::string& field, const char* what)
{
    field.clear();
    for (;;)
    {
        const int c = stream.get();
        if (c == std::char_traits<char>::eof())
        {
            // Like getline: only a field with nothing in it fails the stream.
            if (!field.empty())
                stream.clear(std::ios::eofbit);
            return;
        }
        if (c == '\t')
            return;
        if (field.size() == kMaxFieldLength)
            refuseAtLine(stream, std::string("a column ") + what + " longer than " +
                                     std::to_string(kMaxFieldLength) + " bytes");
        field.push_back(static_cast<char>(c));
    }
}

// A legacy size that no integer has, or an empty type field.
[[noreturn]] void refuseUntyped(const std::string& name)
{
    throw Poco::DataFormatException("column '" + name + "' has no type");
}

} // namespace

// Format 0x0100 stores the frequency rounded, in two bytes.
bool HeaderFormat::hasShortFrequency(const SensorFileConfig& config)
{
    return config.getSectionVersion(SensorFileConfig::HeaderSection) == 0x0100;
}

void HeaderFormat::write(const SensorFileConfig& config, std::ostream& stream, bool binary)
{
    config.writeSectionMarker(stream, binary, SensorFileConfig::HeaderSection);
    const std::uint16_t shortFrequency = shortFrequencyOf(config.getSampleFrequency());
    if (binary)
    {
        FieldWriter out(stream);
        out.u64(config.getHeaderSize());
        out.date(config.getDateTime());
        if (hasShortFrequency(config))
            out.u16(shortFrequency);
        else
            out.f64(config.getSampleFrequency());
        out.u16(static_cast<std::uint16_t>(config.getColumnCount()));
        for (const SensorFileConfig::Column& column : config._columns)
        {
            out.u8(static_cast<std::uint8_t>(column.getSize()));
            out.u8(static_cast<std::uint8_t>(column.getTypeCode()));
            out.name(column.getName());
        }
        return;
    }
    stream << formatTextDate(config.getDateTime()) << '\n';
    stream << "Sample frequency:\t"
           << (hasShortFrequency(config) ? std::to_string(shortFrequency)
                                         : formatGeneral(config.getSampleFrequency()))
           << " (Hz)\n";
    stream << config.getColumnCount() << " column(s):\t";
    for (const SensorFileConfig::Column& column : config._columns)
        stream << column.getName() << '\t' << column.getTypeName() << "\t(" << column.getSize()
               << ") \t";
    stream << '\n';
}

bool HeaderFormat::read(SensorFileConfig& config, std::istream& stream, bool binary)
{
    config._columns.clear();
    return binary ? readBinary(config, stream) : readText(config, stream);
}

bool HeaderFormat::readBinary(SensorFileConfig& config, std::istream& stream)
{
    FieldReader in(stream, config._bigEndian);
    in.u64(); // the header size follows from the columns
    config._dateTime = in.date();
    config._sampleFrequency = hasShortFrequency(config) ? in.u16() : in.f64();
    const unsigned count = in.u16();
    for (unsigned i = 0; i < count; ++i)
    {
        const int size = in.u8();
        int code = in.u8();
        const std::string name = in.name();
        if (!stream)
            return false;
        if (code == 0 || code == 1)
            code = legacyTypeCode(code, size);
        if (code == 0)
            refuseUntyped(name);
        config.addColumn(name, code);
    }
    return true;
}

bool HeaderFormat::readText(SensorFileConfig& config, std::istream& stream)
{
    readTextDate(stream, config._dateTime);
    skipWords(stream, 2);
    double frequency = 0.0;
    if (readLimitedNumber(stream, frequency, kMaxFrequencyLength, "a sample frequency"))
        config._sampleFrequency = frequency;
    skipWords(stream, 1);
    std::uint64_t count = 0;
    stream >> count;
    // More columns than the binary form can hold: refused before any is read.
    if (count > kMaxColumns)
        refuseAtLine(stream,
                     std::to_string(count) + " columns, at most " + std::to_string(kMaxColumns));
    stream.ignore(std::numeric_limits<std::streamsize>::max(), '\t');
    // The count is not trusted: the columns end with the stream.
    for (std::uint64_t i = 0; i < count && stream; ++i)
    {
        std::string name, typeName, size;
        readField(stream, name, "name");
        readField(stream, typeName, "type");
        readField(stream, size, "size");
        if (!stream)
            break;
        if (typeName.empty())
            refuseUntyped(name);
        config.addColumn(name, typeName);
    }
    return true;
}

} // namespace SensorFile
