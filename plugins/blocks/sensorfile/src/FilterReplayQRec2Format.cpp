#include "Weft/Blocks/SensorFile/FilterReplayQRec2Format.h"

#include "Weft/Blocks/SensorFile/BlockSetValue.h"
#include "Weft/Blocks/SensorFile/QRec2Profile.h"
#include "Weft/Core/Synchronizer.h"

#include <Poco/Exception.h>
#include <Poco/Path.h>

namespace Weft
{
namespace Blocks
{

namespace
{
using ReplayCallback = Core::AbstractProperty::ChangeCallback;
}

FilterReplayQRec2Format::FilterReplayQRec2Format(const std::string& name)
    : Filter(name, true), _acc("3a", this), _accGain("3aGain", this), _accOffset("3aOff", this),
      _mag("3m", this), _magGain("3mGain", this), _magOffset("3mOff", this),
      _frameNumber("FrameNumber", this), _button("Button", this),
      _loadFile("Load File", &properties()), _replay("Replay", &properties()),
      _pause("Pause", &properties()), _autoReplay("AutoReplay", &properties()),
      _keepFileFrequency("Keep file frequency", &properties()),
      _forceTicks("Force Ticks", &properties()), _sampleDelay("SampleDelay", &properties()),
      _recordFrequency("RecordFrequency", &properties()),
      _calibVersion("Calib Version", &properties())
{
    for (Pin* pin : {&_acc, &_accOffset, &_mag, &_magOffset, &_frameNumber})
        pin->data() = CvxMatrixXd::Zero(1, 3);
    for (Pin* pin : {&_accGain, &_magGain})
        pin->data() = CvxMatrixXd::Identity(3, 3);
    _button.data() = CvxMatrixXd::Zero(1, 1);

    _loadFile.setCallback(ReplayCallback(this, &FilterReplayQRec2Format::loadFile));
    _loadFile.set(std::string());
    _loadFile.setIsInput(true);
    _loadFile.setFilter("*");
    _loadFile.setExpandVariables(true);
    _replay.setIsSerializable(false);
    _pause.setIsSerializable(false);
    _replay.setCallback(ReplayCallback(this, &FilterReplayQRec2Format::onReplayChanged));
    _replay.setValidator(
        Core::ValueProperty<bool>::Validator(this, &FilterReplayQRec2Format::validateReplay));
    _keepFileFrequency.setCallback(
        ReplayCallback(this, &FilterReplayQRec2Format::onKeepFileFrequencyChanged));
    _forceTicks.setCallback(ReplayCallback(this, &FilterReplayQRec2Format::onForceTicksChanged));
    _sampleDelay.setMinimum(0);
    _sampleDelay.setMaximum(1000);
    _sampleDelay.setStep(1);
    setReadOnly(_sampleDelay, 10);
    setReadOnly(_recordFrequency, 0.0);
    setReadOnly(_calibVersion, 0);
}

FilterReplayQRec2Format::~FilterReplayQRec2Format()
{
    removeGyroPins();
}

void FilterReplayQRec2Format::resetAll()
{
    _frequency = 0.0;
    _gyro = false;
    for (const Core::ValueProperty<bool>* option :
         {&_replay, &_pause, &_autoReplay, &_forceTicks, &_keepFileFrequency})
        setReadOnly(*option, false);
    // The callbacks of the sets above open some of the flags again.
    for (const Core::ValueProperty<bool>* option :
         {&_replay, &_pause, &_autoReplay, &_forceTicks, &_keepFileFrequency})
        option->setIsWritable(false);
    _sampleDelay.setIsWritable(false);
    _recordFrequency.setIsWritable(false);
    _calibVersion.setIsWritable(false);
    resetState();
}

void FilterReplayQRec2Format::resetState()
{
    _clock.restart();
    _wait.cancel();
    _lossCounter.reset();
    for (std::size_t i = 0; i < _calibration.size(); ++i)
        _calibration[i] = QRec2::defaultCalibMatrix(i);
    std::fill(_record.begin(), _record.end(), 0.0);
}

void FilterReplayQRec2Format::loadFile()
{
    resetAll();
    const std::string name = _loadFile.get();
    if (name.empty())
        return;
    Poco::Path path(name);
    path.makeAbsolute();
    const bool named = !path.getFileName().empty();
    if (named)
        openRecording(path.toString());
    const bool valid = named && _reader.isOpen();
    for (const Core::ValueProperty<bool>* option : {&_replay, &_autoReplay, &_forceTicks})
        option->setIsWritable(valid);
    _sampleDelay.setIsWritable(valid);
    _keepFileFrequency.setIsWritable(valid && hasFileFrequency());
    if (!valid)
        throw Poco::IOException("File not valid.");
}

// Errors of the file layer pass as they are; a file that is not a recording
// of the profile leaves the options read-only.
void FilterReplayQRec2Format::openRecording(const std::string& path)
{
    if (_reader.isOpen())
        _reader.close();
    _reader.open(path, true);
    if (!_reader.isOpen())
        return;
    _config = _reader.getConfig();
    _frequency = _config.getSampleFrequency();
    setReadOnly(_recordFrequency, _frequency);
    setReadOnly(_calibVersion, _config.getCalibVersion());
    if (!validateLayout())
        throw Poco::DataException("File format is not valid");
    if (_gyro)
        createGyroPins();
    else
        removeGyroPins();
    _record.assign(_config.getColumnCount(), 0.0);
}

bool FilterReplayQRec2Format::validateLayout()
{
    bool gyro = false;
    const bool accepted = QRec2::acceptsLayout(_config, gyro);
    _gyro = gyro;
    return accepted;
}

void FilterReplayQRec2Format::createGyroPins()
{
    removeGyroPins();
    const std::pair<const char*, CvxMatrixXd> pins[] = {{"3g", CvxMatrixXd::Zero(1, 3)},
                                                        {"3gGain", CvxMatrixXd::Identity(3, 3)},
                                                        {"3gOff", CvxMatrixXd::Zero(1, 3)}};
    for (const auto& [name, value] : pins)
    {
        _gyroPins.push_back(std::make_unique<Pin>(name, this));
        _gyroPins.back()->data() = value;
    }
}

void FilterReplayQRec2Format::removeGyroPins()
{
    _gyroPins.clear();
}

void FilterReplayQRec2Format::validateReplay(const bool& replay)
{
    if (!replay)
        return;
    resetState();
    Core::Synchronizer::DisablerLocker lock(getSynchronizer(), nullptr);
    if (_reader.isOpen())
    {
        _reader.rewind();
        loadCalibration();
    }
}

// Entries holding fewer values than the pins take leave the rest at the
// identity and zeros.
void FilterReplayQRec2Format::loadCalibration()
{
    std::vector<CvxMatrixXd*> targets;
    const std::size_t count = _gyro ? 6 : 4;
    for (std::size_t i = 0; i < count; ++i)
        targets.push_back(&_calibration[i]);
    QRec2::fillCalibration(_config, targets);
}

void FilterReplayQRec2Format::onReplayChanged()
{
    const bool replaying = _replay.get();
    _pause.setIsWritable(true);
    if (!replaying)
    {
        _pause.set(false);
        _pause.setIsWritable(false);
    }
    _loadFile.setIsWritable(!replaying);
    _autoReplay.setIsWritable(!replaying);
    if (replaying)
    {
        for (const Core::ValueProperty<bool>* option : {&_keepFileFrequency, &_forceTicks})
            option->setIsWritable(false);
        _sampleDelay.setIsWritable(false);
        return;
    }
    const bool byFrequency = _keepFileFrequency.get();
    const bool byTicks = _forceTicks.get();
    _forceTicks.setIsWritable(!byFrequency);
    _sampleDelay.setIsWritable(!byFrequency);
    // A recording without a frequency has none to keep.
    _keepFileFrequency.setIsWritable(!byTicks && hasFileFrequency());
}

void FilterReplayQRec2Format::onKeepFileFrequencyChanged()
{
    if (_keepFileFrequency.get())
    {
        setReadOnly(_forceTicks, false);
        _sampleDelay.setIsWritable(false);
        return;
    }
    const bool loaded = isLoaded();
    _forceTicks.setIsWritable(loaded);
    _sampleDelay.setIsWritable(loaded);
}

void FilterReplayQRec2Format::onForceTicksChanged()
{
    _keepFileFrequency.setIsWritable(!_forceTicks.get() && isLoaded() && hasFileFrequency());
}

} // namespace Blocks
} // namespace Weft
