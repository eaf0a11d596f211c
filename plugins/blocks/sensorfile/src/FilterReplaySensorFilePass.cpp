// The pass of the sensor file replay block: one row of the file per pass,
// stamped and paced by the replay clock.
#include "Weft/Blocks/SensorFile/FilterReplaySensorFile.h"

#include "Weft/Blocks/SensorFile/BlockSetValue.h"

namespace Weft
{
namespace Blocks
{

namespace
{
const char* const kCountColumn = "COUNT";
}

void FilterReplaySensorFile::processData()
{
    if (!_replay.get() || _pause.get())
        return;
    std::lock_guard<std::mutex> lock(_mutex);
    if (_busy > 0)
        return;
    flushCalibPins();
    // A long pause spread over passes holds the row read before it.
    if (_wait.isWaiting())
    {
        if (_wait.resume(getManager()) == PacedWait::Result::Done)
            outputRow();
        return;
    }
    replayRow();
}

void FilterReplaySensorFile::replayRow()
{
    const std::size_t position = timeStampPosition();
    _reader.readRow(_row.data(), static_cast<int>(_row.size()));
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
    const ReplayClock::Settings settings{static_cast<ReplayClock::Mode>(_timeStampMode.get()),
                                         _fileTimeStamp.get(), _sampleDelay.get(), _frequency};
    const ReplayClock::Tick tick = _clock.next(settings, rowStamp(position));
    if (tick.fileTimeStampOff)
        setReadOnly(_fileTimeStamp, false);
    if (!tick.output)
        return;
    if (_quickProcess.get())
    {
        outputRow();
        return;
    }
    if (_wait.begin(tick.waitMs, getManager()) == PacedWait::Result::Done)
        outputRow();
}

std::size_t FilterReplaySensorFile::timeStampPosition()
{
    if (!_fileTimeStamp.get())
        return 0;
    const auto find = [this](const std::string& name)
    {
        return std::find_if(_groups.begin(), _groups.end(),
                            [&name](const ColumnGroup& group) { return group.name == name; });
    };
    auto group = _timeStampColumn.empty() ? _groups.end() : find(_timeStampColumn);
    if (group == _groups.end())
        group = find(kCountColumn);
    if (group != _groups.end())
        return static_cast<std::size_t>(group - _groups.begin());
    setReadOnly(_fileTimeStamp, false);
    return 0;
}

// The first value of the pin at position: automatic groups cover consecutive
// columns, a manual pin its named column.
double FilterReplaySensorFile::rowStamp(std::size_t position) const
{
    if (_row.empty())
        return 0.0;
    if (position >= _groups.size())
        return _row.front();
    if (!_autoDetect.get())
    {
        unsigned column = 0;
        return _config.findColumn(_groups[position].name, column) ? _row[column] : 0.0;
    }
    std::size_t column = 0;
    for (std::size_t i = 0; i < position; ++i)
        column += static_cast<std::size_t>(_groups[i].width);
    return column < _row.size() ? _row[column] : 0.0;
}

void FilterReplaySensorFile::outputRow()
{
    // Pins take their values only when they are flushed: a consumer may hold
    // the previous value.
    if (_autoDetect.get())
    {
        std::size_t column = 0;
        for (const auto& pin : _dataPins)
        {
            CvxMatrixXd& value = pin->data();
            const std::size_t count = static_cast<std::size_t>(value.size());
            if (column + count > _row.size())
                return;
            std::copy_n(_row.begin() + static_cast<std::ptrdiff_t>(column), count, value.data());
            column += count;
        }
    }
    else
    {
        std::vector<unsigned> columns;
        for (const auto& pin : _dataPins)
        {
            unsigned column = 0;
            if (!_config.findColumn(pin->getName(), column))
                return;
            columns.push_back(column);
        }
        for (std::size_t i = 0; i < _dataPins.size(); ++i)
            _dataPins[i]->data()(0, 0) = _row[columns[i]];
    }
    const double time = _clock.getTime();
    for (const auto& pin : _dataPins)
        pin->flush(time);
}

} // namespace Blocks
} // namespace Weft
