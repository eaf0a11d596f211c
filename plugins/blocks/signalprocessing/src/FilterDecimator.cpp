#include "Weft/Blocks/SignalProcessing/FilterDecimator.h"

namespace Weft
{
namespace Blocks
{

FilterDecimator::FilterDecimator(const std::string& name)
    : Filter(name, true), _signal("signal", this), _signalDecimated("signalDecimated", this),
      _factor("factor", &properties())
{
    _factor.setMinimum(0);
    _factor.setMaximum(10000);
    _factor.setStep(1);
    _factor.setValidator(
        Core::RangeProperty<int>::Validator(this, &FilterDecimator::onFactorProposed));
    _factor.set(1);
}

void FilterDecimator::onFactorProposed(const int& factor)
{
    if (factor != _factor.unsafeGet())
        _skip = 0;
}

void FilterDecimator::processData()
{
    if (!_signal.updateData())
        return;
    const double when = _signal.getWhen();
    const CvxMatrixXd& value = _signal.data(true);
    if (_skip > 0)
    {
        --_skip;
        return;
    }
    _signalDecimated.data() = value;
    _skip = _factor.get();
    _signalDecimated.flush(when);
}

} // namespace Blocks
} // namespace Weft
