#include "Weft/Blocks/Flow/FilterRecordInMemory.h"

#include "Weft/Core/Weft.h"

#include <algorithm>
#include <limits>
#include <new>

namespace Weft
{
namespace Blocks
{

namespace
{

constexpr Eigen::Index kBlockRows = 256;

// A control value is true when its first element is not 0 (NaN included).
bool readsTrue(const CvxMatrixXd& value)
{
    return value.size() > 0 && value.data()[0] != 0.0;
}

// A stop at exactly 0.0 carries the current time.
void sendAt(Core::OutputPin<CvxMatrixXd>& pin, double when)
{
    if (when == 0.0)
        pin.flush();
    else
        pin.flush(when);
}

} // namespace

FilterRecordInMemory::FilterRecordInMemory(const std::string& name)
    : Filter(name, true), _in("in", this), _rec("rec", this), _resetIn("reset", this),
      _cancelIn("cancel", this), _recordSize("record_size", this), _out("out", this),
      _reset("Reset", &properties()), _cancel("Cancel", &properties()),
      _maxRows("MaxRows", &properties()), _mode("Mode", &properties()),
      _record("Record", &properties())
{
    _recordSize.data().setZero(1, 2);
    _maxRows.setMinimum(1);
    _maxRows.setMaximum(std::numeric_limits<int>::max());
    _maxRows.setStep(0);
    _maxRows.set(std::numeric_limits<int>::max());
    _mode.addChoice("Record on up");
    _mode.addChoice("Impulse");
    _mode.set(RecordOnUp);
    _record.set(false);
    _record.setIsSerializable(false);
    _reset.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterRecordInMemory::onReset));
    _cancel.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterRecordInMemory::onCancel));
    _record.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterRecordInMemory::onRecord));
    for (Core::InputPin<CvxMatrixXd>* control : {&_rec, &_resetIn, &_cancelIn})
        control->setIsBlocking(false);
}

void FilterRecordInMemory::onRecord()
{
    // The mode cannot change under a recording held on by the property.
    _mode.setIsWritable(!_record.unsafeGet());
}

void FilterRecordInMemory::startRecording()
{
    // The "out" value is left as it was: a consumer may still read it.
    _blocks.clear();
    _index = -1;
    _recording = true;
}

void FilterRecordInMemory::clearAll(Eigen::Index width)
{
    _blocks.clear();
    _index = -1;
    _width = width;
    _blockRows =
        std::clamp<Eigen::Index>(sMaxElements / std::max<Eigen::Index>(width, 1), 1, kBlockRows);
}

bool FilterRecordInMemory::concatenate()
{
    const Eigen::Index full = static_cast<Eigen::Index>(_blocks.size() - 1) * _blockRows;
    CvxMatrixXd& out = _out.data();
    try
    {
        out.resize(full + _index, _width);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    for (std::size_t i = 0; i + 1 < _blocks.size(); ++i)
        out.middleRows(static_cast<Eigen::Index>(i) * _blockRows, _blockRows) = _blocks[i];
    out.bottomRows(_index) = _blocks.back().topRows(_index);
    return true;
}

void FilterRecordInMemory::stopRecording(double when)
{
    _recording = false;
    if (_cancelRequest)
        _cancelRequest = false;
    else
    {
        if (!_overflow && !_resetRequest && !_blocks.empty() && !concatenate())
            voidForMemory("no memory for the recorded rows");
        if (_overflow || _resetRequest)
        {
            _out.data().resize(0, 0);
            sendAt(_out, when);
            _overflow = false;
            _resetRequest = false;
        }
        else if (!_blocks.empty())
            sendAt(_out, when);
    }
    _recordSize.data().setZero(1, 2);
    sendAt(_recordSize, when);
}

void FilterRecordInMemory::voidForMemory(const char* reason)
{
    if (!_overflow)
        Core::Weft::log().error() << "[" << getName() << "] recording voided: " << reason;
    _overflow = true;
    _blocks.clear();
    _index = -1;
}

std::int64_t FilterRecordInMemory::store(const CvxMatrixXd& row, int maxRows)
{
    const std::int64_t blocks = static_cast<std::int64_t>(_blocks.size());
    const std::int64_t total =
        std::max<std::int64_t>(blocks - 1, 0) * _blockRows + (_index >= 0 ? _index + 1 : 1);
    if (total > maxRows)
        _overflow = true;
    else if (!_overflow && total * _width > sMaxElements)
        voidForMemory("more than 67108864 elements");
    if (_overflow || _cancelRequest)
        return 0;
    if (_index < 0 || _index >= _blockRows)
    {
        try
        {
            _blocks.emplace_back(_blockRows, _width);
        }
        catch (const std::bad_alloc&)
        {
            voidForMemory("no memory for a block of rows");
            return 0;
        }
        _index = 0;
    }
    _blocks.back().row(_index) = row.row(0);
    ++_index;
    return total;
}

void FilterRecordInMemory::processData()
{
    const bool record = _record.get();
    const int maxRows = _maxRows.get();

    if (_resetIn.updateData() && readsTrue(_resetIn.data(true)))
        _resetRequest = true;
    if (_cancelIn.updateData() && readsTrue(_cancelIn.data(true)))
        _cancelRequest = true;
    if (_resetRequest)
    {
        if (_recording)
            stopRecording(0.0);
        _resetRequest = false;
    }
    if (record && !_recording)
        startRecording();

    const bool hasRec = _rec.updateData();
    if (hasRec)
    {
        const double recWhen = _rec.getWhen();
        const CvxMatrixXd& rec = _rec.data(true);
        if (!record && rec.size() > 0)
        {
            const bool level = readsTrue(rec);
            const bool impulse = _mode.get() == Impulse;
            if (level && !_recording)
                startRecording();
            else if (_recording && (impulse ? level : !level))
                stopRecording(recWhen);
        }
    }

    if (!_in.updateData())
        return;
    const double when = _in.getWhen();
    const CvxMatrixXd& row = _in.data(true);
    if (row.rows() != 1)
        return;
    if (!hasRec && !record && _recording)
        stopRecording(when);
    if (_blocks.empty() || _width != row.cols())
        clearAll(row.cols());
    if (!_recording)
        return;

    const std::int64_t total = store(row, maxRows);
    CvxMatrixXd& size = _recordSize.data();
    size.resize(1, 2);
    size << static_cast<double>(total), static_cast<double>(total == 0 ? 0 : _width);
    _recordSize.flush(when);
}

} // namespace Blocks
} // namespace Weft
