/*
 * Looks up the first element of each matrix taken from the input in a list of colour ranges and
 * makes the match, or else the default, the current colour.
 */
#include "Bench/ColorPanel.h"

#include "Bench/ColorPanelViews.h"

namespace Bench
{

ColorPanel::ColorPanel(const std::string& name)
    : TimerPanelBase(name, 50),
      _colors(properties(), "Color",
              Weft::Core::AbstractProperty::ChangeCallback(this, &ColorPanel::onPropertyChanged))
{
    _input.setIsBlocking(false);
    // An input of 1.5 gives green; 0.95 falls in the gap between the ranges and gives the default.
    _colors.list.set({{QColor(255, 0, 0), 0, 0.9}, {QColor(0, 255, 0), 1, 2}});
    _colors.defaultValue.set(QColor(Qt::white));
}

ColorPanel::~ColorPanel() = default;

void ColorPanel::processData()
{
    double v = 0.0;
    // Without a new element the last colour stays.
    if (!takeFirstElement(_input, v))
        return;
    // Must outlive the lookup below, whose result points into this list.
    const auto ranges = _colors.list.get();
    const QColor* color = _colors.find(ranges, v);
    _colors.show(color ? *color : _colors.defaultValue.get());
}

WidgetPanelView* ColorPanel::createWidgetView()
{
    return new ColorWidgetPanelView(this);
}

GraphicPanelView* ColorPanel::createGraphicView()
{
    return new ColorGraphicPanelView(this);
}

} // namespace Bench
