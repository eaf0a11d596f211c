#include "SensorFile/SensorFileWriter.h"

#include "SensorFile/BinaryFields.h"
#include "SensorFile/TypeCodes.h"

#include <Poco/Exception.h>

#include <cstring>
#include <locale>

namespace SensorFile
{

SensorFileWriter::SensorFileWriter() : SensorFileIo(WriteMode) {}

SensorFileWriter::~SensorFileWriter() = default;

void SensorFileWriter::open(const std::string& path, const SensorFileConfig& config, bool binary,
                            bool writeHeaderNow)
{
    if (_open)
        return;
    _config = config;
    _binary = binary;
    _path = path;
    try
    {
        _stream.reset(new Poco::FileOutputStream(path, std::ios::out | std::ios::trunc));
    }
    catch (...)
    {
        close();
        throw;
    }
    _stream->imbue(std::locale::classic());
    _open = true;
    if (writeHeaderNow)
        writeHeader(config);
}

void SensorFileWriter::writeHeader(const SensorFileConfig& config)
{
    _config = config;
    if (!_open)
        return;
    if (SensorFileConfig::isUnset(_config.getCalibDateTime()))
        _config.setCalibDateTime(Poco::DateTime());
    if (!_config.isCalibrationOnly())
    {
        if (SensorFileConfig::isUnset(_config.getDateTime()))
            _config.setDateTime(Poco::DateTime());
        _config.writeHeaderSection(*_stream, _binary);
    }
    _config.writeCalibrationSection(*_stream, _binary);
    _config.writeDataMarker(*_stream, _binary);
    checkStream();
}

void SensorFileWriter::close()
{
    bool lost = false;
    if (_open)
    {
        // A failure that write already reported is not reported again.
        const bool reported = _stream->fail();
        _stream->flush();
        _stream->close();
        lost = !reported && _stream->fail();
        _config.clear();
        _valueCounter = 0;
        _open = false;
    }
    _stream.reset();
    if (lost)
        throw Poco::WriteFileException(_path);
}

unsigned SensorFileWriter::nextColumn() const
{
    if (!_stream)
        throw Poco::IllegalStateException("No sensor file is open for writing");
    if (_config.getColumnCount() == 0)
        throw Poco::IllegalStateException("The sensor file has no column to write to", _path);
    return _valueCounter % _config.getColumnCount();
}

void SensorFileWriter::writeBinary(int typeCode, std::uint64_t integer, double real)
{
    unsigned char bytes[8];
    unsigned size = 0;
    auto bigEndian = [&](unsigned width)
    {
        size = width;
        for (unsigned i = 0; i < width; ++i)
            bytes[i] = static_cast<unsigned char>(integer >> (8 * (width - 1 - i)));
    };
    switch (typeCode)
    {
    case 8:
    {
        const float single = static_cast<float>(real);
        std::uint32_t bits;
        std::memcpy(&bits, &single, sizeof(bits));
        integer = bits;
        bigEndian(4);
        break;
    }
    case 9:
        std::memcpy(&integer, &real, sizeof(integer));
        bigEndian(8);
        break;
    case 10:
        // NaN is not zero.
        integer = real != 0.0 ? 1 : 0;
        bigEndian(1);
        break;
    default:
        bigEndian(typeSizeForCode(typeCode));
        break;
    }
    _stream->write(reinterpret_cast<const char*>(bytes), size);
    checkStream();
}

void SensorFileWriter::writeText(unsigned column, const Poco::Dynamic::Var& value)
{
    // Converted first: a value that throws leaves nothing in the file.
    const std::string text = _config.valueToString(value, column, false);
    *_stream << text << '\t';
    if (column + 1 == _config.getColumnCount())
    {
        *_stream << '\n';
        _stream->flush();
        checkStream();
    }
}

void SensorFileWriter::checkStream() const
{
    if (_stream->fail())
        throw Poco::WriteFileException(_path);
}

} // namespace SensorFile
