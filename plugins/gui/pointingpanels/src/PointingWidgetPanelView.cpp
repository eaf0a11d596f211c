#include "Bench/PointingWidgetPanelView.h"

#include "Bench/PointingPanel.h"
#include "Bench/PointingScreen.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace Bench
{

PointingWidgetPanelView::PointingWidgetPanelView(PointingPanel* panel, QWidget* parent)
    : WidgetPanelView(panel), _panel(panel), _widget(new QWidget(parent)),
      _screen(new PointingScreen)
{
    auto* button = new QPushButton(tr("Show grid"), _widget);
    connect(button, &QPushButton::clicked, this, &PointingWidgetPanelView::showGrid);
    auto* layout = new QVBoxLayout;
    layout->addWidget(button);
    _widget->setLayout(layout);
    QPalette palette = _widget->palette();
    palette.setBrush(QPalette::Window, QBrush(Qt::white));
    _widget->setPalette(palette);
}

PointingWidgetPanelView::~PointingWidgetPanelView()
{
    delete _screen;
    delete _widget;
}

QWidget* PointingWidgetPanelView::getWidget() const
{
    return _widget;
}

void PointingWidgetPanelView::showGrid()
{
    _screen->showFullScreen();
}

void PointingWidgetPanelView::updateView()
{
    if (const auto point = _panel->point())
        _screen->onMotion(point->x(), point->y());
    WidgetPanelView::updateView();
}

} // namespace Bench
