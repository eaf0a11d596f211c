/*
 * Shows the content of a QRec2 calibration file on a fixed set of output pins, with its date and
 * version as read-only properties. A load first puts the defaults in place, then reads the file,
 * replaces them and sends; an empty path sends the defaults. One index runs through pins, default
 * matrices and file fields, so the order of calibPinNames has to fit the other two.
 */
#include "Weft/Blocks/SensorFile/FilterQRec2CalibReader.h"

#include "Weft/Blocks/SensorFile/BlockSetValue.h"
#include "Weft/Blocks/SensorFile/FileToWrite.h"
#include "Weft/Blocks/SensorFile/QRec2CalibFile.h"
#include "Weft/Blocks/SensorFile/QRec2Profile.h"

#include <Poco/Exception.h>

namespace Weft
{
namespace Blocks
{

namespace
{
const char* const kNoDate = "00/00/00, 00:00:00";
constexpr unsigned int kNoVersion = 255;
} // namespace

FilterQRec2CalibReader::FilterQRec2CalibReader(const std::string& name)
    : Filter(name, true), _loadFile("Load File", &properties()), _version("Version", &properties()),
      _dateTime("Date/Time Calib", &properties()), _flush("Flush", &properties())
{
    // The pins come first because loadFile, installed as a callback below, fills them.
    for (const std::string& pin : QRec2::calibPinNames())
        _pins.push_back(std::make_unique<Pin>(pin, this));
    _version.setIsWritable(false);
    _dateTime.setIsWritable(false);
    _loadFile.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterQRec2CalibReader::loadFile));
    _loadFile.set(std::string());
    _loadFile.setIsInput(true);
    _loadFile.setFilter("*");
    _loadFile.setExpandVariables(true);
    _flush.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterQRec2CalibReader::flushCalibration));
}

FilterQRec2CalibReader::~FilterQRec2CalibReader() = default;

void FilterQRec2CalibReader::processData() {}

void FilterQRec2CalibReader::resetCalibration()
{
    for (std::size_t i = 0; i < _pins.size(); ++i)
        _pins[i]->data() = QRec2::defaultCalibMatrix(i);
    setReadOnly(_dateTime, kNoDate);
    setReadOnly(_version, kNoVersion);
}

void FilterQRec2CalibReader::loadFile()
{
    // Done before the read, so that after a failed one the pins and properties show defaults and
    // not the previous file. The exception skips the flush, so these defaults wait for the next
    // one.
    resetCalibration();
    const std::string value = _loadFile.get();
    if (value.empty())
    {
        flushCalibration();
        return;
    }
    const std::string path = absoluteFilePath(value);
    // Read into a local object, so a file that breaks off halfway puts nothing on the pins.
    QRec2CalibFile file;
    try
    {
        file.read(path);
    }
    catch (const Poco::Exception&)
    {
        throw Poco::IOException("Impossible to read data, file is corrupted");
    }
    show(file);
    flushCalibration();
}

void FilterQRec2CalibReader::show(const QRec2CalibFile& file)
{
    setReadOnly(_dateTime, file.getDateText());
    setReadOnly(_version, file.getVersion());
    for (std::size_t i = 0; i < _pins.size(); ++i)
        _pins[i]->data() = file.getMatrix(i);
}

void FilterQRec2CalibReader::flushCalibration()
{
    for (const auto& pin : _pins)
        pin->flush();
}

} // namespace Blocks
} // namespace Weft
