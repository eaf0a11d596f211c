/*
 * Saves the matrices of up to 20 calibration inputs as a calibration-only sensor file when Save is
 * triggered. saveFile builds the configuration from the inputs, lets the sensor file writer
 * produce a temporary file, and hands its bytes to the atomic writer for the real path.
 * _lastCalibValues goes with the input group into addCalibEntries, so it is cut whenever the group
 * becomes shorter than it.
 */
#include "Weft/Blocks/SensorFile/FilterCalibSensorFileWriter.h"

#include "Weft/Blocks/SensorFile/CalibEntries.h"
#include "Weft/Blocks/SensorFile/FileToWrite.h"

#include "SensorFile/SensorFileConfig.h"
#include "SensorFile/SensorFileWriter.h"
#include "Util/System/AtomicFileWriter.h"

#include <Poco/DateTime.h>
#include <Poco/Exception.h>
#include <Poco/FileStream.h>
#include <Poco/StreamCopier.h>
#include <Poco/TemporaryFile.h>

#include <sstream>

namespace Weft
{
namespace Blocks
{

namespace
{

using Callback = Core::AbstractProperty::ChangeCallback;

// Poco file streams open in binary mode, so the bytes come back unchanged.
std::string readWhole(const std::string& path)
{
    Poco::FileInputStream stream(path);
    std::ostringstream contents;
    Poco::StreamCopier::copyStream(stream, contents);
    return contents.str();
}

} // namespace

FilterCalibSensorFileWriter::FilterCalibSensorFileWriter(const std::string& name)
    : Filter(name, true), _binary("Binary", &properties()), _fileName("File Name", &properties()),
      _save("Save", &properties()), _calibVersion("Calib Version", &properties()),
      _calibPinsNumber("Calib Pins Number", &properties()),
      _calibPins(*this, _calibPinsNumber, calibInputNames(), calibTypeNames())
{
    setUpFileToWrite(_fileName);

    _save.setCallback(Callback(this, &FilterCalibSensorFileWriter::saveFile));

    _binary.setIsSerializable(true);
    _binary.set(true);

    _calibVersion.setIsWritable(true);
    _calibVersion.set(2);
    _calibVersion.setIsWritable(false);

    _calibPinsNumber.setMinimum(0);
    _calibPinsNumber.setMaximum(20);
    _calibPinsNumber.setStep(1);
    _calibPinsNumber.set(0);
    _calibPinsNumber.setIsSerializable(true);
    _calibPinsNumber.setCallback(
        Callback(this, &FilterCalibSensorFileWriter::onCalibPinsNumberChanged));
}

FilterCalibSensorFileWriter::~FilterCalibSensorFileWriter() = default;

void FilterCalibSensorFileWriter::processData() {}

// New inputs come last in the bag, after the count.
void FilterCalibSensorFileWriter::onCalibPinsNumberChanged()
{
    const auto wanted = static_cast<std::size_t>(_calibPinsNumber.get());
    _calibPins.resize(wanted);
    // Values of removed inputs are dropped, so that an input added later does not meet a leftover:
    // with 5 values held, going down to 3 inputs keeps the first 3. Growing leaves the list as it
    // is.
    if (_lastCalibValues.size() > _calibPins.size())
        _lastCalibValues.resize(_calibPins.size());
    _calibPinCount = static_cast<unsigned int>(wanted);
}

void FilterCalibSensorFileWriter::saveFile()
{
    const std::string path = fileToWrite(_fileName.get());
    SensorFile::SensorFileConfig config;
    config.setCalibrationOnly(true);
    config.setCalibDateTime(Poco::DateTime());
    config.setCalibVersion(2);
    addCalibEntries(_calibPins, _lastCalibValues, config,
                    "Calib type is not compatible with Calibration file format");

    // The file is made aside and then put in place in one step, so that a
    // failed save leaves an earlier calibration file as it was.
    Poco::TemporaryFile made;
    {
        // The file is closed, and the writer gone, before readWhole opens it.
        SensorFile::SensorFileWriter writer;
        writer.open(made.path(), config, _binary.get(), true);
        // The message names the path the user chose, though the file that failed to open is the
        // temporary one.
        if (!writer.isOpen())
            throw Poco::IOException("Problem while openning : " + path);
        writer.close();
    }
    Util::System::AtomicFileWriter::save(path, readWhole(made.path()));
}

} // namespace Blocks
} // namespace Weft
