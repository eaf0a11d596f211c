/*
 * Collects the matrices of a variable number of input pins, with a text naming each pin's source,
 * for a view to show. processData polls the pins and refreshes _values and _pinTexts, which run
 * parallel to _inputs by index. While the panel lives, only onPinNumberChanged alters the length
 * of these three lists.
 */
#include "Bench/ConsolePanel.h"

#include "Bench/ConsoleWidgetView.h"
#include "Bench/RangeSetting.h"

#include "Weft/Core/AbstractOutputPin.h"
#include "Weft/Core/PinManager.h"

namespace Bench
{

ConsolePanel::ConsolePanel(const std::string& name) : TimerPanelBase(name, 50)
{
    initRange(_roundValue, 0, 25, 6);
    initRange(_pinNumber, 1, 10, 1);
    _autoClear.set(false);
    _autoResize.set(true);
    resize(80, 20);
    _roundValue.setCallback(Callback(this, &ConsolePanel::onPropertyChanged));
    _pinNumber.setCallback(Callback(this, &ConsolePanel::onPinNumberChanged));
    _clear.setCallback(Callback(this, &ConsolePanel::onClear));
    _autoResize.setCallback(Callback(this, &ConsolePanel::onPropertyChanged));
    _headerNames.setCallback(Callback(this, &ConsolePanel::onPropertyChanged));
    // The range was set before the callback, so this call makes the first pins.
    onPinNumberChanged();
}

// The pins go first: each leaves its link and the panel.
ConsolePanel::~ConsolePanel()
{
    _inputs.clear();
}

void ConsolePanel::processData()
{
    for (std::size_t i = 0; i < _inputs.size(); ++i)
    {
        MatrixPin& pin = *_inputs[i];
        if (pin.updateData())
        {
            _values[i] = pin.data(true);
            // A link removed since the value came leaves the label as it was.
            if (const Weft::Core::AbstractOutputPin* source = pin.getSource())
                _pinTexts[i] = source->getName() + " (" + source->getManager()->getName() + ")";
            updateViews(ValuesChanged);
        }
        else if (_autoClear.get() || !pin.isAttached())
        {
            // A pin without new data keeps its last value, unless auto clear is on or its link is
            // gone.
            _values[i] = CvxMatrixXd();
            _pinTexts[i].clear();
            updateViews(ValuesChanged);
        }
    }
}

WidgetPanelView* ConsolePanel::createWidgetView()
{
    return new ConsoleWidgetView(this);
}

void ConsolePanel::clearInputs()
{
    for (const auto& pin : _inputs)
        pin->clearData();
}

void ConsolePanel::onPinNumberChanged()
{
    const std::size_t count = static_cast<std::size_t>(_pinNumber.get());
    if (count == _inputs.size())
        return;
    // Names count from 1, indices from 0: growing from 2 to 4 pins makes input#3 and input#4.
    for (std::size_t k = _inputs.size() + 1; k <= count; ++k)
    {
        auto pin = std::make_unique<MatrixPin>("input#" + std::to_string(k), this);
        pin->setIsBlocking(false);
        _inputs.push_back(std::move(pin));
    }
    // After the loop this can only shorten the list; surplus pins at the end are destroyed.
    _inputs.resize(count);
    _values.resize(count);
    _pinTexts.resize(count);
    onPropertyChanged();
}

void ConsolePanel::onClear()
{
    for (CvxMatrixXd& value : _values)
        value = CvxMatrixXd();
    for (std::string& text : _pinTexts)
        text.clear();
    // The shown copies and the pins' own data are separate, so both are cleared.
    clearInputs();
    updateViews(ValuesChanged);
}

} // namespace Bench
