#include "SensorFile/SensorFileWriter.h"

#include "SensorFile/BinaryFields.h"

#include <Poco/Exception.h>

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
    takeConfig(config);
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
    _buffer = _stream->rdbuf();
    _open = true;
    if (writeHeaderNow)
        writeHeader(config);
}

void SensorFileWriter::writeHeader(const SensorFileConfig& config)
{
    takeConfig(config);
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
        _typeCodes.clear();
        _valueCounter = 0;
        _column = 0;
        _open = false;
    }
    _stream.reset();
    _buffer = nullptr;
    if (lost)
        throw Poco::WriteFileException(_path);
}

void SensorFileWriter::takeConfig(const SensorFileConfig& config)
{
    _config = config;
    _typeCodes.clear();
    for (unsigned i = 0; i < _config.getColumnCount(); ++i)
        _typeCodes.push_back(_config.getColumn(i).getTypeCode());
    _column = _typeCodes.empty() ? 0 : _valueCounter % _typeCodes.size();
}

void SensorFileWriter::refuseWrite() const
{
    if (!_buffer)
        throw Poco::IllegalStateException("No sensor file is open for writing");
    throw Poco::IllegalStateException("The sensor file has no column to write to", _path);
}

void SensorFileWriter::writeFailed()
{
    _stream->setstate(std::ios::badbit);
    throw Poco::WriteFileException(_path);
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
