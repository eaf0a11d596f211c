#include "Bench/IconWidgetPanelView.h"

#include <QPixmap>

namespace Bench
{

IconWidgetPanelView::IconWidgetPanelView(PanelBase* panel, const QString& iconPath, QWidget* parent)
    : WidgetPanelView(panel), _label(new QLabel(parent))
{
    const QPixmap pixmap(iconPath);
    _label->setPixmap(pixmap);
    _label->setAlignment(Qt::AlignCenter);
    _label->setMinimumSize(pixmap.size());
    _label->setFixedSize(pixmap.size());
}

IconWidgetPanelView::IconWidgetPanelView(IconWidgetPanelView&& other)
    : WidgetPanelView(other), _label(other._label)
{
    other._label = nullptr;
}

IconWidgetPanelView& IconWidgetPanelView::operator=(IconWidgetPanelView&& other)
{
    if (this != &other)
    {
        delete _label;
        _label = other._label;
        other._label = nullptr;
    }
    return *this;
}

IconWidgetPanelView::~IconWidgetPanelView()
{
    delete _label;
}

QWidget* IconWidgetPanelView::getWidget() const
{
    return _label;
}

QWidget* IconWidgetPanelView::getWidget()
{
    return _label;
}

void IconWidgetPanelView::updateProperties() {}

void IconWidgetPanelView::updateView() {}

void IconWidgetPanelView::resizeView() {}

} // namespace Bench
