/*
 * Routes each signal to the one output chosen by a zero-based selector. Both inputs must have data
 * for a pass to do anything, and the signal is not even queried while the selector has none.
 */
#include "Weft/Blocks/Flow/FilterDemux.h"

#include "Weft/Blocks/Flow/PassThrough.h"
#include "Weft/Blocks/SelectorIndex.h"

namespace Weft
{
namespace Blocks
{

FilterDemux::FilterDemux(const std::string& name)
    : Filter(name, true), _selector("selector", this), _signal("signal", this),
      _outputNumber("outputNumber", &properties()), _outputs(*this, "demux#")
{
    _outputNumber.setMinimum(1);
    _outputNumber.setMaximum(20);
    _outputNumber.setStep(1);
    // Attached before the first set, so that this set can create the two default outputs.
    _outputNumber.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterDemux::onOutputNumber));
    _outputNumber.set(2);
}

void FilterDemux::onOutputNumber()
{
    _outputs.resize(static_cast<std::size_t>(_outputNumber.get()));
}

void FilterDemux::processData()
{
    if (!_selector.updateData() || !_signal.updateData())
        return;
    updateSelectorIndex(_selector.data(true), _index);
    const double when = _signal.getWhen();
    const CvxMatrixXd& value = _signal.data(true);
    const int count = _outputNumber.get();
    // The index is checked against the property and the existing pins. With two outputs, index 2
    // drops the signal, which has already been consumed.
    if (_index < 0 || _index >= count || static_cast<std::size_t>(_index) >= _outputs.size())
        return;
    sendCopy(value, when, _outputs[static_cast<std::size_t>(_index)]);
}

} // namespace Blocks
} // namespace Weft
