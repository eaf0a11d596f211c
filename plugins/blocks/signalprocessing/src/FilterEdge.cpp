#include "Weft/Blocks/SignalProcessing/FilterEdge.h"

#include "Weft/Blocks/SignalProcessing/EdgeDetector.h"

namespace Weft
{
namespace Blocks
{

FilterEdge::FilterEdge(const std::string& name)
    : Filter(name, true), _input("input", this), _edge("edge", this), _mode("mode", &properties()),
      _threshold("threshold", &properties()), _impulse("impulse", &properties()),
      _reset("reset", &properties())
{
    _mode.addChoice("rising edge");
    _mode.addChoice("falling edge");
    _mode.addChoice("both edges");
    _mode.set(kRisingEdge);
    _threshold.set(1.0);
    _impulse.set(true);
    const Core::AbstractProperty::ChangeCallback disarmCallback(this, &FilterEdge::disarm);
    _mode.setCallback(disarmCallback);
    _reset.setCallback(disarmCallback);
}

void FilterEdge::disarm()
{
    _armedRising = 0;
    _armedFalling = 0;
    _edgeOutput = false;
}

void FilterEdge::processData()
{
    if (!_input.updateData())
        return;
    const CvxMatrixXd& input = _input.data(true);
    if (input.size() == 0)
        return;
    const auto mode = static_cast<std::int32_t>(_mode.get());
    const bool edge =
        applyEdgeRule(mode, input.data()[0], _threshold.get(), &_armedRising, &_armedFalling);
    if (_impulse.get())
        _edgeOutput = edge;
    else if (edge)
        _edgeOutput = !_edgeOutput;
    _edge.data() = CvxMatrixXd::Constant(1, 1, _edgeOutput ? 1.0 : 0.0);
    _edge.flush();
}

} // namespace Blocks
} // namespace Weft
