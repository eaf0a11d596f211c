#include "Weft/Blocks/Flow/FilterSynchronizer.h"

namespace Weft
{
namespace Blocks
{

FilterSynchronizer::FilterSynchronizer(const std::string& name)
    : Filter(name, true), _inputNumber("inputNumber", &properties()), _inputs(*this, "input#"),
      _outputs(*this, "output#")
{
    _inputNumber.setMinimum(1);
    _inputNumber.setMaximum(20);
    _inputNumber.setStep(1);
    _inputNumber.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterSynchronizer::onInputNumber));
    _inputNumber.set(2);
}

void FilterSynchronizer::onInputNumber()
{
    const auto count = static_cast<std::size_t>(_inputNumber.unsafeGet());
    _inputs.resize(count, [](Core::InputPin<CvxMatrixXd>& pin) { pin.setIsBlocking(false); });
    _outputs.resize(count);
}

void FilterSynchronizer::processData()
{
    // Stops at the first input without a new value: the later ones keep
    // theirs buffered for a later pass.
    for (std::size_t i = 0; i < _inputs.size(); ++i)
        if (!_inputs[i].forceUpdateNewData())
            return;
    const std::size_t count = std::min(_inputs.size(), _outputs.size());
    for (std::size_t i = 0; i < count; ++i)
    {
        Core::InputPin<CvxMatrixXd>& in = _inputs[i];
        const double when = in.getWhen();
        _outputs[i].data() = in.data(true);
        _outputs[i].flush(when);
    }
}

} // namespace Blocks
} // namespace Weft
