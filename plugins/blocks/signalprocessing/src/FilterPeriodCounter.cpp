#include "Weft/Blocks/SignalProcessing/FilterPeriodCounter.h"

#include "Weft/Blocks/PropertyRange.h"

namespace Weft
{
namespace Blocks
{

namespace
{

void makeScalar(CvxMatrixXd& value)
{
    if (value.rows() != 1 || value.cols() != 1)
        value = CvxMatrixXd::Zero(1, 1);
}

} // namespace

FilterPeriodCounter::FilterPeriodCounter(const std::string& name)
    : Filter(name, true), _periodsOut("Nb Period", this), _countingOut("Is Counting", this),
      _in("in", this), _reset("Reset", &properties()), _periods("Nb Period", &properties()),
      _threshold("Threshold", &properties()), _tolerance("Absolute Tolerance", &properties())
{
    setRange(_periods, 0, 200, 1, 0);
    setRange(_threshold, -5000.0, 5000.0, 0.1, 0.0);
    setRange(_tolerance, -100.0, 100.0, 0.01, 0.0);
    _reset.setCallback(Core::AbstractProperty::ChangeCallback(this, &FilterPeriodCounter::onReset));
}

void FilterPeriodCounter::onReset()
{
    _zone = 1;
    _armed = false;
    _periodCount = -1;
    _finished = false;
}

void FilterPeriodCounter::processData()
{
    if (!_in.updateData())
        return;
    const double time = _in.getWhen();
    const CvxMatrixXd& in = _in.data(true);
    // An empty value has nothing to count.
    if (in.size() == 0)
        return;
    CvxMatrixXd& periods = _periodsOut.data();
    CvxMatrixXd& counting = _countingOut.data();
    makeScalar(periods);
    makeScalar(counting);
    if (_finished)
        counting(0, 0) = 0.0;
    else
    {
        const double x = in.data()[0];
        const double threshold = _threshold.get();
        const double tolerance = _tolerance.get();
        _zone = x < threshold - tolerance ? -1 : x > threshold + tolerance ? 1 : 0;
        const bool crossing = _armed && _zone == 1;
        _armed = (_armed && _zone != 1) || _zone == -1;
        if (crossing)
        {
            ++_periodCount;
            periods(0, 0) = _periodCount;
            _periodsOut.flush(time);
        }
        const int wanted = _periods.get();
        if (_periodCount == wanted)
        {
            _finished = true;
            counting(0, 0) = 1.0;
        }
        else if (_periodCount < wanted)
            counting(0, 0) = 1.0;
    }
    if (_periodCount == -1)
    {
        counting(0, 0) = 0.0;
        periods(0, 0) = 0.0;
        _periodsOut.flush(time);
    }
    _countingOut.flush(time);
}

} // namespace Blocks
} // namespace Weft
