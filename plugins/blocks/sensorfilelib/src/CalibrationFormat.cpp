/*
 * Writes and reads the body of the calibration section, in binary or text, to and from the entries
 * of SensorFileConfig. write() works out the section size and entry count, stores both in the
 * configuration, then emits marker, date, version and entries; read() takes the fields in the same
 * order once the marker has been consumed. The section version chooses the layout: legacy versions
 * go to LegacyCalibrationFormat, the others to the entry functions here, which put a name, type
 * and dimensions before each matrix.
 */
#include "CalibrationFormat.h"

#include "LegacyCalibrationFormat.h"
#include "SensorFile/BinaryFields.h"
#include "SensorFile/TextFields.h"

#include "Weft/Core/Weft.h"

#include <Poco/Exception.h>

namespace SensorFile
{
namespace
{

// Name, type code, row and column count.
const std::uint64_t binaryEntryHeaderSize = 35;

// A short section is reported but does not fail the read: both callers still return true and keep
// the entries that were complete.
void logCutShort(std::size_t read, std::uint64_t count)
{
    Weft::Core::Weft::log().warning() << "sensor file: the calibration section ends after " << read
                                      << " of its " << count << " entries; the rest is dropped";
}

// Reads rows x cols values with read(); false when the stream failed first.
template <typename Matrix, typename Read>
bool readMatrix(std::istream& stream, Matrix& matrix, std::int64_t rows, std::int64_t cols,
                Read read)
{
    // The memory is taken before a value is read, so callers bound rows and cols first: the binary
    // reader by their one-byte fields, the text reader by the bytes left.
    matrix.resize(rows, cols);
    // Fills the matrix in its storage order and stops at the first failed read; callers then
    // discard the partly filled matrix.
    for (Eigen::Index i = 0; i < matrix.size() && stream; ++i)
        matrix.data()[i] = read();
    // Reaching the end of the stream does not count as failure, so the last value of a file may
    // touch its end. An empty matrix reads nothing and succeeds if the stream is still good.
    return static_cast<bool>(stream);
}

} // namespace

// The configuration is not const because _calibSize and _calibEntryCount are updated here, in text
// mode too: the legacy text writer derives its value count from _calibSize.
void CalibrationFormat::write(SensorFileConfig& config, std::ostream& stream, bool binary)
{
    const bool legacy = config.isLegacyCalibration();
    const bool oneByteVersion = config.getSectionVersion(SensorFileConfig::CalibSection) == 0x0100;
    // The size precedes the entries in the stream, so it is summed up before anything is written.
    // A legacy section with one 3 x 3 and one 1 x 3 matrix of doubles gives 32 + 8 * 9 + 8 * 3 =
    // 128.
    std::uint64_t size = 32;
    for (const auto& entry : config._calibData)
        size += legacy ? 8 * LegacyCalibrationFormat::elementCount(*entry) : entry->getByteSize();
    config._calibSize = size;
    config._calibEntryCount = config._calibData.size();

    // An empty line sets the section off from the text before it; a calibration-only file starts
    // directly with the marker.
    if (!binary && !config.isCalibrationOnly())
        stream << '\n';
    config.writeSectionMarker(stream, binary, SensorFileConfig::CalibSection);
    if (binary)
    {
        FieldWriter out(stream);
        out.u64(size);
        out.date(config.getCalibDateTime());
        // The width of the version depends on the format, and read() makes the same choice; a
        // mismatch would shift every field after it by one byte.
        if (oneByteVersion)
            out.u8(static_cast<std::uint8_t>(config.getCalibVersion()));
        else
            out.u16(config.getCalibVersion());
        if (legacy)
            LegacyCalibrationFormat::writeBinary(config, stream);
        else
            writeEntriesBinary(config, stream);
        return;
    }
    stream << "Calib datetime:\t" << formatTextDate(config.getCalibDateTime()) << '\n';
    stream << "Calib version:\t" << config.getCalibVersion() << "\t\n";
    if (legacy)
        LegacyCalibrationFormat::writeText(config, stream);
    else
        writeEntriesText(config, stream);
}

// The one-byte casts would cut a row or column count above 255;
// SensorFileConfig::writeCalibrationSection() calls checkBinaryCounts() beforehand to refuse such
// entries.
void CalibrationFormat::writeEntriesBinary(const SensorFileConfig& config, std::ostream& stream)
{
    FieldWriter out(stream);
    out.u64(config._calibData.size());
    for (const auto& entry : config._calibData)
    {
        const CvxMatrixXd* doubles = doublesOf(*entry);
        const CvxMatrixXi* integers = integersOf(*entry);
        if (!doubles && !integers)
            throw Poco::DataFormatException("Data format is not supported!");
        out.name(entry->getName());
        out.u8(static_cast<std::uint8_t>(entry->getTypeCode()));
        out.u8(static_cast<std::uint8_t>(doubles ? doubles->rows() : integers->rows()));
        out.u8(static_cast<std::uint8_t>(doubles ? doubles->cols() : integers->cols()));
        if (doubles)
            for (Eigen::Index i = 0; i < doubles->size(); ++i)
                out.f64(doubles->data()[i]);
        else
            for (Eigen::Index i = 0; i < integers->size(); ++i)
                out.u32(static_cast<std::uint32_t>(integers->data()[i]));
    }
}

// Each entry is a line with name, type and dimensions, followed by one line per matrix row.
// readEntriesText() splits on whitespace, so the tabs and line ends only separate values.
void CalibrationFormat::writeEntriesText(const SensorFileConfig& config, std::ostream& stream)
{
    stream << "Number of Calibration coefficient:\t" << config._calibData.size() << "\t\n";
    for (const auto& entry : config._calibData)
    {
        const CvxMatrixXd* doubles = doublesOf(*entry);
        const CvxMatrixXi* integers = integersOf(*entry);
        if (!doubles && !integers)
            throw Poco::DataFormatException("Data format is not supported!");
        stream << entry->getName() << '\t' << entry->getTypeName() << '\t' << entry->getDimensions()
               << "\t\n";
        if (doubles)
            LegacyCalibrationFormat::writeRows(*doubles, stream);
        else
            for (Eigen::Index r = 0; r < integers->rows(); ++r)
            {
                for (Eigen::Index c = 0; c < integers->cols(); ++c)
                    stream << (*integers)(r, c) << '\t';
                stream << '\n';
            }
    }
}

bool CalibrationFormat::read(SensorFileConfig& config, std::istream& stream, bool binary)
{
    // Entries of an earlier read are dropped first; the readers below compare the size of
    // _calibData with the stated count, which works only from an empty list.
    config._calibData.clear();
    config._calibEntryCount = 0;
    // The version is the one MarkerFormat::read() stored for this section, so the marker has to be
    // read first.
    const std::uint16_t format = config.getSectionVersion(SensorFileConfig::CalibSection);
    const bool legacy = config.isLegacyCalibration();
    if (!binary)
    {
        // Skips the two words of the label "Calib datetime:"; the next skip does the same for
        // "Calib version:".
        skipWords(stream, 2);
        readTextDate(stream, config._calibDateTime);
        skipWords(stream, 2);
        unsigned short version = 0;
        if (stream >> version)
            config._calibVersion = version;
        return legacy ? LegacyCalibrationFormat::readText(config, stream)
                      : readEntriesText(config, stream);
    }
    // Format 0x8101 is little-endian whatever the markers say, its date
    // binary-coded decimal.
    const bool wordSwapped = format == 0x8101;
    FieldReader in(stream, wordSwapped ? false : config._bigEndian);
    // Has to be stored before the legacy reader runs, because valueCount() computes the number of
    // values from it.
    config._calibSize = in.u64();
    config._calibDateTime = in.date(wordSwapped);
    config._calibVersion = format == 0x0100 ? in.u8() : in.u16();
    return legacy ? LegacyCalibrationFormat::readBinary(config, stream, in)
                  : readEntriesBinary(config, stream, in);
}

bool CalibrationFormat::readEntriesBinary(SensorFileConfig& config, std::istream& stream,
                                          FieldReader& in)
{
    const std::uint64_t count = in.u64();
    // Even an entry with an empty matrix takes a full header, which limits the possible count.
    // With 100 bytes left, 100 / 35 = 2 entries fit, so a count of 3 is refused.
    if (count > remainingBytes(stream) / binaryEntryHeaderSize)
        return false;
    config._calibEntryCount = count;
    for (std::uint64_t i = 0; i < count && stream; ++i)
    {
        const std::string name = in.name();
        const int code = in.u8();
        const int rows = in.u8();
        const int cols = in.u8();
        // A header cut off by the end of the stream adds no entry; the warning after the loop
        // covers it.
        if (!stream)
            break;
        // Codes 9 and 7 stand for double and 32-bit integer elements. For another code the length
        // of the values is unknown, so the next entry could not be found and reading stops with an
        // exception.
        if (code == 9)
        {
            // One-byte dimensions keep the matrix to at most 255 * 255 = 65025 values, so it can
            // be sized without checking the bytes left.
            CvxMatrixXd matrix;
            if (readMatrix(stream, matrix, rows, cols, [&] { return in.f64(); }))
                config.addCalibData(name, matrix);
        }
        else if (code == 7)
        {
            CvxMatrixXi matrix;
            if (readMatrix(stream, matrix, rows, cols, [&] { return in.i32(); }))
                config.addCalibData(name, matrix);
        }
        else
            throw Poco::DataFormatException("Data type format is not supported!");
    }
    // _calibEntryCount keeps the count stated in the file: with 3 of 5 entries read it stays 5,
    // while _calibData holds 3.
    if (config._calibData.size() < count)
        logCutShort(config._calibData.size(), count);
    return true;
}

bool CalibrationFormat::readEntriesText(SensorFileConfig& config, std::istream& stream)
{
    // Skips the four words of "Number of Calibration coefficient:". If no number follows, count is
    // 0 and the section is read as empty.
    skipWords(stream, 4);
    std::uint64_t count = 0;
    stream >> count;
    config._calibEntryCount = count;
    // The count is not trusted: the entries end with the stream.
    for (std::uint64_t i = 0; i < count && stream; ++i)
    {
        std::string name, typeName;
        char open, comma, close;
        std::int64_t rows = -1, cols = -1;
        readLimitedWord(stream, name, kMaxFieldLength, "a calibration name");
        readLimitedWord(stream, typeName, kMaxFieldLength, "a calibration type");
        // The dimensions are read as one character, the rows, one character, the columns and one
        // character; which characters these are is not checked.
        stream >> open >> rows >> comma >> cols >> close;
        if (!stream)
            break;
        // Tested only after the stream check, so a header cut short ends the loop quietly while a
        // complete one with another type throws.
        if (typeName != "double" && typeName != "int32")
            throw Poco::DataFormatException("Data type format is not supported!");
        // Every value takes a character and, but for the last, a separator.
        const std::uint64_t left = remainingBytes(stream);
        // Half the bytes left, rounded up: the 5 bytes of "1 2 3" have room for 2 + 1 = 3 values.
        const std::uint64_t room = left / 2 + left % 2;
        // Dividing the room by rows avoids a product that could overflow. With room for 3 values,
        // 2 x 2 is refused because 2 > 3 / 2 = 1. The separate test of rows is needed since cols
        // of 0 would pass the division test with any number of rows.
        if (rows < 0 || cols < 0 || static_cast<std::uint64_t>(rows) > room ||
            (rows != 0 &&
             static_cast<std::uint64_t>(cols) > room / static_cast<std::uint64_t>(rows)))
            return false;
        if (typeName == "double")
        {
            CvxMatrixXd matrix;
            if (readMatrix(stream, matrix, rows, cols,
                           [&]
                           {
                               double value = 0.0;
                               readLimitedNumber(stream, value, kMaxFieldLength,
                                                 "a calibration value");
                               return value;
                           }))
                config.addCalibData(name, matrix);
        }
        else
        {
            CvxMatrixXi matrix;
            if (readMatrix(stream, matrix, rows, cols,
                           [&]
                           {
                               std::int32_t value = 0;
                               stream >> value;
                               return value;
                           }))
                config.addCalibData(name, matrix);
        }
    }
    if (config._calibData.size() < count)
        logCutShort(config._calibData.size(), count);
    return true;
}

} // namespace SensorFile
