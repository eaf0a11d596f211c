#include "Bench/ButtonInputWidgetView.h"

#include "Bench/ButtonInputPanel.h"
#include "Bench/ButtonInputWidget.h"
#include "Bench/UserInputCommit.h"

#include <QPushButton>

namespace Bench
{

ButtonInputWidgetView::ButtonInputWidgetView(ButtonInputPanel* panel, QWidget* parent)
    : WidgetPanelView(panel), _panel(panel), _widget(new ButtonInputWidget(parent)),
      _button(new QPushButton(QString::fromStdString(panel->getLabel()), _widget))
{
    connect(_button, &QPushButton::clicked, this, &ButtonInputWidgetView::onButtonClicked);
    _widget->setMinimumSize(1, 1);
    _button->setMinimumSize(1, 1);
}

ButtonInputWidgetView::~ButtonInputWidgetView()
{
    delete _widget;
}

QWidget* ButtonInputWidgetView::getWidget() const
{
    return _widget;
}

void ButtonInputWidgetView::updateView()
{
    _button->setText(QString::fromStdString(_panel->getLabel()));
    WidgetPanelView::updateView();
}

void ButtonInputWidgetView::resizeView()
{
    const QSize size = _panel->getSize();
    _widget->resize(size);
    _button->resize(size);
}

void ButtonInputWidgetView::onButtonClicked()
{
    UserInputCommit::commit(_running, *_panel, {});
}

} // namespace Bench
