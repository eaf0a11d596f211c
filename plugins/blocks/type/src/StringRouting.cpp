/*
 * Routes text by a selector: the demux sends one input to one of several outputs, the mux sends
 * one of several inputs to one output. The pin lists are rebuilt when the count property changes.
 * The same mutex guards that rebuild and the use of the pins in processData, so a pin is not
 * destroyed while it is being used.
 */
#include "Weft/Blocks/StringRouting.h"

#include "Weft/Blocks/SelectorIndex.h"

namespace Weft
{
namespace Blocks
{

namespace
{

void setCountRange(const Core::RangeProperty<int>& count)
{
    count.setMinimum(1);
    count.setMaximum(20);
    count.setStep(1);
    count.set(2);
}

} // namespace

FilterStringDemux::FilterStringDemux(const std::string& name)
    : Filter(name, true), _selector("selector", this), _string("string", this),
      _outputNumber("outputNumber", &properties()), _outputs(*this, "demux#")
{
    setCountRange(_outputNumber);
    _outputNumber.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterStringDemux::onOutputNumber));
    // The count was set before the callback was attached, so the first two outputs are made by
    // hand.
    _outputs.resize(2);
}

void FilterStringDemux::onOutputNumber()
{
    const auto count = static_cast<std::size_t>(_outputNumber.get());
    std::lock_guard<std::mutex> lock(_mutex);
    _outputs.clear();
    _outputs.resize(count);
}

void FilterStringDemux::processData()
{
    if (!_selector.updateData() || !_string.updateData())
        return;
    updateSelectorIndex(_selector.data(true), _index);
    const double when = _string.getWhen();
    const std::string& text = _string.data(true);
    // With two outputs, 0 and 1 pass; -1 and 2 send nothing, and this text is not kept for later.
    if (_index < 0 || _index >= _outputNumber.get())
        return;
    const auto index = static_cast<std::size_t>(_index);
    std::lock_guard<std::mutex> lock(_mutex);
    // Checked again under the lock, because the list may have been rebuilt since the property was
    // read.
    if (index >= _outputs.size())
        return;
    _outputs[index].data() = text;
    _outputs[index].flush(when);
}

FilterStringMux::FilterStringMux(const std::string& name)
    : Filter(name, true), _selector("selector", this), _out("stringSelected", this),
      _inputNumber("inputNumber", &properties()), _inputs(*this, "mux#")
{
    setCountRange(_inputNumber);
    _inputNumber.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterStringMux::onInputNumber));
    // Called directly because setCountRange ran before the callback was attached.
    onInputNumber();
}

void FilterStringMux::onInputNumber()
{
    const auto count = static_cast<std::size_t>(_inputNumber.get());
    std::lock_guard<std::mutex> lock(_mutex);
    _inputs.clear();
    _inputs.resize(count, [](Core::InputPin<std::string>& pin) { pin.setIsBlocking(false); });
}

void FilterStringMux::processData()
{
    if (!_selector.updateData())
        return;
    updateSelectorIndex(_selector.data(true), _index);
    // Held to the end, since input refers to a pin inside the list.
    std::lock_guard<std::mutex> lock(_mutex);
    if (_index < 0 || static_cast<std::size_t>(_index) >= _inputs.size())
        return;
    const auto selected = static_cast<std::size_t>(_index);
    _inputs.dropOneExcept(selected);
    Core::InputPin<std::string>& input = _inputs[selected];
    if (!input.updateData())
        return;
    const double when = input.getWhen();
    _out.data() = input.data(true);
    _out.flush(when);
}

} // namespace Blocks
} // namespace Weft
