#include "Hub/SensorFile/SensorFileWriter.h"

#include <Poco/DateTimeFormatter.h>
#include <Poco/Exception.h>

#include <charconv>
#include <vector>

namespace Hub
{
namespace SensorFile
{

namespace
{

// The shortest text that reads back as the same value: a float as the same
// float, a double as the same double.
template <class Real> std::string exactText(Real value)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string valueText(const Util::DataFormat::Item& item, const DataValue& value)
{
    switch (value.kind)
    {
    case Util::DataFormat::Unsigned:
        return std::to_string(value.value.u);
    case Util::DataFormat::Signed:
        return std::to_string(value.value.s);
    case Util::DataFormat::Float:
        break;
    }
    if (item.kind == Util::DataFormat::Float && item.size == 4)
        return exactText(static_cast<float>(value.value.d));
    return exactText(value.value.d);
}

} // namespace

std::string fieldText(std::string name)
{
    for (char& c : name)
        if (c == ';' || c == '\r' || c == '\n')
            c = '_';
    return name;
}

void SensorFileWriter::setConfig(const RecordFileConfig& config)
{
    if (_open)
        throw Poco::RuntimeException("Cannot change the configuration while the file is open.");
    _config = config;
}

void SensorFileWriter::close()
{
    _open = false;
    closeFile();
}

SensorFileWriterCSV::~SensorFileWriterCSV()
{
    try
    {
        close();
    }
    catch (...)
    {
        // A destructor reports nothing; the data lines were written already.
    }
}

void SensorFileWriterCSV::open(const std::string& path)
{
    close();
    _out = std::make_unique<Poco::FileOutputStream>(path, std::ios::out | std::ios::trunc);
    _open = true;
    writeHeader();
}

void SensorFileWriterCSV::writeHeader()
{
    if (!_open || !_out)
        return;
    std::ostream& out = *_out;
    const RecordFileVersion& version = _config.getVersion();
    out << "version;" << version.major << "." << version.minor << "." << version.patch << std::endl;
    out << "date/time;"
        << Poco::DateTimeFormatter::format(_config.getDateTime(), RecordFileConfig::sDateTimeFormat)
        << std::endl;
    out << std::endl;
    out << "section;sensor data format" << std::endl;
    out << "Sensor id;Sensor name;Data format" << std::endl;
    for (const auto& [id, descriptor] : _config.getDescriptors())
        out << id << ";" << fieldText(descriptor.getName()) << ";" << descriptor.getFormatText()
            << std::endl;
    out << std::endl;
    out << "section;data" << std::endl;
    out << RecordFileConfig::sDataColumns << std::endl;
}

void SensorFileWriterCSV::writeEntry(std::uint64_t worldTime, std::uint64_t entryTime,
                                     std::uint32_t id, const std::uint8_t* bytes, std::size_t size)
{
    const SensorDescriptor& descriptor = _config.getDescriptor(id);
    std::vector<DataValue> values;
    if (!descriptor.decode(bytes, size, values))
        throw Poco::DataFormatException("Cannot decode data with the registered pattern " +
                                        descriptor.getFormatText());
    if (!_open || !_out)
        return;
    std::string line = std::to_string(worldTime) + ";" + std::to_string(entryTime) +
                       ";SENSOR_DATA;" + fieldText(descriptor.getName());
    std::size_t next = 0;
    for (const Util::DataFormat::Item& item : descriptor.getFormat().items)
        if (!item.prefixed)
            line += ";" + valueText(item, values[next++]);
    line += "\n";
    *_out << line;
}

void SensorFileWriterCSV::writeRaw()
{
    throw Poco::NotImplementedException("Not yet implemented");
}

void SensorFileWriterCSV::closeFile()
{
    if (_out)
        _out->close();
    _out.reset();
}

} // namespace SensorFile
} // namespace Hub
