#include "Weft/Blocks/SensorFile/FilterReplaySensorFile.h"

#include "Weft/Blocks/NameList.h"
#include "Weft/Blocks/SensorFile/BlockSetValue.h"
#include "Weft/Blocks/SensorFile/CalibEntries.h"
#include "Weft/Core/Synchronizer.h"

#include "SensorFile/CalibData.h"

#include <Poco/Exception.h>
#include <Poco/Path.h>

#include <algorithm>
#include <functional>

namespace Weft
{
namespace Blocks
{

namespace
{

using MemberCallback = Core::AbstractProperty::ChangeCallback;

bool containsAll(const std::vector<std::string>& names, std::size_t available,
                 const std::function<bool(const std::string&)>& found)
{
    return names.size() <= available && std::all_of(names.begin(), names.end(), found);
}

} // namespace

class FilterReplaySensorFile::BusyScope
{
public:
    explicit BusyScope(FilterReplaySensorFile& block) : _block(block)
    {
        std::lock_guard<std::mutex> lock(_block._mutex);
        ++_block._busy;
    }
    ~BusyScope()
    {
        std::lock_guard<std::mutex> lock(_block._mutex);
        --_block._busy;
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    FilterReplaySensorFile& _block;
};

FilterReplaySensorFile::FilterReplaySensorFile(const std::string& name)
    : Filter(name, true), _autoDetect("Auto Detect Output", &properties()),
      _minSize("MinSize AutoDetectName", &properties()),
      _manualColumnNames("Manually Set ColsName", &properties()),
      _manualCalibNames("Manually Set Calibs Name", &properties()),
      _binary("Binary", &properties()), _loadFile("Load File", &properties()),
      _reloadFile("Reload File", &properties()), _frequencyShown("Frequency", &properties()),
      _calibVersion("Calib Version", &properties()), _replay("Replay", &properties()),
      _pause("Pause", &properties()), _autoReplay("AutoReplay", &properties()),
      _timeStampMode("TimeStampMode", &properties()),
      _fileTimeStamp("EnableFileTimeStamp", &properties()),
      _timeStampColName("TimeStampColName", &properties()),
      _sampleDelay("SampleDelay", &properties()), _quickProcess("QuickProcess", &properties())
{
    _autoDetect.set(true);
    _autoDetect.setCallback(MemberCallback(this, &FilterReplaySensorFile::onAutoDetectChanged));
    _minSize.setMinimum(1);
    _minSize.setMaximum(30);
    _minSize.setStep(1);
    _minSize.set(3);
    for (const Core::ValueProperty<std::string>* names : {&_manualColumnNames, &_manualCalibNames})
    {
        names->set(std::string());
        names->setIsWritable(false);
        names->setCallback(MemberCallback(this, &FilterReplaySensorFile::onManualNamesChanged));
    }
    _manualColumnNames.setValidator(Core::ValueProperty<std::string>::Validator(
        this, &FilterReplaySensorFile::checkManualColumnNames));
    _manualCalibNames.setValidator(Core::ValueProperty<std::string>::Validator(
        this, &FilterReplaySensorFile::checkManualCalibNames));
    _binary.set(true);
    _binary.setCallback(MemberCallback(this, &FilterReplaySensorFile::onBinaryChanged));

    _loadFile.setFilter("*");
    _loadFile.setExpandVariables(true);
    _loadFile.setIsInput(true);
    _loadFile.setCallback(MemberCallback(this, &FilterReplaySensorFile::loadFile));
    _reloadFile.setCallback(MemberCallback(this, &FilterReplaySensorFile::loadFile));

    _frequencyShown.set(0.0);
    _frequencyShown.setIsWritable(false);
    _calibVersion.set(0);
    _calibVersion.setIsWritable(false);

    _replay.set(false);
    _replay.setIsSerializable(false);
    _replay.setValidator(
        Core::ValueProperty<bool>::Validator(this, &FilterReplaySensorFile::checkReplay));
    _replay.setCallback(MemberCallback(this, &FilterReplaySensorFile::onReplayChanged));
    _pause.set(false);
    _pause.setIsSerializable(false);
    _autoReplay.set(false);

    _timeStampMode.addChoice("FrameNumber");
    _timeStampMode.addChoice("Ticks");
    _timeStampMode.set(ReplayClock::FrameNumber);
    _fileTimeStamp.set(true);
    _fileTimeStamp.setCallback(
        MemberCallback(this, &FilterReplaySensorFile::onFileTimeStampChanged));
    _timeStampColName.set("COUNT");
    _timeStampColName.setValidator(Core::ValueProperty<std::string>::Validator(
        this, &FilterReplaySensorFile::checkTimeStampColName));
    _sampleDelay.setMinimum(0);
    _sampleDelay.setMaximum(1000);
    _sampleDelay.setStep(1);
    _sampleDelay.set(10);
    _sampleDelay.setIsWritable(false);
    _quickProcess.set(false);

    // With no name: nothing to open; "Replay", "Pause" and "AutoReplay" go read-only.
    _loadFile.set(std::string());
}

FilterReplaySensorFile::~FilterReplaySensorFile()
{
    BusyScope busy(*this);
    removeDataPins();
    removeCalibPins();
}

void FilterReplaySensorFile::onAutoDetectChanged()
{
    const bool automatic = _autoDetect.get();
    _manualColumnNames.setIsWritable(!automatic);
    _manualCalibNames.setIsWritable(!automatic);
    _minSize.setIsWritable(automatic);
    _parametersChanged = true;
    if (!automatic)
        makeManualPins();
}

void FilterReplaySensorFile::checkManualColumnNames(const std::string& text)
{
    _manualColumns = splitNames(text);
}

void FilterReplaySensorFile::checkManualCalibNames(const std::string& text)
{
    _manualCalibs = splitNames(text);
}

void FilterReplaySensorFile::onManualNamesChanged()
{
    if (!_autoDetect.get())
        makeManualPins();
    _parametersChanged = true;
}

void FilterReplaySensorFile::makeManualPins()
{
    BusyScope busy(*this);
    removeDataPins();
    removeCalibPins();
    createManualDataPins();
    createManualCalibPins();
}

void FilterReplaySensorFile::onBinaryChanged()
{
    _replay.setIsWritable(false);
    _autoReplay.setIsWritable(false);
    _parametersChanged = true;
}

void FilterReplaySensorFile::onFileTimeStampChanged()
{
    const bool fromFile = _fileTimeStamp.get();
    _timeStampColName.setIsWritable(fromFile);
    _sampleDelay.setIsWritable(!fromFile);
}

void FilterReplaySensorFile::checkTimeStampColName(const std::string& text)
{
    _timeStampColumn = firstName(text);
}

void FilterReplaySensorFile::resetReplay()
{
    _frequency = 0.0;
    _clock.restart();
    _wait.cancel();
    for (const Core::ValueProperty<bool>* flag : {&_replay, &_pause, &_autoReplay})
        setReadOnly(*flag, false);
}

void FilterReplaySensorFile::loadFile()
{
    BusyScope busy(*this);
    resetReplay();
    const std::string name = _loadFile.get();
    if (name.empty())
        return;
    Poco::Path path(name);
    path.makeAbsolute();
    bool valid = false;
    if (!path.getFileName().empty())
    {
        if (_reader.isOpen())
            _reader.close();
        _reader.open(path.toString(), _binary.get());
        if (_reader.isOpen())
        {
            openFile();
            valid = true;
        }
    }
    _replay.setIsWritable(valid);
    _autoReplay.setIsWritable(valid);
    const bool timed = _frequency != 0.0;
    _fileTimeStamp.setIsWritable(timed);
    _timeStampColName.setIsWritable(timed);
    _sampleDelay.setIsWritable(!timed);
    if (!valid)
        throw Poco::IOException("File not valid.");
}

// Takes the open file's description and makes or fills the pins.
void FilterReplaySensorFile::openFile()
{
    _config = _reader.getConfig();
    _frequency = _config.getSampleFrequency();
    setReadOnly(_frequencyShown, _frequency);
    setReadOnly(_calibVersion, _config.getCalibVersion());

    const unsigned columns = _config.getColumnCount();
    bool named = columns >= 2;
    for (unsigned i = 0; named && i < columns; ++i)
        named = !_config.getColumn(i).getName().empty();
    if (!named)
        throw Poco::DataException("File format is not valid");
    if (_autoDetect.get())
    {
        removeDataPins();
        removeCalibPins();
        createAutoDataPins();
        createAutoCalibPins();
    }
    else
    {
        unsigned index = 0;
        if (!containsAll(_manualColumns, columns,
                         [this, &index](const std::string& column)
                         { return _config.findColumn(column, index); }))
            throw Poco::DataException("Impossible to find one or more ColName(s) in the file");
        if (!containsAll(_manualCalibs, _config.getCalibCount(),
                         [this](const std::string& calib)
                         { return _config.findCalibData(calib) >= 0; }))
            throw Poco::DataException("Impossible to find one or more CalibColName(s) in the file");
        fillManualCalibPins();
    }
    _row.assign(columns, 0.0);
    _parametersChanged = false;
}

void FilterReplaySensorFile::removeDataPins()
{
    BusyScope busy(*this);
    _dataPins.clear();
    _groups.clear();
}

void FilterReplaySensorFile::removeCalibPins()
{
    BusyScope busy(*this);
    _calibPins.clear();
}

void FilterReplaySensorFile::createAutoDataPins()
{
    BusyScope busy(*this);
    std::vector<std::string> columns;
    for (unsigned i = 0; i < _config.getColumnCount(); ++i)
        columns.push_back(_config.getColumn(i).getName());
    _groups = groupColumns(columns, _minSize.get());
    for (const ColumnGroup& group : _groups)
    {
        _dataPins.push_back(std::make_unique<Core::OutputPin<CvxMatrixXd>>(group.name, this));
        _dataPins.back()->data() = CvxMatrixXd::Zero(1, group.width);
    }
    _parametersChanged = true;
}

void FilterReplaySensorFile::createAutoCalibPins()
{
    BusyScope busy(*this);
    for (unsigned i = 0; i < _config.getCalibCount(); ++i)
    {
        const CvxMatrixXd value = calibMatrix(_config.getCalibData(i));
        _calibPins.push_back(
            std::make_unique<Core::OutputPin<CvxMatrixXd>>(_config.getCalibName(i), this));
        _calibPins.back()->data() = value;
    }
}

void FilterReplaySensorFile::createManualDataPins()
{
    BusyScope busy(*this);
    _groups.clear();
    for (const std::string& column : _manualColumns)
    {
        _groups.push_back({column, 1});
        _dataPins.push_back(std::make_unique<Core::OutputPin<CvxMatrixXd>>(column, this));
        _dataPins.back()->data() = CvxMatrixXd::Zero(1, 1);
    }
    _parametersChanged = true;
}

void FilterReplaySensorFile::createManualCalibPins()
{
    BusyScope busy(*this);
    for (const std::string& calib : _manualCalibs)
    {
        _calibPins.push_back(std::make_unique<Core::OutputPin<CvxMatrixXd>>(calib, this));
        _calibPins.back()->data() = CvxMatrixXd::Zero(1, 1);
    }
    _parametersChanged = true;
}

// Manual calibration names list the file's entries from the first, in order.
void FilterReplaySensorFile::fillManualCalibPins()
{
    for (const std::string& calib : _manualCalibs)
    {
        const int index = _config.findCalibData(calib);
        if (index < 0 || static_cast<std::size_t>(index) >= _calibPins.size())
            throw Poco::DataException("Calib data with name : " + calib +
                                      ", cannot be created has output pin!");
        Core::OutputPin<CvxMatrixXd>& pin = *_calibPins[static_cast<std::size_t>(index)];
        if (pin.getName() != calib)
            throw Poco::DataException("Error, Calib pin has unexpected name! Name found: " +
                                      pin.getName());
        pin.data() = calibMatrix(_config.getCalibData(static_cast<unsigned>(index)));
    }
}

void FilterReplaySensorFile::flushCalibPins()
{
    for (const auto& pin : _calibPins)
        pin->flush();
}

void FilterReplaySensorFile::checkReplay(const bool& replay)
{
    if (!replay)
        return;
    _clock.restart();
    _wait.cancel();
    Core::Synchronizer::DisablerLocker lock(getSynchronizer(), nullptr);
    if (_parametersChanged)
        throw Poco::IOException("parameters has changed, you must Load/Reload your file!");
    if (_reader.isOpen())
    {
        _reader.rewind();
        flushCalibPins();
    }
}

void FilterReplaySensorFile::onReplayChanged()
{
    // Without an open file a replay does not start.
    if (_replay.get() && !_reader.isOpen())
    {
        _replay.set(false);
        return;
    }
    setWritableLocks(_replay.get());
}

void FilterReplaySensorFile::setWritableLocks(bool replaying)
{
    for (const Core::ValueProperty<bool>* flag :
         {&_autoDetect, &_binary, &_autoReplay, &_fileTimeStamp, &_quickProcess})
        flag->setIsWritable(!replaying);
    _loadFile.setIsWritable(!replaying);
    _reloadFile.setIsWritable(!replaying);
    _timeStampMode.setIsWritable(!replaying);
    const bool automatic = _autoDetect.get();
    const bool fromFile = _fileTimeStamp.get();
    _manualColumnNames.setIsWritable(!replaying && !automatic);
    _manualCalibNames.setIsWritable(!replaying && !automatic);
    _minSize.setIsWritable(!replaying && automatic);
    _timeStampColName.setIsWritable(!replaying && fromFile);
    _sampleDelay.setIsWritable(!replaying && !fromFile);
    if (replaying)
        _pause.setIsWritable(true);
    else
        setReadOnly(_pause, false);
}

} // namespace Blocks
} // namespace Weft
