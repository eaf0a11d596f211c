#include "Weft/Blocks/IoFile/FilterReplay.h"

#include "Weft/Blocks/IoFile/TextMatrix.h"
#include "Weft/Blocks/PropertyRange.h"

#include <algorithm>
#include <vector>

namespace Weft
{
namespace Blocks
{

namespace
{
using MemberCallback = Core::AbstractProperty::ChangeCallback;
const char* const kTicksName = "ticks";
} // namespace

FilterReplay::FilterReplay(const std::string& name)
    : Filter(name, true), _out("out", this), _loadFile("Load File", &properties()),
      _connected("Connected", &properties()), _autoReplay("AutoReplay", &properties()),
      _forceTicks("Force Ticks", &properties()), _waitTicks("WaitTicks", &properties()),
      _sampleDelay("SampleDelay", &properties()),
      _ignoreFirstLines("IgnoreFirstLines", &properties())
{
    _loadFile.setFilter("*");
    _loadFile.setIsInput(true);
    _loadFile.setExpandVariables(true);
    _connected.set(false);
    _connected.setIsSerializable(false);
    _autoReplay.set(false);
    _forceTicks.set(false);
    _waitTicks.set(false);
    setRange(_sampleDelay, 0, 1000, 1, 10);
    setRange(_ignoreFirstLines, 0, 100000, 1, 0);
    setControlsWritable(false);
    _loadFile.setCallback(MemberCallback(this, &FilterReplay::onLoadFile));
    _connected.setCallback(MemberCallback(this, &FilterReplay::onConnected));
    _forceTicks.setCallback(MemberCallback(this, &FilterReplay::onForceTicks));
    _waitTicks.setCallback(MemberCallback(this, &FilterReplay::onWaitTicks));
    _ignoreFirstLines.setCallback(MemberCallback(this, &FilterReplay::onIgnoreFirstLines));
}

void FilterReplay::processData()
{
    if (!_connected.get() || !_loaded)
        return;
    PacedWait::Result result = PacedWait::Result::Done;
    if (_wait.isWaiting())
        result = _wait.resume(getManager());
    else if (const std::int64_t ms = pauseMs(); ms > 0)
        result = _wait.begin(ms, getManager());
    // A stopping flow leaves the row for the next pass, which waits for it anew.
    if (result == PacedWait::Result::Done)
        outputRow();
}

std::int64_t FilterReplay::pauseMs() const
{
    if (!_waitTicks.get())
        return _sampleDelay.get();
    if (_row == 0 || _ticksColumn < 0)
        return 0;
    const double ms = (_data(_row, _ticksColumn) - _data(_row - 1, _ticksColumn)) * 1000.0;
    return ms > 0.0 ? static_cast<std::int64_t>(ms) : 0;
}

void FilterReplay::outputRow()
{
    // Sized only here: a consumer may hold the value flushed before.
    CvxMatrixXd& value = _out.data();
    value.resize(1, std::min(_width, _data.cols()));
    for (Eigen::Index column = 0; column < value.cols(); ++column)
        value(0, column) = _data(_row, column);
    double time = _clock;
    if (_ticksColumn > 0)
        time = _data(_row, _ticksColumn);
    else
        _clock += _sampleDelay.get() / 1000.0;
    _out.flush(time);
    if (_row + 1 < _data.rows())
        ++_row;
    else if (_autoReplay.get())
        restart();
    else
        _connected.set(false);
}

void FilterReplay::restart()
{
    _row = 0;
    _clock = 0.0;
    _wait.cancel();
}

void FilterReplay::onLoadFile()
{
    std::vector<std::string> names;
    const bool read = loadTextMatrix(_loadFile.get(), _data, names, _ignoreFirstLines.get());
    _ticksColumn = -1;
    if (read)
    {
        const auto last = std::find(names.rbegin(), names.rend(), kTicksName);
        if (last != names.rend())
            _ticksColumn = static_cast<Eigen::Index>(names.rend() - last) - 1;
    }
    // A file of names only has no row to replay either.
    _loaded = read && _data.size() > 0;
    if (_loaded)
        setOutputWidth(_data.cols());
    _ticksForced = false;
    restart();
    if (!_loaded)
        forceValue(_connected, false);
    setControlsWritable(_loaded);
    if (_loaded && _ticksColumn < 0)
        forceValue(_waitTicks, false);
    _waitTicks.setIsWritable(_loaded && _ticksColumn >= 0);
}

// A flow file sets this after the file name: the file is read again with it.
void FilterReplay::onIgnoreFirstLines()
{
    if (!_loadFile.get().empty())
        onLoadFile();
}

void FilterReplay::onConnected()
{
    if (!_connected.get())
        return;
    if (_loaded)
        restart();
    else
        forceValue(_connected, false);
}

void FilterReplay::onWaitTicks()
{
    if (_waitTicks.get() && _ticksColumn < 0)
    {
        _sampleDelay.setIsWritable(true);
        _waitTicks.set(false);
        return;
    }
    _sampleDelay.setIsWritable(!_waitTicks.get());
}

void FilterReplay::onForceTicks()
{
    // Only a change applies: a flow file sets "Force Ticks" off after the
    // file name, which must not drop the file's own ticks column.
    const bool forced = _forceTicks.get();
    if (forced == _ticksForced)
        return;
    _ticksForced = forced;
    _ticksColumn = forced ? _data.cols() - 1 : -1;
    setOutputWidth(forced ? _data.cols() - 1 : _data.cols());
    forceValue(_waitTicks, forced);
    _sampleDelay.setIsWritable(!forced);
}

void FilterReplay::setControlsWritable(bool writable)
{
    for (const Core::ValueProperty<bool>* control :
         {&_connected, &_autoReplay, &_forceTicks, &_waitTicks})
        control->setIsWritable(writable);
    _sampleDelay.setIsWritable(writable);
}

void FilterReplay::setOutputWidth(Eigen::Index width)
{
    _width = std::max<Eigen::Index>(width, 0);
}

// Sets a flag that the block keeps read-only, leaving it read-only.
void FilterReplay::forceValue(const Core::ValueProperty<bool>& property, bool value)
{
    property.setIsWritable(true);
    property.set(value);
    property.setIsWritable(false);
}

} // namespace Blocks
} // namespace Weft
