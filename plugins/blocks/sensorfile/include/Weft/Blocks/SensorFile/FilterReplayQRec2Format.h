// Plays a recording of the data logger back into a flow: while "Replay" is
// on each pass outputs one record (the sensor triples, the frame counter
// with the frame-loss ratio and frequency, the button) stamped with the
// replay time, paced by the recorded frequency, a fixed delay per frame or
// not at all, and sends the recording's calibration again.
//
// Locking: every property set holds the flow's disabler lock, so loading,
// starting and the writable flags never overlap a pass.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/PacedWait.h"
#include "Weft/Blocks/SensorFile/FrameLossCounter.h"
#include "Weft/Blocks/SensorFile/ReplayClock.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/FileNameProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

#include "SensorFile/SensorFileConfig.h"
#include "SensorFile/SensorFileReader.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Weft
{
namespace Blocks
{

class FilterReplayQRec2Format : public Core::Filter
{
public:
    explicit FilterReplayQRec2Format(const std::string& name);
    ~FilterReplayQRec2Format() override;

    WEFT_BLOCK_TYPE(FilterReplayQRec2Format)
    void processData() override;

private:
    using Pin = Core::OutputPin<CvxMatrixXd>;

    void loadFile();
    void validateReplay(const bool& replay);
    void onReplayChanged();
    void onKeepFileFrequencyChanged();
    void onForceTicksChanged();

    void resetAll();
    void resetState();
    void openRecording(const std::string& path);
    bool validateLayout();
    void createGyroPins();
    void removeGyroPins();
    void loadCalibration();
    // A recording passed the load.
    bool isLoaded() const { return _replay.isWritable(); }
    bool hasFileFrequency() const { return _recordFrequency.get() != 0.0; }

    // The pass (FilterReplayQRec2FormatPass.cpp).
    void flushCalibration();
    void replayRecord();
    // The pause before the record, in milliseconds; moves the replay time.
    std::int64_t pace(std::int64_t step);
    void outputRecord();

    Pin _acc;
    Pin _accGain;
    Pin _accOffset;
    Pin _mag;
    Pin _magGain;
    Pin _magOffset;
    Pin _frameNumber;
    Pin _button;
    // "3g", "3gGain", "3gOff" while a recording with the gyroscope is loaded.
    std::vector<std::unique_ptr<Pin>> _gyroPins;

    Core::FileNameProperty _loadFile;
    Core::ValueProperty<bool> _replay;
    Core::ValueProperty<bool> _pause;
    Core::ValueProperty<bool> _autoReplay;
    Core::ValueProperty<bool> _keepFileFrequency;
    Core::ValueProperty<bool> _forceTicks;
    Core::RangeProperty<int> _sampleDelay;
    Core::ValueProperty<double> _recordFrequency;
    Core::ValueProperty<unsigned int> _calibVersion;

    SensorFile::SensorFileReader _reader;
    SensorFile::SensorFileConfig _config;
    // Hz; a recording without one replays at ReplayClock::sDefaultFrequency.
    double _frequency = 0.0;
    bool _gyro = false;
    ReplayClock _clock;
    FrameLossCounter _lossCounter{65535};
    PacedWait _wait;
    // The calibration sent in every pass, in the order of the calibration pins.
    std::array<CvxMatrixXd, 6> _calibration;
    // The record read, in column order, and the frame-number value output
    // with it; pins take them only when they are flushed.
    std::vector<double> _record;
    CvxMatrixXd _frameValue;
};

} // namespace Blocks
} // namespace Weft
