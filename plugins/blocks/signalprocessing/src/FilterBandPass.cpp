/*
 * Builds a band-pass from two Butterworth blocks in series, a high-pass at the low cut-off
 * followed by a low-pass at the high one. Two private pins link the chain to this block: input is
 * copied into the first and the result is read from the second. The inner blocks are run by hand
 * from processData, and the outer properties are copied into them through applyParameters.
 */
#include "Weft/Blocks/SignalProcessing/FilterBandPass.h"

#include "Weft/Blocks/PropertyRange.h"

namespace Weft
{
namespace Blocks
{

namespace
{

// The inner blocks' properties are of known types: same library, same class.
template <class P> const P& innerProperty(const Core::Filter& inner, const std::string& name)
{
    // A reference cast throws std::bad_cast if the property has another type, so a mismatch shows
    // up at construction.
    return dynamic_cast<const P&>(inner.getProperty(name));
}

} // namespace

FilterBandPass::FilterBandPass(const std::string& name)
    : Filter(name, true), _out("out", this), _in("in", this),
      _lowCutOff("Low Cutoff Freq. (relative)", &properties()),
      _highCutOff("High Cutoff Freq. (relative)", &properties()), _order("Order", &properties()),
      _toInner("", nullptr), _fromInner("", nullptr), _innerLowPass1("_innerLowPass1"),
      _innerLowPass2("_innerLowPass2")
{
    setRange(_lowCutOff, 0.0, 1.0, 0.001, 0.001);
    setRange(_highCutOff, 0.0, 1.0, 0.001, 0.05);
    setRange(_order, 0, 10, 1, 1);

    // Despite its member name, the first block runs as the high-pass.
    innerProperty<Core::EnumProperty<std::string>>(_innerLowPass1, "Mode")
        .set(FilterButterworth::HiPass);
    innerProperty<Core::EnumProperty<std::string>>(_innerLowPass2, "Mode")
        .set(FilterButterworth::LowPass);
    _toInner.addTarget(_innerLowPass1.getInputPin("in"));
    _innerLowPass1.getOutputPin("out").addTarget(_innerLowPass2.getInputPin("in"));
    _innerLowPass2.getOutputPin("out").addTarget(_fromInner);

    // Callbacks are set only after the ranges and the chain are in place; the direct call at the
    // end hands the starting values to the inner blocks.
    const Core::AbstractProperty::ChangeCallback apply(this, &FilterBandPass::applyParameters);
    _lowCutOff.setCallback(apply);
    _highCutOff.setCallback(apply);
    _order.setCallback(apply);
    applyParameters();
}

void FilterBandPass::applyParameters()
{
    using Cut = Core::RangeProperty<double>;
    innerProperty<Cut>(_innerLowPass1, "RelativeCutOffFreq").set(_lowCutOff.get());
    innerProperty<Cut>(_innerLowPass2, "RelativeCutOffFreq").set(_highCutOff.get());
    // Both halves get the same order, so the two slopes of the band match.
    const int order = _order.get();
    innerProperty<Core::RangeProperty<int>>(_innerLowPass1, "Order").set(order);
    innerProperty<Core::RangeProperty<int>>(_innerLowPass2, "Order").set(order);
}

void FilterBandPass::processData()
{
    if (!_in.updateData())
        return;
    const double when = _in.getWhen();
    _toInner.data() = _in.data(true);
    _toInner.flush(when);
    // The order matters: the second block works on what the first has just put out.
    _innerLowPass1.processData();
    _innerLowPass2.processData();
    // If the chain has produced nothing new, nothing is sent on.
    if (!_fromInner.updateData())
        return;
    _out.data() = _fromInner.data(true);
    _out.flush(when);
}

} // namespace Blocks
} // namespace Weft
