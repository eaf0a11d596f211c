/*
 * Connects the console panel with its widget in both directions. updateView pushes the panel's
 * settings, header names and values into the widget. The widget's signals bring back renamed
 * headers, which are stored as a panel property, and wishes for a new size, which are applied
 * within limits.
 */
#include "Bench/ConsoleWidgetView.h"

#include "Bench/ConsolePanel.h"
#include "Bench/ConsoleWidget.h"
#include "Bench/PanelSlideBuilderGraphicItem.h"

#include <algorithm>

namespace Bench
{

namespace
{

// Upper limit for either side of the widget, in pixels.
const int LargestSide = 2000;
// Mode bit: the view is shown where slides are edited.
const int SlideEditing = 2;

} // namespace

ConsoleWidgetView::ConsoleWidgetView(ConsolePanel* panel)
    : QObject(nullptr), WidgetPanelView(panel), _panel(panel),
      _widget(std::make_unique<ConsoleWidget>())
{
    // Headers are renamed by double click also where slides are edited.
    _widget->setProperty(PanelSlideBuilderGraphicItem::TakesDoubleClick, true);
    connect(_widget.get(), &ConsoleWidget::headerNamesModified, this,
            &ConsoleWidgetView::onHeaderNamesModified);
    connect(_widget.get(), &ConsoleWidget::newSizeRequest, this,
            &ConsoleWidgetView::newSizeRequested);
}

ConsoleWidgetView::~ConsoleWidgetView() = default;

QWidget* ConsoleWidgetView::getWidget() const
{
    return _widget.get();
}

void ConsoleWidgetView::updateView()
{
    // Settings and names go in before setData, which may build labels and send newSizeRequest at
    // once.
    _widget->setHeaderEditable((viewModes() & SlideEditing) != 0);
    _widget->setAutoResize(_panel->isAutoResize() && (viewModes() & SizeFromView) != 0);
    _widget->setHeaderNames(_panel->getHeaderNames());
    _widget->setData(_panel->getValues(), _panel->getPinTexts(), _panel->getRoundValue());
    WidgetPanelView::updateView();
}

void ConsoleWidgetView::onHeaderNamesModified(std::string sNewHeaderNames)
{
    // Skips an edit that would change nothing.
    if (sNewHeaderNames != _panel->getHeaderNames())
        _panel->editProperty("HeaderNames", sNewHeaderNames);
}

void ConsoleWidgetView::newSizeRequested(int iWidth, int iHeight)
{
    // One cell is the lower limit: with cells of 80 x 20, a request for 0 x 3000 gives 80 x 2000.
    _widget->setFixedSize(std::min(std::max(iWidth, _widget->colWidth()), LargestSide),
                          std::min(std::max(iHeight, _widget->rowHeight()), LargestSide));
    notifySizeChanged();
}

} // namespace Bench
