/*
 * Merges a variable number of inputs into one output by picking one input with new data per pass.
 * The mode decides what is sent for it: a 1, its zero-based index or its value. When nothing is
 * new, the pass is silent or sends a placeholder, depending on the flush choice.
 */
#include "Weft/Blocks/Flow/FilterAny.h"

namespace Weft
{
namespace Blocks
{

FilterAny::FilterAny(const std::string& name)
    : Filter(name, true), _any("Any", this), _flush("Flush", &properties()),
      _mode("Mode", &properties()), _pinNumber("PinNumber", &properties()),
      _forceConsumption("ForceConsumption", &properties()), _inputs(*this, "input#")
{
    _flush.addChoice("Any");
    _flush.addChoice("Always");
    _flush.set(Always);
    _mode.addChoice("Binary");
    _mode.addChoice("IndexNumber");
    _mode.addChoice("Forward");
    _mode.set(Binary);
    _pinNumber.setMinimum(1);
    _pinNumber.setMaximum(20);
    _pinNumber.setStep(1);
    // Attached before the first set, so that this set can create the initial input.
    _pinNumber.setCallback(Core::AbstractProperty::ChangeCallback(this, &FilterAny::onPinNumber));
    _pinNumber.set(1);
    _forceConsumption.set(false);
}

void FilterAny::onPinNumber()
{
    _inputs.resize(static_cast<std::size_t>(_pinNumber.get()),
                   [](Core::InputPin<CvxMatrixXd>& pin) { pin.setIsBlocking(false); });
}

void FilterAny::processData()
{
    const unsigned flush = _flush.get();
    const unsigned mode = _mode.get();
    const int pinNumber = _pinNumber.get();
    const bool forceConsumption = _forceConsumption.get();
    // The pass is skipped while the property and the existing pins disagree.
    if (_inputs.size() != static_cast<std::size_t>(pinNumber))
        return;

    const std::size_t selected = _inputs.takeFirstNew(forceConsumption);
    CvxMatrixXd& out = _any.data();
    // An index outside the inputs means that none had new data.
    if (selected < _inputs.size())
    {
        Core::InputPin<CvxMatrixXd>& in = _inputs[selected];
        const double when = in.getWhen();
        const CvxMatrixXd& value = in.data(true);
        if (mode == Forward)
            out = value;
        else
            out.setConstant(1, 1, mode == IndexNumber ? static_cast<double>(selected) : 1.0);
        _any.flush(when);
        return;
    }
    if (flush != Always)
        return;
    if (mode == Forward)
        out.resize(0, 0);
    else
        out.setConstant(1, 1, mode == IndexNumber ? -1.0 : 0.0);
    _any.flush();
}

} // namespace Blocks
} // namespace Weft
