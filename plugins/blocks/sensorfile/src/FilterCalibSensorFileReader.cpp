/*
 * Loads calibration matrices from a sensor file and offers them on output pins, named after the
 * entries found or after names the user typed. Setting the path runs loadFile, which reads the
 * configuration into _config, rebuilds the pins by one of two routes chosen by the auto-detect
 * switch, and closes the file on the way out. Loading fills the pins but sends nothing; flushPins
 * does the sending, and loads first when _loaded is not set. processData is empty because property
 * callbacks drive the work.
 */
#include "Weft/Blocks/SensorFile/FilterCalibSensorFileReader.h"

#include "Weft/Blocks/NameList.h"
#include "Weft/Blocks/SensorFile/CalibEntries.h"

#include "Util/System/ScopeExit.h"

#include <Poco/Exception.h>
#include <Poco/Path.h>
#include <Poco/String.h>

#include <algorithm>

namespace Weft
{
namespace Blocks
{

namespace
{

using Callback = Core::AbstractProperty::ChangeCallback;

bool sameName(const std::string& a, const std::string& b)
{
    return Poco::icompare(a, b) == 0;
}

} // namespace

FilterCalibSensorFileReader::FilterCalibSensorFileReader(const std::string& name)
    : Filter(name, true), _autoDetect("Auto Detect Calibration Coefficients", &properties()),
      _manualNames("Manually Set Calibration Coefficients", &properties()),
      _binary("Binary", &properties()), _loadFile("Load File", &properties()),
      _flush("Flush", &properties()), _calibVersion("Calib Version", &properties())
{
    _autoDetect.set(true);
    _autoDetect.setIsSerializable(true);
    _autoDetect.setCallback(Callback(this, &FilterCalibSensorFileReader::onAutoDetectChanged));

    _manualNames.set(std::string());
    _manualNames.setIsSerializable(true);
    _manualNames.setIsWritable(false);
    // The validator doubles as the parser: it fills _coefficientNames, which createNamedPins
    // reads, so it has to run before the change callback does.
    _manualNames.setValidator(Core::ValueProperty<std::string>::Validator(
        this, &FilterCalibSensorFileReader::parseCoefficientNames));
    _manualNames.setCallback(
        Callback(this, &FilterCalibSensorFileReader::onCoefficientNamesChanged));

    // loadFile returns at once on an empty path, so setting the empty start value below opens no
    // file.
    _loadFile.setCallback(Callback(this, &FilterCalibSensorFileReader::loadFile));
    _loadFile.set(std::string());
    _loadFile.setIsSerializable(true);
    _loadFile.setIsInput(true);
    _loadFile.setFilter("*");
    _loadFile.setExpandVariables(true);

    _flush.setCallback(Callback(this, &FilterCalibSensorFileReader::flushPins));

    _binary.set(true);
    _binary.setIsSerializable(true);
    _binary.setCallback(Callback(this, &FilterCalibSensorFileReader::onBinaryChanged));

    _calibVersion.setIsWritable(true);
    _calibVersion.set(0);
    _calibVersion.setIsWritable(false);
}

FilterCalibSensorFileReader::~FilterCalibSensorFileReader()
{
    // The pins were built with a pointer to this block, so they go before the rest of it is torn
    // down.
    _outputPins.clear();
}

void FilterCalibSensorFileReader::processData() {}

void FilterCalibSensorFileReader::onAutoDetectChanged()
{
    _manualNames.setIsWritable(!_autoDetect.get());
}

void FilterCalibSensorFileReader::parseCoefficientNames(const std::string& text)
{
    _coefficientNames = splitNames(text);
}

void FilterCalibSensorFileReader::onCoefficientNamesChanged()
{
    if (!_autoDetect.get())
        createNamedPins();
}

void FilterCalibSensorFileReader::onBinaryChanged()
{
    // The next flush then reads the file again in the newly chosen mode instead of sending values
    // read in the old one.
    _loaded = false;
}

void FilterCalibSensorFileReader::createNamedPins()
{
    _outputPins.clear();
    for (const std::string& name : _coefficientNames)
    {
        _outputPins.push_back(std::make_unique<Pin>(name, this));
        // The matrix stays empty until a load fills it; a change of names alone reads no file.
        _outputPins.back()->data() = CvxMatrixXd();
    }
}

void FilterCalibSensorFileReader::loadFile()
{
    const std::string value = _loadFile.get();
    if (value.empty())
        return;
    _loaded = true;
    Poco::Path path(value);
    path.makeAbsolute();
    // A path that ends in a separator, such as "/data/", names a directory and has no file name.
    if (path.getFileName().empty())
        throw Poco::IOException("File not valid.");
    const std::string absolute = path.toString();

    if (_reader.isOpen())
        _reader.close();
    // Whatever happens below, the file is not held after the load.
    Util::System::ScopeExit closeReader([this] { _reader.close(); });
    _reader.open(absolute, _binary.get());
    if (!_reader.isOpen())
        throw Poco::IOException("File not valid.");

    _config = _reader.getConfig();
    _calibVersion.setIsWritable(true);
    _calibVersion.set(_config.getCalibVersion());
    _calibVersion.setIsWritable(false);
    _loadedPath = absolute;

    if (_autoDetect.get())
        offerAllEntries();
    else
        offerNamedEntries();
}

void FilterCalibSensorFileReader::offerAllEntries()
{
    _outputPins.clear();
    for (unsigned i = 0; i < _config.getCalibCount(); ++i)
    {
        _outputPins.push_back(std::make_unique<Pin>(_config.getCalibName(i), this));
        _outputPins.back()->data() = calibMatrix(_config.getCalibData(i));
    }
}

// Matches the typed names against the entries without regard to case. The check comes before
// createNamedPins, which drops the old pins, so a missing name leaves the pins as they were.
void FilterCalibSensorFileReader::offerNamedEntries()
{
    const unsigned count = _config.getCalibCount();
    // More names than entries fail at once: 3 names against 2 entries are refused even if one name
    // is typed twice. An empty list passes and gives no pins.
    const bool allFound = _coefficientNames.size() <= count &&
                          std::all_of(_coefficientNames.begin(), _coefficientNames.end(),
                                      [this, count](const std::string& name)
                                      {
                                          for (unsigned i = 0; i < count; ++i)
                                              if (sameName(name, _config.getCalibName(i)))
                                                  return true;
                                          return false;
                                      });
    if (!allFound)
        throw Poco::DataFormatException(
            "Impossible to find one or more Coeff(s) in the calibration file");
    createNamedPins();
    for (const auto& pin : _outputPins)
        // The last matching entry wins.
        for (unsigned i = 0; i < count; ++i)
            if (sameName(pin->getName(), _config.getCalibName(i)))
                pin->data() = calibMatrix(_config.getCalibData(i));
}

void FilterCalibSensorFileReader::flushPins()
{
    if (!_loaded)
        loadFile();
    Util::System::ScopeExit closeReader([this] { _reader.close(); });
    _reader.open(_loadedPath, _binary.get());
    if (!_reader.isOpen())
        return;
    // The values of the last load; the file only has to be readable still.
    for (const auto& pin : _outputPins)
        pin->flush();
}

} // namespace Blocks
} // namespace Weft
