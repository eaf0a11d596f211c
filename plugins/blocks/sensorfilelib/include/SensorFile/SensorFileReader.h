// Opens a sensor file, reads its header and calibration section into the
// configuration, and hands out the data values one at a time.
#pragma once

#include "SensorFile/SensorFileIo.h"

#include <Poco/Dynamic/Var.h>
#include <Poco/FileStream.h>

#include <memory>
#include <string>

namespace SensorFile
{

class SensorFileReader : public SensorFileIo
{
public:
    SensorFileReader();
    ~SensorFileReader() override;

    // Nothing happens while a file is open. The POCO file exception when the
    // file cannot be opened; Poco::DataFormatException naming the file when its
    // sections are not a sensor file's in the given form, when a field does not
    // read (an unknown column type, a column without one: "..., column '<name>'
    // has no type", ...) or when a text field is longer than the format allows
    // ("..., line <n>: ..."). The reader is closed after either.
    void open(const std::string& path, bool binary);
    void close();
    // Back to the first value; the value counter is kept.
    void rewind();
    // The data has ended, or the file holds nothing more that reads.
    bool isEof() const;

    // One value of the current column's own type. False, reading nothing, on
    // a closed reader or one in write mode.
    bool readValue(Poco::Dynamic::Var& value);
    // One value of the current column as a double; a double that does not
    // read leaves value unchanged.
    bool readDouble(double& value);
    // count values into values[0 .. count-1]; false on a closed reader.
    bool readRow(double* values, int count);

private:
    enum class Sections
    {
        Read,
        Misplaced, // a later section is not the one expected, or the header is cut short
        NoneFirst, // no header or calibration section where the file starts
    };
    Sections readSections();
    // "Format error in file : '<path>'", which every format error begins with.
    std::string formatErrorText() const;
    [[noreturn]] void formatError(bool checkBinaryMode);
    const SensorFileConfig::Column* currentColumn() const;
    template <typename T> T readText();
    template <typename T> bool readTextNumber(T& value);

    std::unique_ptr<Poco::FileInputStream> _stream;
    std::streampos _dataStart = 0;
};

} // namespace SensorFile
