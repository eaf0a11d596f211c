/*
 * Holds the description of a sensor file: columns, calibration entries, dates, byte order and
 * section markers. Section reading and writing is passed on to MarkerFormat, HeaderFormat and
 * CalibrationFormat, which work directly on the fields kept here. Reading a marker updates the
 * version of its section, and that version later selects the layout of the body. Before a binary
 * header or calibration section is written, the counts are checked, so a refused configuration
 * leaves no partial section behind.
 */
#include "SensorFile/SensorFileConfig.h"

#include "CalibrationFormat.h"
#include "HeaderFormat.h"
#include "MarkerFormat.h"
#include "SensorFile/TextFields.h"
#include "SensorFile/TypeCodes.h"

#include <Poco/Exception.h>

#include <algorithm>

namespace SensorFile
{

// The three markers share their magic words and differ by id; their order has to match the Section
// values used as index. The default versions select the full-width sample frequency and the
// calibration layout with named entries.
SensorFileConfig::SensorFileConfig()
    : _calibDateTime(unsetDate()), _sections{{{0xAF243246, 0x56FE1289, 0x9078BC29}, 0x8034, 0x0101},
                                             {{0xAF243246, 0x56FE1289, 0x9078BC29}, 0x8036, 0x0200},
                                             {{0xAF243246, 0x56FE1289, 0x9078BC29},
                                              0x8035,
                                              0x0100}},
      _dateTime(unsetDate())
{
}

SensorFileConfig::SensorFileConfig(const SensorFileConfig& other)
{
    copyFrom(other);
}

SensorFileConfig& SensorFileConfig::operator=(const SensorFileConfig& other)
{
    if (this != &other)
        copyFrom(other);
    return *this;
}

SensorFileConfig::~SensorFileConfig() = default;

void SensorFileConfig::copyFrom(const SensorFileConfig& other)
{
    // Cloned first, so a failure leaves this configuration as it was.
    std::vector<std::unique_ptr<CalibDataBase>> calibData;
    for (const auto& entry : other._calibData)
        calibData.emplace_back(entry->clone());
    std::vector<Column> columns = other._columns;

    _bigEndian = other._bigEndian;
    _calibrationOnly = other._calibrationOnly;
    _calibSize = other._calibSize;
    _calibEntryCount = other._calibEntryCount;
    _precision = other._precision;
    _sampleFrequency = other._sampleFrequency;
    _calibDateTime = other._calibDateTime;
    _calibVersion = other._calibVersion;
    std::copy(std::begin(other._sections), std::end(other._sections), std::begin(_sections));
    _dateTime = other._dateTime;
    // The swaps cannot throw, and the previous columns and entries are released with the local
    // vectors on return.
    _columns.swap(columns);
    _calibData.swap(calibData);
}

void SensorFileConfig::addColumn(const std::string& name, int typeCode)
{
    _columns.emplace_back(name, typeCode);
}

// The result is always true; a name without a type is left to typeCodeForName().
bool SensorFileConfig::addColumn(const std::string& name, const std::string& typeName)
{
    addColumn(name, typeCodeForName(typeName));
    return true;
}

// Removes every column with this name, as addColumn() does not prevent duplicates; without a match
// nothing changes.
void SensorFileConfig::removeColumn(const std::string& name)
{
    _columns.erase(std::remove_if(_columns.begin(), _columns.end(),
                                  [&](const Column& column) { return column.getName() == name; }),
                   _columns.end());
}

// The reference is into the column vector, so adding or removing columns can invalidate it.
const SensorFileConfig::Column& SensorFileConfig::getColumn(unsigned index) const
{
    if (index >= _columns.size())
        throw Poco::InvalidArgumentException("Index out of range!");
    return _columns[index];
}

// Gives the first column with the name; index is left untouched when there is none.
bool SensorFileConfig::findColumn(const std::string& name, unsigned& index) const
{
    for (std::size_t i = 0; i < _columns.size(); ++i)
        if (_columns[i].getName() == name)
        {
            index = static_cast<unsigned>(i);
            return true;
        }
    return false;
}

// Appends without looking for the name, so duplicates are possible and findCalibData() returns the
// first of them.
void SensorFileConfig::addCalibData(const std::string& name, const CvxMatrixXd& matrix)
{
    _calibData.emplace_back(new CalibData<CvxMatrixXd>(name, matrix));
}

void SensorFileConfig::addCalibData(const std::string& name, const CvxMatrixXi& matrix)
{
    _calibData.emplace_back(new CalibData<CvxMatrixXi>(name, matrix));
}

void SensorFileConfig::clearCalibData()
{
    _calibData.clear();
}

const SensorFileConfig::CalibDataBase& SensorFileConfig::getCalibData(unsigned index) const
{
    if (index >= _calibData.size())
        throw Poco::InvalidArgumentException("Index out of range!");
    return *_calibData[index];
}

// The index check is the one in getCalibData(), which throws when the index is out of range.
int SensorFileConfig::getCalibTypeCode(unsigned index) const
{
    return getCalibData(index).getTypeCode();
}

std::string SensorFileConfig::getCalibName(unsigned index) const
{
    return getCalibData(index).getName();
}

// An empty name is never found, even if an entry without a name exists.
int SensorFileConfig::findCalibData(const std::string& name) const
{
    if (name.empty())
        return -1;
    for (std::size_t i = 0; i < _calibData.size(); ++i)
        if (_calibData[i]->getName() == name)
            return static_cast<int>(i);
    return -1;
}

// Empties the contents only: section versions, byte order, precision, sample frequency and the
// calibration-only flag keep their values.
void SensorFileConfig::clear()
{
    _calibData.clear();
    _columns.clear();
    _dateTime = unsetDate();
    _calibDateTime = unsetDate();
}

std::string SensorFileConfig::valueToString(const Poco::Dynamic::Var& value, unsigned columnIndex,
                                            bool binary) const
{
    // An index past the columns gives an empty string here, where getColumn() throws.
    if (columnIndex >= _columns.size())
        return std::string();
    const Column& column = _columns[columnIndex];
    const int code = column.getTypeCode();
    // Codes 11 and 12 are the one-byte integers. In text they are widened first so that they come
    // out as numbers: 65 becomes "65", not the character "A".
    if (!binary && code == 11)
        return std::to_string(static_cast<unsigned>(value.convert<unsigned char>()));
    if (!binary && code == 12)
        return std::to_string(static_cast<int>(value.convert<signed char>()));
    std::string text = column.getValueType().toString(value, _precision, binary);
    if (!binary && (code == 8 || code == 9))
        trimFraction(text);
    return text;
}

int SensorFileConfig::readSectionMarker(std::istream& stream, bool binary)
{
    return MarkerFormat::read(*this, stream, binary);
}

void SensorFileConfig::writeSectionMarker(std::ostream& stream, bool binary, Section section) const
{
    MarkerFormat::write(*this, stream, binary, section);
}

void SensorFileConfig::writeHeaderSection(std::ostream& stream, bool binary) const
{
    if (binary)
        checkBinaryCounts();
    HeaderFormat::write(*this, stream, binary);
}

bool SensorFileConfig::readHeaderSection(std::istream& stream, bool binary)
{
    return HeaderFormat::read(*this, stream, binary);
}

// Not const, because CalibrationFormat::write() stores the new section size and entry count in
// this object.
void SensorFileConfig::writeCalibrationSection(std::ostream& stream, bool binary)
{
    if (binary)
        checkBinaryCounts();
    CalibrationFormat::write(*this, stream, binary);
}

bool SensorFileConfig::readCalibrationSection(std::istream& stream, bool binary)
{
    return CalibrationFormat::read(*this, stream, binary);
}

void SensorFileConfig::writeDataMarker(std::ostream& stream, bool binary) const
{
    // A calibration-only file has no data section, so it gets no marker for one.
    if (_calibrationOnly)
        return;
    if (!binary)
        stream << '\n';
    writeSectionMarker(stream, binary, DataSection);
}

// The binary form stores the column count in two bytes and an entry's row and
// column counts in one each: a cut count would corrupt the file.
void SensorFileConfig::checkBinaryCounts() const
{
    if (_columns.size() > 65535)
        throw Poco::DataFormatException("Data format is not supported!");
    // The legacy layout stores no row or column counts, so there is nothing to cut.
    if (isLegacyCalibration())
        return;
    for (const auto& entry : _calibData)
    {
        const CvxMatrixXd* doubles = doublesOf(*entry);
        const CvxMatrixXi* integers = integersOf(*entry);
        if (!doubles && !integers)
            throw Poco::DataFormatException("Data format is not supported!");
        const Eigen::Index rows = doubles ? doubles->rows() : integers->rows();
        const Eigen::Index cols = doubles ? doubles->cols() : integers->cols();
        // Cut to one byte, 256 rows would be stored as 0 and the reader would take the values for
        // the next entry.
        if (rows > 255 || cols > 255)
            throw Poco::DataFormatException("Data format is not supported!");
    }
}

// Versions such as 0x0100 and 0x0101 are legacy and 0x0200 is not; 0x8101 has to be named
// separately because it is above that limit.
bool SensorFileConfig::isLegacyCalibration() const
{
    const std::uint16_t version = _sections[CalibSection].version;
    return version < 0x0200 || version == 0x8101;
}

} // namespace SensorFile
