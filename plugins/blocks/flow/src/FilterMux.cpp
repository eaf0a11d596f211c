#include "Weft/Blocks/Flow/FilterMux.h"

#include "Weft/Blocks/Flow/PassThrough.h"
#include "Weft/Blocks/SelectorIndex.h"

namespace Weft
{
namespace Blocks
{

FilterMux::FilterMux(const std::string& name)
    : Filter(name, true), _selector("selector", this), _out("signalSelected", this),
      _inputNumber("inputNumber", &properties()), _inputs(*this, "mux#")
{
    _inputNumber.setMinimum(1);
    _inputNumber.setMaximum(20);
    _inputNumber.setStep(1);
    _inputNumber.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterMux::onInputNumber));
    _inputNumber.set(2);
}

void FilterMux::onInputNumber()
{
    _inputs.resize(static_cast<std::size_t>(_inputNumber.get()),
                   [](Core::InputPin<CvxMatrixXd>& pin) { pin.setIsBlocking(false); });
}

void FilterMux::processData()
{
    if (!_selector.updateData())
        return;
    updateSelectorIndex(_selector.data(true), _index);
    if (_index < 0 || static_cast<std::size_t>(_index) >= _inputs.size())
        return;
    const auto selected = static_cast<std::size_t>(_index);
    _inputs.dropOneExcept(selected);
    passThrough(_inputs[selected], _out);
}

} // namespace Blocks
} // namespace Weft
