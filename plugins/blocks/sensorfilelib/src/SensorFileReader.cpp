/*
 * Reads a sensor file in binary or text form and hands out its values one at a time or by the row.
 * open() reads the leading sections into _config and notes in _dataStart where the values begin.
 * From there the read methods share _valueCounter: its remainder by the column count picks the
 * column, and that column's type decides how the next field is read. A read that fails marks the
 * stream, so the end of the data shows in isEof() and not in the return values.
 */
#include "SensorFile/SensorFileReader.h"

#include "SensorFile/BinaryFields.h"
#include "SensorFile/TextFields.h"
#include "SensorFile/TypeCodes.h"

#include "Weft/Core/Weft.h"

#include <Poco/Exception.h>
#include <Poco/Types.h>

#include <locale>
#include <type_traits>

namespace SensorFile
{

SensorFileReader::SensorFileReader() : SensorFileIo(ReadMode) {}

SensorFileReader::~SensorFileReader() = default;

void SensorFileReader::open(const std::string& path, bool binary)
{
    // A reader that is already open ignores the call, even for another path; close() has to come
    // first.
    if (_open)
        return;
    _binary = binary;
    _path = path;
    // Nothing of an earlier file (byte order, calibration-only) carries over.
    _config = SensorFileConfig();
    Sections read = Sections::NoneFirst;
    try
    {
        _stream.reset(new Poco::FileInputStream(path));
        // Numbers use a decimal point and no digit grouping, whatever the global locale is.
        _stream->imbue(std::locale::classic());
        read = readSections();
    }
    catch (const Poco::DataException& e)
    {
        // A field that does not read, or one beyond the format's limits: what
        // was wrong, and in which file.
        close();
        throw Poco::DataFormatException(formatErrorText() + ", " + e.message());
    }
    catch (...)
    {
        close();
        throw;
    }
    switch (read)
    {
    case Sections::Read:
        _open = true;
        break;
    case Sections::Misplaced:
        formatError(false);
    case Sections::NoneFirst:
        formatError(true);
    }
}

// Takes a header, an optional calibration section and the data marker, or else a calibration
// section that no further section follows. Any other first marker gives NoneFirst, which open()
// turns into the hint about binary mode.
SensorFileReader::Sections SensorFileReader::readSections()
{
    std::istream& in = *_stream;
    const int first = _config.readSectionMarker(in, _binary);
    if (first == SensorFileConfig::HeaderSection)
    {
        const bool header = _config.readHeaderSection(in, _binary);
        int next = _config.readSectionMarker(in, _binary);
        if (next == SensorFileConfig::CalibSection)
        {
            // After a header that did not read, the calibration body is not tried; the check below
            // then refuses the file.
            if (header && !_config.readCalibrationSection(in, _binary))
                return Sections::Misplaced;
            next = _config.readSectionMarker(in, _binary);
        }
        if (next != SensorFileConfig::DataSection || !header)
            return Sections::Misplaced;
        _dataStart = in.tellg();
        return Sections::Read;
    }
    if (first == SensorFileConfig::CalibSection)
    {
        if (!_config.readCalibrationSection(in, _binary))
            return Sections::Misplaced;
        _dataStart = in.tellg();
        _config.setCalibrationOnly(true);
        if (_config.readSectionMarker(in, _binary) != SensorFileConfig::NoSection)
            return Sections::Misplaced;
        // The look for a further marker may have run into the end of the file, and seekg() does
        // nothing on a failed stream. So the flags are cleared first, then the position goes back
        // to just behind the calibration section.
        in.clear();
        in.seekg(_dataStart);
        return Sections::Read;
    }
    return Sections::NoneFirst;
}

std::string SensorFileReader::formatErrorText() const
{
    return "Format error in file : '" + _path + "'";
}

void SensorFileReader::formatError(bool checkBinaryMode)
{
    // close() leaves _path alone, so the text built after it still names the file.
    close();
    throw Poco::DataFormatException(formatErrorText() +
                                    (checkBinaryMode ? ", check binary mode!" : ""));
}

void SensorFileReader::close()
{
    // Also after a failed open, which never set the open flag.
    _config.clear();
    _valueCounter = 0;
    _open = false;
    _stream.reset();
}

void SensorFileReader::rewind()
{
    if (!_stream)
        return;
    _stream->clear();
    _stream->seekg(_dataStart);
}

// A text value that does not parse fails the stream for good: past it the
// file is as good as ended.
bool SensorFileReader::isEof() const
{
    return !_stream || _stream->eof() || _stream->fail();
}

const SensorFileConfig::Column* SensorFileReader::currentColumn() const
{
    // With three columns and _valueCounter at 7, 7 % 3 gives index 1, the second column. The test
    // for zero columns also keeps that remainder from dividing by zero.
    if (_mode == WriteMode || !_stream || _config.getColumnCount() == 0)
        return nullptr;
    return &_config.getColumn(_valueCounter % _config.getColumnCount());
}

template <typename T> T SensorFileReader::readText()
{
    // Stays 0 when readTextNumber() finds the value too long, as value is then left untouched.
    T value = 0;
    if constexpr (std::is_floating_point_v<T>)
        readTextNumber(value);
    else
        *_stream >> value;
    return value;
}

template <typename T> bool SensorFileReader::readTextNumber(T& value)
{
    // The integers' own reads keep no digits; those of floats keep them all.
    const NumberRead read = readNumber(*_stream, value, kMaxFieldLength);
    if (read != NumberRead::TooLong)
        return read == NumberRead::Read;
    // Failed for good, as any value that does not read: the data ends here.
    _stream->setstate(std::ios::failbit);
    Weft::Core::Weft::log().warning() << "sensor file " << _path << ": a value longer than "
                                      << kMaxFieldLength << " characters ends the data";
    return false;
}

// True means that a column's field was tried, even if the stream failed on it. False means no
// column or no known type code, and then the counter stays put.
bool SensorFileReader::readValue(Poco::Dynamic::Var& value)
{
    const SensorFileConfig::Column* column = currentColumn();
    if (!column)
        return false;
    const int code = column->getTypeCode();
    if (code < minTypeCode || code > maxTypeCode)
        return false;
    FieldReader in(*_stream, _config.isBigEndian());
    const bool binary = _binary;
    switch (code)
    {
    case 2:
        // In text, codes 2 and 3 take a single character, not a number: a 7 gives the character
        // code 55, where code 11 gives 7.
        value = binary ? in.u8() : static_cast<unsigned char>(readText<char>());
        break;
    case 3:
        value =
            binary ? static_cast<signed char>(in.i8()) : static_cast<signed char>(readText<char>());
        break;
    case 4:
    case 13:
        value = binary ? in.u16() : readText<unsigned short>();
        break;
    case 5:
    case 14:
        value = binary ? in.i16() : readText<short>();
        break;
    case 6:
    case 17:
        value = binary ? in.u32() : readText<unsigned int>();
        break;
    case 7:
    case 18:
        value = binary ? in.i32() : readText<int>();
        break;
    case 8:
        value = binary ? in.f32() : readText<float>();
        break;
    case 9:
        value = binary ? in.f64() : readText<double>();
        break;
    case 10:
        value = binary ? in.boolean() : readText<bool>();
        break;
    case 11:
        // One byte in a binary file, a decimal number in a text file.
        if (binary)
            value = in.u8();
        else
            value = readText<Poco::UInt32>();
        break;
    case 12:
        if (binary)
            value = static_cast<signed char>(in.i8());
        else
            value = readText<Poco::Int32>();
        break;
    case 15:
        if (binary)
            value = static_cast<Poco::UInt64>(in.u64());
        else
            value = readText<Poco::UInt64>();
        break;
    case 16:
        if (binary)
            value = static_cast<Poco::Int64>(in.i64());
        else
            value = readText<Poco::Int64>();
        break;
    }
    ++_valueCounter;
    return true;
}

// Columns of type double skip the detour through Var. On that path a failed read leaves the
// caller's value as it was, yet the counter still moves on.
bool SensorFileReader::readDouble(double& value)
{
    const SensorFileConfig::Column* column = currentColumn();
    if (!column)
        return false;
    if (column->getTypeName() != "double")
    {
        Poco::Dynamic::Var read;
        if (!readValue(read))
            return false;
        value = read.convert<double>();
        return true;
    }
    double read = 0.0;
    if (_binary)
    {
        read = FieldReader(*_stream, _config.isBigEndian()).f64();
        if (*_stream)
            value = read;
    }
    else if (readTextNumber(read))
        value = read;
    ++_valueCounter;
    return true;
}

bool SensorFileReader::readRow(double* values, int count)
{
    if (!_open || _mode == WriteMode)
        return false;
    // count need not match the columns: from the start of a row, five values of a three-column
    // file take one row and two fields of the next. The results of readDouble() are dropped, so
    // true says only that the file was open for reading.
    for (int i = 0; i < count; ++i)
        readDouble(values[i]);
    return true;
}

} // namespace SensorFile
