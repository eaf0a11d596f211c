#include "Weft/Blocks/SignalProcessing/FilterHysteresis.h"

#include <utility>

namespace Weft
{
namespace Blocks
{

namespace
{

// Element 0 of the pin's new value, if it brings a non-empty one.
void takeOverride(Core::InputPin<CvxMatrixXd>& pin, double& value)
{
    if (!pin.updateData())
        return;
    const CvxMatrixXd& given = pin.data(true);
    if (given.size() > 0)
        value = given.data()[0];
}

// Any element not 0 asks for a reset; a NaN is not 0.
bool takeReset(Core::InputPin<CvxMatrixXd>& pin)
{
    if (!pin.updateData())
        return false;
    const CvxMatrixXd& value = pin.data(true);
    for (Eigen::Index i = 0; i < value.size(); ++i)
    {
        if (!(value.data()[i] == 0.0))
            return true;
    }
    return false;
}

} // namespace

FilterHysteresis::FilterHysteresis(const std::string& name)
    : Filter(name, true), _input("input", this), _highIn("HighThreshold", this),
      _lowIn("LowThreshold", this), _resetIn("Reset", this), _output("output", this),
      _high("HighThreshold", &properties()), _low("LowThreshold", &properties()),
      _reset("Reset", &properties()), _impulse("Impulse", &properties())
{
    _output.data() = CvxMatrixXd::Zero(1, 1);
    _high.set(5.0);
    _low.set(-5.0);
    _impulse.set(false);
    _reset.setCallback(Core::AbstractProperty::ChangeCallback(this, &FilterHysteresis::onReset));
    _highIn.setIsBlocking(false);
    _lowIn.setIsBlocking(false);
    _resetIn.setIsBlocking(false);
}

void FilterHysteresis::processData()
{
    const bool previous = _switchedOn;
    double high = _high.get();
    double low = _low.get();
    takeOverride(_highIn, high);
    takeOverride(_lowIn, low);
    if (high < low)
        std::swap(high, low);
    if (takeReset(_resetIn))
        _switchedOn = false;
    if (_input.updateData())
    {
        _lastInputTime = _input.getWhen();
        const CvxMatrixXd& input = _input.data(true);
        if (input.size() != 1)
            return;
        const double x = input.data()[0];
        if (!_switchedOn && x > high)
            _switchedOn = true;
        else if (_switchedOn && x < low)
            _switchedOn = false;
    }
    if (_impulse.get() && _switchedOn == previous)
        return;
    _output.data()(0, 0) = _switchedOn ? 1.0 : 0.0;
    _output.flush(_lastInputTime);
}

} // namespace Blocks
} // namespace Weft
