/*
 * Writes a sensor file in binary or text form from single values or whole rows of doubles. open()
 * and writeHeader() copy the configuration and work out in advance how each column is stored. In
 * binary form the bytes of a row gather in _row and go to the file buffer when the row ends, while
 * text goes straight to the stream. A failed write marks the stream and throws, and close() uses
 * that mark to report a loss only once.
 */
#include "SensorFile/SensorFileWriter.h"

#include "SensorFile/BinaryFields.h"

#include "Util/System/ExceptionText.h"
#include "Weft/Core/Weft.h"

#include <Poco/Exception.h>

#include <locale>

namespace SensorFile
{

// Codes 2 to 18: 8 single, 9 double, 10 boolean, the others integers by their
// byte count; a code without binary form writes nothing.
SensorFileWriter::BinaryFormat SensorFileWriter::binaryFormat(int code)
{
    static const unsigned char sizes[] = {0, 0, 1, 1, 2, 2, 4, 4, 4, 8, 1, 1, 1, 2, 2, 8, 8, 4, 4};
    BinaryFormat format;
    format.kind = code == 9    ? BinaryFormat::Double
                  : code == 8  ? BinaryFormat::Single
                  : code == 10 ? BinaryFormat::Boolean
                               : BinaryFormat::Integer;
    // Code 6 gives an Integer of 4 bytes and code 9 a Double of 8; codes 0 and 1 have size 0.
    if (code >= 0 && code < int(sizeof(sizes)))
        format.size = sizes[code];
    return format;
}

template <unsigned Size> void SensorFileWriter::putInteger(char* out, double value)
{
    storeBits<Size>(out, integerBits(value));
}

void SensorFileWriter::putDouble(char* out, double value)
{
    storeBits<8>(out, doubleBits(value));
}

void SensorFileWriter::putSingle(char* out, double value)
{
    storeBits<4>(out, singleBits(value));
}

void SensorFileWriter::putBoolean(char* out, double value)
{
    storeBits<1>(out, booleanBits(value));
}

// Put is a template argument, so writeRow() makes one indirect call for a run of columns instead
// of one for each value.
template <void (*Put)(char*, double), unsigned Size>
void SensorFileWriter::putEach(char* out, const double* values, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        Put(out + i * Size, values[i]);
}

SensorFileWriter::PutReals SensorFileWriter::realConversion(const BinaryFormat& format)
{
    // Signedness plays no part here: uint32 and int32 columns get the same function, so
    // takeConfig() can join such neighbours into one run.
    switch (format.kind)
    {
    case BinaryFormat::Double:
        return &putEach<&putDouble, 8>;
    case BinaryFormat::Single:
        return &putEach<&putSingle, 4>;
    case BinaryFormat::Boolean:
        return &putEach<&putBoolean, 1>;
    case BinaryFormat::Integer:
        break;
    }
    switch (format.size)
    {
    case 1:
        return &putEach<&putInteger<1>, 1>;
    case 2:
        return &putEach<&putInteger<2>, 2>;
    case 4:
        return &putEach<&putInteger<4>, 4>;
    case 8:
        return &putEach<&putInteger<8>, 8>;
    default:
        // A code without binary form writes nothing.
        return [](char*, const double*, std::size_t) {};
    }
}

SensorFileWriter::SensorFileWriter() : SensorFileIo(WriteMode) {}

SensorFileWriter::~SensorFileWriter()
{
    // Without close() the values of an unfinished row would be lost with the
    // row; what close() cannot write is logged, as a destructor throws nothing.
    try
    {
        close();
    }
    catch (const Poco::WriteFileException&)
    {
        Weft::Core::Weft::log().error()
            << "sensor file " << _path << ": the last values were not written";
    }
    catch (...)
    {
        Weft::Core::Weft::log().error()
            << "sensor file " << _path << ": the last values were not written: "
            << Util::System::describeException(std::current_exception());
    }
}

void SensorFileWriter::open(const std::string& path, const SensorFileConfig& config, bool binary,
                            bool writeHeaderNow)
{
    if (_open)
        return;
    // _open is still false at this point, so the call only sets up the columns and hands over no
    // bytes.
    takeConfig(config);
    _binary = binary;
    _path = path;
    try
    {
        // An existing file is emptied here, even when the header is left for a later
        // writeHeader().
        _stream.reset(new Poco::FileOutputStream(path, std::ios::out | std::ios::trunc));
    }
    catch (...)
    {
        close();
        throw;
    }
    _stream->imbue(std::locale::classic());
    // Borrowed from the stream, so close() resets it together with _stream.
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
    // Unset dates become the current time in the writer's own copy; the caller's config stays as
    // it was.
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

void SensorFileWriter::writeRow(const double* values, std::size_t count)
{
    // The quick path below needs a whole row that starts at the first column of an open binary
    // file. Anything else goes through write(), value by value.
    if (!_binary || !_buffer || _column != 0 || count != _formats.size() || count == 0)
    {
        for (std::size_t i = 0; i < count; ++i)
            write(values[i]);
        return;
    }
    char* out = _row.data() + _rowFill;
    // Two doubles and a float make two runs: the first moves out by 16 bytes, the second by 4, and
    // _rowFill ends at 20 if it began at 0.
    for (const ColumnRun& run : _rowRuns)
    {
        run.put(out, values, run.count);
        out += run.size * run.count;
        values += run.count;
    }
    _rowFill = static_cast<std::size_t>(out - _row.data());
    _valueCounter += static_cast<unsigned>(count);
    endRow();
}

void SensorFileWriter::close()
{
    bool lost = false;
    if (_open)
    {
        // A failure that write already reported is not reported again. The
        // values of a row that was not finished are kept.
        const bool reported = _stream->fail();
        // After a reported failure the bytes still in _row are not tried again. A failure found
        // here is set on the stream, so that the single check after closing covers it too.
        if (!reported && !handOverRow())
            _stream->setstate(std::ios::badbit);
        _stream->flush();
        _stream->close();
        lost = !reported && _stream->fail();
        _config.clear();
        _formats.clear();
        _rowRuns.clear();
        _valueCounter = 0;
        _column = 0;
        _rowFill = 0;
        _open = false;
    }
    _stream.reset();
    _buffer = nullptr;
    // Thrown last, when all state is reset: the writer can be opened again, and a second close(),
    // such as the destructor's, has nothing left to report.
    if (lost)
        throw Poco::WriteFileException(_path);
}

void SensorFileWriter::takeConfig(const SensorFileConfig& config)
{
    // Values written before go first, as they came.
    if (_open && _binary && !handOverRow())
        writeFailed();
    _config = config;
    _formats.clear();
    _rowRuns.clear();
    for (unsigned i = 0; i < _config.getColumnCount(); ++i)
    {
        const BinaryFormat format = binaryFormat(_config.getColumn(i).getTypeCode());
        _formats.push_back(format);
        const PutReals put = realConversion(format);
        if (!_rowRuns.empty() && _rowRuns.back().put == put)
            ++_rowRuns.back().count;
        else
            _rowRuns.push_back({put, format.size, 1});
    }
    // Room for the widest value in every column.
    _row.assign(_formats.size() * sizeof(std::uint64_t), 0);
    _rowFill = 0;
    // A new configuration does not reset _valueCounter: after 5 values, a change to three columns
    // goes on at column 5 % 3 = 2.
    _column = _formats.empty() ? 0 : _valueCounter % _formats.size();
}

void SensorFileWriter::endRow()
{
    _column = 0;
    if (_binary && !handOverRow())
        writeFailed();
}

bool SensorFileWriter::handOverRow()
{
    if (_rowFill == 0)
        return true;
    const auto size = static_cast<std::streamsize>(_rowFill);
    // Emptied before the attempt, so bytes that failed are not offered again by a later close().
    _rowFill = 0;
    // A buffer that cannot be emptied takes fewer bytes; the file buffer
    // throws where it cannot write.
    try
    {
        // sputn() works on the buffer directly and sets no flag of the stream; the callers mark
        // the failure themselves.
        return _buffer->sputn(_row.data(), size) == size;
    }
    catch (const Poco::Exception&)
    {
        return false;
    }
}

void SensorFileWriter::refuseWrite() const
{
    if (!_buffer)
        throw Poco::IllegalStateException("No sensor file is open for writing");
    throw Poco::IllegalStateException("The sensor file has no column to write to", _path);
}

void SensorFileWriter::writeFailed()
{
    // Tells close() that this failure has already been reported.
    _stream->setstate(std::ios::badbit);
    throw Poco::WriteFileException(_path);
}

void SensorFileWriter::writeText(unsigned column, const Poco::Dynamic::Var& value)
{
    // Converted first: a value that throws leaves nothing in the file.
    const std::string text = _config.valueToString(value, column, false);
    *_stream << text << '\t';
    // The flush at the end of each line brings a write error out with its row instead of at
    // close().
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
