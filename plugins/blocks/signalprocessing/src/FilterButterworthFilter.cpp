#include "Weft/Blocks/SignalProcessing/FilterButterworthFilter.h"

#include "Weft/Blocks/PropertyRange.h"
#include "Weft/Blocks/SignalProcessing/DegenerateDesign.h"

#include <algorithm>

namespace Weft
{
namespace Blocks
{

namespace
{

using Callback = Core::AbstractProperty::ChangeCallback;

// The gap the callbacks keep between the two cut-offs.
const double gap = 0.00001;

std::uint32_t bandTypeOf(unsigned filterType)
{
    switch (filterType)
    {
    case 0:
        return IirLowPass;
    case 1:
        return IirHighPass;
    case 2:
        return IirBandPass;
    case 3:
        return IirBandStop;
    default:
        return 0;
    }
}

} // namespace

FilterButterworthFilter::FilterButterworthFilter(const std::string& name)
    : Filter(name, true), _signal("signal", this), _filtered("signalFiltered", this),
      _filterType("filterType", &properties()), _order("order", &properties()),
      _cutoff("cutoffFrequency", &properties()), _highCutoff("highCutoffFrequency", &properties()),
      _reset("reset", &properties()),
      _designer(IirPrototype::Butterworth, IirLowPass, 1, true, 0.05, 0.1)
{
    for (const char* label : {"low-pass", "high-pass", "band-pass", "band-stop"})
        _filterType.addChoice(label);
    _filterType.set(0);
    setRange(_order, 1, 10, 1, 1);
    setRange(_cutoff, 0.0, 1.0, 1e-6, 0.05);
    setRange(_highCutoff, 1e-6, 1.0, 1e-6, 0.1);
    _highCutoff.setWritable(false);

    _filterType.setCallback(Callback(this, &FilterButterworthFilter::onFilterTypeChanged));
    _order.setCallback(Callback(this, &FilterButterworthFilter::onOrderChanged));
    _cutoff.setCallback(Callback(this, &FilterButterworthFilter::onCutoffChanged));
    _highCutoff.setCallback(Callback(this, &FilterButterworthFilter::onHighCutoffChanged));
    _reset.setCallback(Callback(this, &FilterButterworthFilter::onReset));
}

// Each adjusting value is clamped before it is set, so that a cut-off at an
// end of its range never asks for a value outside it.
void FilterButterworthFilter::keepHighAboveLow()
{
    const double low = _cutoff.get();
    if (_highCutoff.get() <= low)
        _highCutoff.set(std::min(low + gap, 1.0));
}

void FilterButterworthFilter::onFilterTypeChanged()
{
    const bool band = _filterType.get() >= 2;
    _highCutoff.setWritable(band);
    if (band)
        keepHighAboveLow();
    _redesign = true;
}

void FilterButterworthFilter::onCutoffChanged()
{
    if (_highCutoff.isWritable())
        keepHighAboveLow();
    _redesign = true;
}

void FilterButterworthFilter::onHighCutoffChanged()
{
    const double high = _highCutoff.get();
    if (_cutoff.get() >= high)
        _cutoff.set(std::max(high - gap, 0.0));
    _redesign = true;
}

void FilterButterworthFilter::processData()
{
    if (_redesign)
    {
        const std::uint32_t bandType = bandTypeOf(_filterType.get());
        const double high = _highCutoff.get();
        const double low = _cutoff.get();
        const auto order = static_cast<std::uint32_t>(_order.get());
        _designer.setParameters(bandType, order, true, low, high);
        _resetRequested = false;
    }
    else if (_resetRequested)
    {
        _designer.reset(0, 0);
        _resetRequested = false;
    }
    if (!_signal.updateData())
        return;
    const double when = _signal.getWhen();
    const CvxMatrixXd& signal = _signal.data(true);
    if (signal.size() == 0)
        return;
    _designer.filter(signal);
    if (_redesign)
    {
        reportDegenerateDesign(*this, _designer);
        _redesign = false;
    }
    _filtered.data() = _designer.getOutput();
    _filtered.flush(when);
}

} // namespace Blocks
} // namespace Weft
