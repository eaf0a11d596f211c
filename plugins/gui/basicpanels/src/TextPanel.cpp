/*
 * Shows the text whose range holds the first element of the input, or the default text when none
 * does. The view reads the current text back through a lambda that captures the panel.
 */
#include "Bench/TextPanel.h"

#include "Bench/TextWidget.h"
#include "Bench/TextWidgetPanelView.h"

namespace Bench
{

TextPanel::TextPanel(const std::string& name)
    : TimerPanelBase(name, 50),
      _texts(properties(), "Text",
             Weft::Core::AbstractProperty::ChangeCallback(this, &TextPanel::onPropertyChanged))
{
    _input.setIsBlocking(false);
    _texts.list.set({{"", 0, 0.9}});
    // Keeps the width and changes the height alone, which gives the 60 x 30 that the plug-in test
    // expects.
    resize(getSize().width(), 30);
}

TextPanel::~TextPanel() = default;

void TextPanel::processData()
{
    double v = 0.0;
    if (!takeFirstElement(_input, v))
        return;
    const auto ranges = _texts.list.get();
    if (const std::string* text = _texts.find(ranges, v))
        _texts.currentValue.set(*text);
    else
        _texts.show(_texts.defaultValue.get());
}

WidgetPanelView* TextPanel::createWidgetView()
{
    return new TextWidgetPanelView<TextWidget>(this, [this] { return _texts.currentValue.get(); });
}

} // namespace Bench
