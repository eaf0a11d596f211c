/*
 * Runs its helper on each tick and clears Enabled when that fails, so that a broken script does
 * not fail again on every tick; both views show the panel as an icon.
 */
#include "Bench/TimerPanel.h"

#include "Bench/IconGraphicPanelView.h"
#include "Bench/IconWidgetPanelView.h"

namespace Bench
{

TimerPanel::TimerPanel(const std::string& name) : TimerPanelBase(name, 50)
{
    dynamic_cast<const Weft::Core::ValueProperty<bool>&>(properties().get("Visible")).set(false);
}

TimerPanel::~TimerPanel() = default;

WidgetPanelView* TimerPanel::createWidgetView()
{
    return new IconWidgetPanelView(this, ":/Script/Clock", nullptr);
}

GraphicPanelView* TimerPanel::createGraphicView()
{
    return new IconGraphicPanelView(this, ":/Script/Clock", nullptr);
}

void TimerPanel::processData()
{
    if (!_helper.tryRun())
        enabledProperty().set(false);
}

} // namespace Bench
