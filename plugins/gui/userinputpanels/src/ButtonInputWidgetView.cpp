#include "Bench/ButtonInputWidgetView.h"

#include "Bench/ButtonInputPanel.h"
#include "Bench/ButtonInputWidget.h"
#include "Bench/DialogPresenter.h"
#include "Bench/ScopedModifier.h"

#include <Poco/Exception.h>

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

// A script may run an event loop (a dialog, a flow's start); a click that
// comes meanwhile is dropped.
void ButtonInputWidgetView::onButtonClicked()
{
    if (_running)
        return;
    ScopedModifier<1> running(_running);
    try
    {
        _panel->run();
    }
    catch (const Poco::Exception& error)
    {
        DialogPresenter::showPlainMessage(QMessageBox::Warning, nullptr, tr("Error"),
                                          QString::fromStdString(error.displayText()));
    }
}

} // namespace Bench
