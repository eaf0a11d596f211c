/*
 * Shows text from a string pin or the default text, whichever was set last. Both end up in
 * _currentText, which the view reads through a lambda.
 */
#include "Bench/LabelPanel.h"

#include "Bench/LabelWidget.h"
#include "Bench/TextWidgetPanelView.h"

namespace Bench
{

LabelPanel::LabelPanel(const std::string& name) : TimerPanelBase(name, 50)
{
    _input.setIsBlocking(false);
    _currentText.setSerializable(false);
    _currentText.setCallback(
        Weft::Core::AbstractProperty::ChangeCallback(this, &LabelPanel::onPropertyChanged));
    // The validator serves as a hook here: showDefault rejects nothing and passes each new default
    // on to _currentText.
    _defaultText.setValidator(
        Weft::Core::ValueProperty<std::string>::Validator(this, &LabelPanel::showDefault));
    resize(getSize().width(), 30);
}

LabelPanel::~LabelPanel() = default;

void LabelPanel::processData()
{
    if (!_input.updateData())
        return;
    const std::string text = _input.data(true);
    // An unchanged text is not set again, so it causes no change callback.
    if (text != _currentText.get())
        _currentText.set(text);
}

void LabelPanel::showDefault(const std::string& text)
{
    _currentText.unsafeSet(text);
}

WidgetPanelView* LabelPanel::createWidgetView()
{
    return new TextWidgetPanelView<LabelWidget>(this, [this] { return _currentText.get(); });
}

} // namespace Bench
