#include "Weft/Blocks/SignalProcessing/FilterDerivate.h"

namespace Weft
{
namespace Blocks
{

FilterDerivate::FilterDerivate(const std::string& name)
    : Filter(name, true), _input("Input", this), _output("Output", this),
      _reset("Reset", &properties())
{
    _reset.setCallback(Core::AbstractProperty::ChangeCallback(this, &FilterDerivate::onReset));
}

void FilterDerivate::processData()
{
    if (!_input.updateData())
        return;
    const double when = _input.getWhen();
    const CvxMatrixXd& value = _input.data(true);
    if (_resetRequested)
    {
        _previous.resize(0, 0);
        _resetRequested = false;
    }
    if (_previous.rows() != value.rows() || _previous.cols() != value.cols())
        _previous = value;
    _output.data() = value - _previous;
    _previous = value;
    _output.flush(when);
}

} // namespace Blocks
} // namespace Weft
