#include "Weft/Blocks/FilterMergeData.h"

#include <algorithm>

namespace Weft
{
namespace Blocks
{

FilterMergeData::FilterMergeData(const std::string& name)
    : Filter(name, true), _pinNumber("PinNumber", &properties()),
      _displayTicks("Display Ticks", &properties()), _merged("merged data", this),
      _inputs(*this, "input#")
{
    _pinNumber.setMinimum(1);
    _pinNumber.setMaximum(15);
    _pinNumber.setStep(1);
    _pinNumber.set(2);
    _pinNumber.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterMergeData::onPinNumber));
    _displayTicks.set(false);
    _inputs.rebuild(2);
}

void FilterMergeData::processData()
{
    Poco::FastMutex::ScopedLock lock(_inputs.mutex());
    const VariableInputs::Pins& pins = _inputs.usablePins();
    _contributing.clear();
    Eigen::Index elements = 0;
    for (const auto& pin : pins)
    {
        if (!pin->isAttached())
            continue;
        pin->forceUpdateNewData();
        if (!pin->updateData())
            continue;
        _contributing.push_back(pin.get());
        const CvxMatrixXd& value = pin->data(false);
        elements += value.size();
    }
    if (_contributing.empty())
        return;

    const Eigen::Index ticks = static_cast<Eigen::Index>(_contributing.size());
    const bool displayTicks = _displayTicks.get();
    CvxMatrixXd& merged = _merged.data();
    merged.setZero(1, elements + (displayTicks ? ticks : 0));
    double latest = 0.0;
    Eigen::Index at = 0;
    for (Eigen::Index j = 0; j < ticks; ++j)
    {
        VariableInputs::Pin& pin = *_contributing[static_cast<std::size_t>(j)];
        latest = std::max(latest, pin.getWhen());
        const CvxMatrixXd& value = pin.data(true);
        // Row-major storage is already the order of the merged row.
        std::copy(value.data(), value.data() + value.size(), merged.data() + at);
        at += value.size();
        if (displayTicks)
            merged(0, elements + j) = latest;
    }
    _merged.flush(latest);
}

} // namespace Blocks
} // namespace Weft
