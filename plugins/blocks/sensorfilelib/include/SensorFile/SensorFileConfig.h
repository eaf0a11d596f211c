// The header and calibration section of a sensor file in memory: columns,
// sample frequency, dates and calibration entries, and the reading and
// writing of those sections in the binary and the text form.
#pragma once

#include "SensorFile/CalibData.h"
#include "SensorFile/Column.h"

#include <Poco/DateTime.h>
#include <Poco/Dynamic/Var.h>

#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace SensorFile
{

class SensorFileConfig
{
public:
    typedef SensorFile::Column Column;
    typedef SensorFile::CalibDataBase CalibDataBase;
    template <typename T> using CalibData = SensorFile::CalibData<T>;

    // What readSectionMarker found.
    enum Section
    {
        HeaderSection = 0,
        CalibSection = 1,
        DataSection = 2,
        NoSection = 3
    };

    SensorFileConfig();
    SensorFileConfig(const SensorFileConfig& other);
    SensorFileConfig& operator=(const SensorFileConfig& other);
    virtual ~SensorFileConfig();

    // Columns. Unknown types: Poco::DataFormatException, nothing added.
    void addColumn(const std::string& name, int typeCode);
    bool addColumn(const std::string& name, const std::string& typeName);
    bool addColumn(const std::string& name, const char* typeName)
    {
        return addColumn(name, std::string(typeName));
    }
    void removeColumn(const std::string& name);
    unsigned getColumnCount() const { return static_cast<unsigned>(_columns.size()); }
    // Poco::InvalidArgumentException for an index out of range.
    const Column& getColumn(unsigned index) const;
    bool findColumn(const std::string& name, unsigned& index) const;
    std::uint64_t getHeaderSize() const
    {
        return 40 + 34 * static_cast<std::uint64_t>(_columns.size());
    }

    // Calibration entries, owned by the configuration.
    void addCalibData(const std::string& name, const CvxMatrixXd& matrix);
    void addCalibData(const std::string& name, const CvxMatrixXi& matrix);
    void clearCalibData();
    unsigned getCalibCount() const { return static_cast<unsigned>(_calibData.size()); }
    // Poco::InvalidArgumentException for an index out of range.
    const CalibDataBase& getCalibData(unsigned index) const;
    int getCalibTypeCode(unsigned index) const;
    std::string getCalibName(unsigned index) const;
    // -1 when no entry has the name, or the name is empty.
    int findCalibData(const std::string& name) const;
    std::uint64_t getCalibSize() const { return _calibSize; }
    std::uint64_t getCalibEntryCount() const { return _calibEntryCount; }

    void setDateTime(const Poco::DateTime& value) { _dateTime = value; }
    const Poco::DateTime& getDateTime() const { return _dateTime; }
    void setCalibDateTime(const Poco::DateTime& value) { _calibDateTime = value; }
    const Poco::DateTime& getCalibDateTime() const { return _calibDateTime; }
    void setSampleFrequency(double value) { _sampleFrequency = value; }
    double getSampleFrequency() const { return _sampleFrequency; }
    void setPrecision(unsigned short value) { _precision = value; }
    unsigned short getPrecision() const { return _precision; }
    void setCalibVersion(unsigned short value) { _calibVersion = value; }
    unsigned short getCalibVersion() const { return _calibVersion; }
    void setCalibrationOnly(bool value) { _calibrationOnly = value; }
    bool isCalibrationOnly() const { return _calibrationOnly; }
    bool isBigEndian() const { return _bigEndian; }
    // The format version of a section, as read from its marker or to be written.
    std::uint16_t getSectionVersion(Section section) const { return _sections[section].version; }
    void setSectionVersion(Section section, std::uint16_t version)
    {
        _sections[section].version = version;
    }

    // A date that was never given.
    static Poco::DateTime unsetDate() { return Poco::DateTime(0.0); }
    static bool isUnset(const Poco::DateTime& value) { return value == unsetDate(); }

    // Removes columns and calibration entries and unsets both dates.
    void clear();

    // The text (or bytes) of one value for a column; empty for an index beyond
    // the columns or a value that does not convert. In the text form, codes 11
    // and 12 let the conversion error through.
    std::string valueToString(const Poco::Dynamic::Var& value, unsigned columnIndex,
                              bool binary) const;

    // Section operations of the reader and writer.
    // Returns a Section; may switch the byte order used for reading.
    int readSectionMarker(std::istream& stream, bool binary);
    // Poco::DataFormatException, before anything is written, when the binary
    // form cannot hold the columns or calibration entries.
    void writeHeaderSection(std::ostream& stream, bool binary) const;
    // False when the binary columns end with the stream;
    // Poco::DataFormatException "column '<name>' has no type" for a column
    // without one.
    bool readHeaderSection(std::istream& stream, bool binary);
    void writeCalibrationSection(std::ostream& stream, bool binary);
    // False when a count in the section cannot be right for the bytes left.
    bool readCalibrationSection(std::istream& stream, bool binary);
    // Nothing for a calibration-only configuration.
    void writeDataMarker(std::ostream& stream, bool binary) const;

private:
    friend class MarkerFormat;
    friend class HeaderFormat;
    friend class CalibrationFormat;
    friend class LegacyCalibrationFormat;

    struct SectionMarker
    {
        std::uint32_t magic[3];
        std::uint16_t id;
        std::uint16_t version;
    };

    void writeSectionMarker(std::ostream& stream, bool binary, Section section) const;
    void checkBinaryCounts() const;
    bool isLegacyCalibration() const;
    void copyFrom(const SensorFileConfig& other);

    bool _bigEndian = true;
    bool _calibrationOnly = false;
    std::uint64_t _calibSize = 31;
    std::uint64_t _calibEntryCount = 0;
    unsigned short _precision = 5;
    double _sampleFrequency = 200.0;
    Poco::DateTime _calibDateTime;
    unsigned short _calibVersion = 2;
    SectionMarker _sections[3];
    Poco::DateTime _dateTime;
    std::vector<Column> _columns;
    std::vector<std::unique_ptr<CalibDataBase>> _calibData;
};

} // namespace SensorFile
