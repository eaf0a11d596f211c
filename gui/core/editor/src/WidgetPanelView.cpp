/*
 * Shows a panel through a QWidget that takes its size and style sheet from the panel's properties.
 * Updates are skipped while getWidget() returns null, and viewSize() then falls back to the base
 * class.
 */
#include "Bench/WidgetPanelView.h"

#include "Bench/Helpers.h"
#include "Bench/PanelBase.h"

#include <QWidget>

namespace Bench
{

WidgetPanelView::WidgetPanelView(PanelBase* panel) : PanelView(panel) {}

QSize WidgetPanelView::viewSize() const
{
    const QWidget* widget = getWidget();
    return widget ? widget->frameSize() : PanelView::viewSize();
}

void WidgetPanelView::updateView()
{
    if (QWidget* widget = getWidget())
        widget->update();
}

void WidgetPanelView::resizeView()
{
    if (!getWidget())
        return;
    const PanelBase& panel = *getPanel();
    const int height = panel._height.get();
    const int width = panel._width.get();
    // A fixed size is both minimum and maximum, so a layout cannot stretch the widget away from
    // the panel's values.
    getWidget()->setFixedSize(width, height);
}

void WidgetPanelView::applyStyleSheet()
{
    if (!getWidget())
        return;
    const PanelBase& panel = *getPanel();
    const std::string styleSheet = panel._styleSheet.getStyleSheet();
    const std::string id = panel._styleSheetId.get();
    Helpers::applyStyleSheet(getWidget(), id, QString::fromUtf8(styleSheet.c_str()));
}

} // namespace Bench
