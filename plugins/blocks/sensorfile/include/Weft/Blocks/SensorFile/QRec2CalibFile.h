// The data logger's calibration file: 296 bytes, big-endian, no header: the
// date of the calibration (day, month, year - 2000, hour, minute, second),
// the calibration version, then the accelerometer, magnetometer and
// gyroscope gains (3 x 3) and offsets (1 x 3) as 64-bit floats, row-major.
#pragma once

#include "Weft/Core/CvxMatrixXd.h"

#include <Poco/DateTime.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Weft
{
namespace Blocks
{

class QRec2CalibFile
{
public:
    static constexpr std::size_t sSize = 296;
    using Date = std::array<std::uint8_t, 6>;

    // Date bytes 0, version 0, identity gains and zero offsets.
    QRec2CalibFile();

    // The six fields of a UTC time, the year kept to its low 8 bits past 2000.
    void setDate(const Poco::DateTime& utc);
    void setDate(const Date& date) { _date = date; }
    const Date& getDate() const { return _date; }
    // "day/month/year, hour:minute:second", a day or month byte 0 shown as 1.
    std::string getDateText() const;
    void setVersion(std::uint16_t version) { _version = version; }
    std::uint16_t getVersion() const { return _version; }
    // In the order "3aGain", "3aOff", "3mGain", "3mOff", "3gGain", "3gOff".
    // A matrix is written element by element in its own row-major order.
    void setMatrix(std::size_t index, const CvxMatrixXd& value);
    const CvxMatrixXd& getMatrix(std::size_t index) const { return _matrices.at(index); }
    // 9 for a gain, 3 for an offset.
    static Eigen::Index fieldSize(std::size_t index);

    // Poco::DataFormatException naming the path for a file shorter than
    // sSize; the POCO file exception when it cannot be opened.
    void read(const std::string& path);
    // Replaces the file in one step. Poco::InvalidArgumentException when a
    // matrix has another element count than its field.
    void write(const std::string& path) const;

private:
    Date _date{};
    std::uint16_t _version = 0;
    std::array<CvxMatrixXd, 6> _matrices;
};

} // namespace Blocks
} // namespace Weft
