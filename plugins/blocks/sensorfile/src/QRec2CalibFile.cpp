/*
 * Holds a calibration of a date, a version and six matrices, and moves it to and from a big-endian
 * file of fixed layout. read() and write() must keep the same field order, because the file has no
 * names or sizes in it.
 */
#include "Weft/Blocks/SensorFile/QRec2CalibFile.h"

#include "Weft/Blocks/SensorFile/QRec2Profile.h"

#include "Util/System/AtomicFileWriter.h"

#include <Poco/BinaryReader.h>
#include <Poco/BinaryWriter.h>
#include <Poco/Exception.h>
#include <Poco/FileStream.h>

#include <sstream>

namespace Weft
{
namespace Blocks
{

QRec2CalibFile::QRec2CalibFile()
{
    for (std::size_t i = 0; i < _matrices.size(); ++i)
        _matrices[i] = QRec2::defaultCalibMatrix(i);
}

void QRec2CalibFile::setDate(const Poco::DateTime& utc)
{
    // The year is kept as one byte counted from 2000, so 2017 is stored as 17.
    _date = {static_cast<std::uint8_t>(utc.day()),
             static_cast<std::uint8_t>(utc.month()),
             static_cast<std::uint8_t>((utc.year() - 2000) & 0xFF),
             static_cast<std::uint8_t>(utc.hour()),
             static_cast<std::uint8_t>(utc.minute()),
             static_cast<std::uint8_t>(utc.second())};
}

std::string QRec2CalibFile::getDateText() const
{
    // A day or month of 0 is shown as 1, so an unset date still reads as a calendar date.
    const auto atLeastOne = [](std::uint8_t value) { return std::to_string(value ? value : 1); };
    return atLeastOne(_date[0]) + "/" + atLeastOne(_date[1]) + "/" +
           std::to_string(2000 + _date[2]) + ", " + std::to_string(_date[3]) + ":" +
           std::to_string(_date[4]) + ":" + std::to_string(_date[5]);
}

Eigen::Index QRec2CalibFile::fieldSize(std::size_t index)
{
    return index % 2 == 0 ? 9 : 3;
}

void QRec2CalibFile::setMatrix(std::size_t index, const CvxMatrixXd& value)
{
    // An index above 5 throws here, but a wrong size is noticed only by write().
    _matrices.at(index) = value;
}

void QRec2CalibFile::read(const std::string& path)
{
    Poco::FileInputStream stream(path);
    Poco::BinaryReader reader(stream, Poco::BinaryReader::BIG_ENDIAN_BYTE_ORDER);
    Date date;
    for (std::uint8_t& field : date)
        reader >> field;
    std::uint16_t version = 0;
    reader >> version;
    std::array<CvxMatrixXd, 6> matrices;
    for (std::size_t i = 0; i < matrices.size(); ++i)
    {
        // The default gives the matrix its shape, and so the number of doubles to read: 9 or 3.
        matrices[i] = QRec2::defaultCalibMatrix(i);
        for (Eigen::Index k = 0; k < matrices[i].size(); ++k)
            reader >> matrices[i].data()[k];
    }
    // 6 date bytes, 2 version bytes and 3 * (9 + 3) doubles of 8 bytes make 296.
    if (!reader.good())
        throw Poco::DataFormatException("calibration file shorter than 296 bytes", path);
    // Members change only after a complete read, so a failed one leaves the old calibration in
    // place.
    _date = date;
    _version = version;
    _matrices = matrices;
}

void QRec2CalibFile::write(const std::string& path) const
{
    // Collected in memory first, so a matrix of the wrong size throws before the target file is
    // touched.
    std::ostringstream bytes;
    Poco::BinaryWriter writer(bytes, Poco::BinaryWriter::BIG_ENDIAN_BYTE_ORDER);
    for (const std::uint8_t field : _date)
        writer << field;
    writer << _version;
    for (std::size_t i = 0; i < _matrices.size(); ++i)
    {
        if (_matrices[i].size() != fieldSize(i))
            throw Poco::InvalidArgumentException("calibration matrix of the wrong size");
        for (Eigen::Index k = 0; k < _matrices[i].size(); ++k)
            writer << _matrices[i].data()[k];
    }
    writer.flush();
    Util::System::AtomicFileWriter::save(path, bytes.str());
}

} // namespace Blocks
} // namespace Weft
