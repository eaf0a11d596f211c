// The pass of the data logger's replay block: one record per pass, paced
// without holding the flow for more than a slice of the pause.
#include "Weft/Blocks/SensorFile/FilterReplayQRec2Format.h"

#include <algorithm>

namespace Weft
{
namespace Blocks
{

void FilterReplayQRec2Format::processData()
{
    if (!_replay.get() || _pause.get())
        return;
    flushCalibration();
    if (_wait.isWaiting())
    {
        if (_wait.resume(getManager()) == PacedWait::Result::Done)
            outputRecord();
        return;
    }
    replayRecord();
}

void FilterReplayQRec2Format::flushCalibration()
{
    Pin* pins[] = {&_accGain, &_accOffset, &_magGain, &_magOffset, nullptr, nullptr};
    if (_gyro && _gyroPins.size() == 3)
    {
        pins[4] = _gyroPins[1].get();
        pins[5] = _gyroPins[2].get();
    }
    for (std::size_t i = 0; i < 6 && pins[i]; ++i)
    {
        pins[i]->data() = _calibration[i];
        pins[i]->flush();
    }
}

void FilterReplayQRec2Format::replayRecord()
{
    // The frequency shown with the record is the one before a missing
    // frequency turns into the default.
    const double shownFrequency = _frequency;
    for (double& value : _record)
        _reader.readDouble(value);
    if (_reader.isEof())
    {
        if (_autoReplay.get())
        {
            _reader.rewind();
            _clock.forgetFrame();
        }
        else
            _replay.set(false);
        return;
    }
    std::int64_t step = 0;
    if (!_clock.stepFrame(_record.front(), step))
        return;
    if (!(_frequency > 0.0))
        _frequency = ReplayClock::sDefaultFrequency;
    const std::int64_t pauseMs = pace(step);
    const std::int32_t counter = ReplayClock::frameCount(_record.front());
    _lossCounter.update(static_cast<std::uint32_t>(std::max(counter, 0)));
    _frameValue = CvxMatrixXd(1, 3);
    _frameValue << _record.front(), _lossCounter.getLossRatio(), shownFrequency;
    if (pauseMs <= 0 || _wait.begin(pauseMs, getManager()) == PacedWait::Result::Done)
        outputRecord();
}

std::int64_t FilterReplayQRec2Format::pace(std::int64_t step)
{
    const double steps = static_cast<double>(step);
    if (_keepFileFrequency.get())
    {
        _clock.advance(steps / _frequency);
        return ReplayClock::wholeMs(1000.0 / _frequency * steps);
    }
    if (!_forceTicks.get())
        return 0;
    const int delayMs = _sampleDelay.get();
    _clock.advance(delayMs > 0 ? delayMs * steps / 1000.0 : steps / _frequency);
    return ReplayClock::wholeMs(_sampleDelay.get() * steps);
}

// Column order: COUNT, ACC, MAG, GYR with the gyroscope, INFO.
void FilterReplayQRec2Format::outputRecord()
{
    const auto copyTriple = [this](Pin& pin, std::size_t column)
    { std::copy_n(_record.begin() + static_cast<std::ptrdiff_t>(column), 3, pin.data().data()); };
    copyTriple(_acc, 1);
    copyTriple(_mag, 4);
    Pin* gyro = _gyro && !_gyroPins.empty() ? _gyroPins.front().get() : nullptr;
    if (gyro)
        copyTriple(*gyro, 7);
    _button.data()(0, 0) = _record.back();
    _frameNumber.data() = _frameValue;
    const double time = _clock.getTime();
    for (Pin* pin : {&_acc, &_mag, &_button, &_frameNumber})
        pin->flush(time);
    if (gyro)
        gyro->flush(time);
}

} // namespace Blocks
} // namespace Weft
