#include "Hub/SensorFile/SensorFileReader.h"

#include <Poco/DateTimeParser.h>
#include <Poco/Exception.h>
#include <Poco/NumberParser.h>

namespace Hub
{
namespace SensorFile
{

namespace
{

// Longer lines are no line of a record file; reading stops there.
const std::size_t sMaxLineLength = 1 << 16;

// Pieces between ";", empty ones kept.
std::vector<std::string> split(const std::string& line)
{
    std::vector<std::string> pieces(1);
    for (char c : line)
    {
        if (c == ';')
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    return pieces;
}

bool startsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

unsigned leadingNumber(const std::string& text, std::string::size_type& at)
{
    unsigned value = 0;
    bool any = false;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9')
    {
        value = value * 10 + static_cast<unsigned>(text[at++] - '0');
        any = true;
        if (value > 1000000)
            break;
    }
    return any ? value : 0;
}

} // namespace

void SensorFileReader::close()
{
    _open = false;
    closeFile();
}

SensorFileReaderCSV::SensorFileReaderCSV(const std::string& path)
{
    open(path);
}

SensorFileReaderCSV::~SensorFileReaderCSV()
{
    try
    {
        close();
    }
    catch (...)
    {
        // Nothing to report from a destructor: nothing was written.
    }
}

void SensorFileReaderCSV::open(const std::string& path)
{
    close();
    _in = std::make_unique<Poco::FileInputStream>(path);
    _open = true;
    _lineNumber = 0;
    _byName.clear();
    _config = RecordFileConfig();
    try
    {
        readHeader();
    }
    catch (...)
    {
        close();
        throw;
    }
}

void SensorFileReaderCSV::closeFile()
{
    if (_in)
        _in->close();
    _in.reset();
}

void SensorFileReaderCSV::fail(const std::string& text) const
{
    throw Poco::DataException("Error line " + std::to_string(_lineNumber) + ": " + text);
}

bool SensorFileReaderCSV::readLine(std::string& line)
{
    line.clear();
    if (!_in || !*_in)
        return false;
    int c = _in->get();
    if (c == std::char_traits<char>::eof())
        return false;
    ++_lineNumber;
    while (c != std::char_traits<char>::eof() && c != '\n')
    {
        if (line.size() >= sMaxLineLength)
            fail("Line too long");
        line += static_cast<char>(c);
        c = _in->get();
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

void SensorFileReaderCSV::readHeader()
{
    std::string line;
    readLine(line);
    if (!startsWith(line, "version"))
        fail("Invalid version header");
    RecordFileVersion version{0, 0, 0};
    std::string::size_type at = line.find(';');
    if (at != std::string::npos)
    {
        ++at;
        version.major = leadingNumber(line, at);
        if ((at = line.find('.', at)) != std::string::npos)
        {
            version.minor = leadingNumber(line, ++at);
            if ((at = line.find('.', at)) != std::string::npos)
                version.patch = leadingNumber(line, ++at);
        }
    }
    if (version.major != 3 || version.minor != 0)
        fail("Version " + std::to_string(version.major) + "." + std::to_string(version.minor) +
             "." + std::to_string(version.patch) + " not supported. Only supports version 3.0.2");
    _config.setVersion(RecordFileVersion());

    readLine(line);
    if (!startsWith(line, "date/time"))
        fail("Invalid date/time header");
    int zone = 0;
    _config.setDateTime(Poco::DateTimeParser::parse(RecordFileConfig::sDateTimeFormat,
                                                    line.size() > 10 ? line.substr(10) : "", zone));
    if (readLine(line), !line.empty())
        fail("Invalid header");
    if (readLine(line), line != "section;sensor data format")
        fail("Could not find Sensor Data format section");
    if (readLine(line), line != "Sensor id;Sensor name;Data format")
        fail("Could not find Sensor Data format header");
    while (readLine(line) && !line.empty())
    {
        const std::vector<std::string> pieces = split(line);
        if (pieces.size() != 3)
            fail("Invalid Sensor Data format");
        unsigned id = 0;
        if (!Poco::NumberParser::tryParseUnsigned(pieces[0], id, ','))
            fail("Could not read sensor id, got '" + pieces[0] + "'");
        _config.addDescriptor(SensorDescriptor(id, pieces[1], pieces[2]));
        _byName.emplace(pieces[1], id);
    }
    if (readLine(line), line != "section;data")
        fail("Could not find Data header");
    if (readLine(line), line != RecordFileConfig::sDataColumns)
        fail("Invalid data header");
    _dataStart = _in->tellg();
    _dataStartLine = _lineNumber;
}

void SensorFileReaderCSV::rewind()
{
    if (!_in)
        return;
    _in->clear();
    _in->seekg(_dataStart);
    _lineNumber = _dataStartLine;
}

bool SensorFileReaderCSV::parseDataLine(DataLine& data)
{
    std::string line;
    if (!readLine(line) || line.empty())
        return false;
    std::vector<std::string> pieces = split(line);
    if (pieces.size() < 5)
        fail("Error reading file line, expected at least 4 tokens, got only " +
             std::to_string(pieces.size()));
    Poco::UInt64 number = 0;
    if (!Poco::NumberParser::tryParseUnsigned64(pieces[0], number))
        fail("Could not read world timestamp from '" + pieces[0] + "'");
    data.worldTime = number;
    if (!Poco::NumberParser::tryParseUnsigned64(pieces[1], number))
        fail("Could not read entry timestamp from '" + pieces[1] + "'");
    data.entryTime = number;
    if (pieces[2] != "SENSOR_DATA")
        fail("Entry type '" + pieces[2] + "' is invalid");
    const auto named = _byName.find(pieces[3]);
    if (named == _byName.end())
        fail("Sensor name " + pieces[3] + " is not registered");
    data.descriptor = &_config.getDescriptor(named->second);
    data.values.assign(pieces.begin() + 4, pieces.end());
    return true;
}

template <class Values>
bool SensorFileReaderCSV::readAs(std::uint64_t& worldTime, std::uint64_t& entryTime, int& entryType,
                                 std::uint32_t& id, Values& values, Convert<Values> convert)
{
    DataLine line;
    if (!parseDataLine(line))
        return false;
    Values converted;
    if (!(line.descriptor->*convert)(line.values, converted))
        fail("Could not decode data");
    worldTime = line.worldTime;
    entryTime = line.entryTime;
    entryType = 0;
    id = line.descriptor->getId();
    values.swap(converted);
    return true;
}

bool SensorFileReaderCSV::readEntry(std::uint64_t& worldTime, std::uint64_t& entryTime,
                                    int& entryType, std::uint32_t& id,
                                    std::vector<std::uint8_t>& bytes)
{
    return readAs(worldTime, entryTime, entryType, id, bytes, &SensorDescriptor::encode);
}

bool SensorFileReaderCSV::readEntry(std::uint64_t& worldTime, std::uint64_t& entryTime,
                                    int& entryType, std::uint32_t& id,
                                    std::vector<DataValue>& values)
{
    return readAs(worldTime, entryTime, entryType, id, values, &SensorDescriptor::parseValues);
}

} // namespace SensorFile
} // namespace Hub
