#include "Bench/RangeInputPanel.h"

#include "Bench/RangeInputWidgetView.h"
#include "Bench/UserInputValues.h"

#include <Poco/Exception.h>

namespace Bench
{

namespace
{

bool fits(double value, double minimum, double maximum)
{
    return value >= minimum && value <= maximum;
}

void setRange(const Weft::Core::RangeProperty<double>& property, double minimum, double maximum,
              double step)
{
    property.setMinimum(minimum);
    property.setMaximum(maximum);
    property.setStep(step);
}

} // namespace

RangeInputPanel::RangeInputPanel(const std::string& name) : PanelBase(name)
{
    resize(100, 24);
    const Weft::Core::AbstractProperty::ChangeCallback rangeChanged(
        this, &RangeInputPanel::onRangeChanged);
    _min.setCallback(rangeChanged);
    _max.setCallback(rangeChanged);
    _step.setCallback(rangeChanged);
    tieDefaultToValue(*this, _default, _value);
    // Default's store goes through the panel, which remembers a refused one.
    _default.setValidator(
        Weft::Core::ValueProperty<double>::Validator(this, &RangeInputPanel::onDefaultStored));
    onRangeChanged();
    _max.set(100);
    _step.set(1);
    _default.set(0);
}

RangeInputPanel::~RangeInputPanel() = default;

WidgetPanelView* RangeInputPanel::createWidgetView()
{
    return new RangeInputWidgetView(this, nullptr);
}

void RangeInputPanel::onDefaultStored(const double& value)
{
    try
    {
        _value.set(value);
        _pendingDefault.reset();
    }
    catch (const Poco::RangeException&)
    {
        _pendingDefault = value;
        throw;
    }
}

// A value outside a new range becomes the minimum. Min above Max is a range
// on its way (a load, a user typing new bounds): nothing changes until it
// is one.
void RangeInputPanel::onRangeChanged()
{
    const double minimum = _min.get();
    const double maximum = _max.get();
    const double step = _step.get();
    if (!(minimum <= maximum))
        return;
    setRange(_value, minimum, maximum, step);
    if (!fits(_value.get(), minimum, maximum))
        _value.set(minimum);
    setRange(_default, minimum, maximum, step);
    if (_pendingDefault && fits(*_pendingDefault, minimum, maximum))
        _default.set(*_pendingDefault);
    else if (!fits(_default.get(), minimum, maximum))
        _default.set(minimum);
    onPropertyChanged();
}

} // namespace Bench
