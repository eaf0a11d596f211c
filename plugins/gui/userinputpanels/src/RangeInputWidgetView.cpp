/*
 * Edits a number in a spin box bounded by the panel's range. Typing and arrow steps just mark an
 * edit; the value is stored and the script run once when editing ends.
 */
#include "Bench/RangeInputWidgetView.h"

#include "Bench/DoubleSpinBox.h"
#include "Bench/RangeInputPanel.h"
#include "Bench/RangeInputWidget.h"
#include "Bench/UserInputCommit.h"

namespace Bench
{

RangeInputWidgetView::RangeInputWidgetView(RangeInputPanel* panel, QWidget* parent)
    : WidgetPanelView(panel), _panel(panel), _widget(new RangeInputWidget(parent)),
      _spin(new DoubleSpinBox(_widget))
{
    connect(_spin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &RangeInputWidgetView::onTextChanged);
    connect(_spin, &QDoubleSpinBox::editingFinished, this, &RangeInputWidgetView::onEditFinished);
    _widget->setMinimumSize(1, 1);
    _spin->setMinimumSize(1, 1);
    // Values are shown as entered, never rounded to a number of decimals.
    _spin->setDecimals(323);
}

RangeInputWidgetView::~RangeInputWidgetView()
{
    delete _widget;
}

QWidget* RangeInputWidgetView::getWidget() const
{
    return _widget;
}

void RangeInputWidgetView::updateView()
{
    // The range goes first because setValue() clamps to it: going from 0..100 to 200..300 with
    // Value 250, the reverse order would leave 200.
    _spin->setRange(_panel->minimum(), _panel->maximum());
    _spin->setSingleStep(_panel->step());
    _spin->setValue(_panel->value().get());
    WidgetPanelView::updateView();
}

void RangeInputWidgetView::resizeView()
{
    const QSize size = _panel->getSize();
    _widget->resize(size);
    _spin->resize(size);
}

// Also called for a value set by updateView(), so _edited alone does not prove a user's change;
// onEditFinished() compares with Value too.
void RangeInputWidgetView::onTextChanged()
{
    _edited = true;
}

void RangeInputWidgetView::onEditFinished()
{
    if (!_edited)
        return;
    _edited = false;
    const double value = _spin->value();
    // Qt signals a value again on Enter even when it did not change.
    if (value == _panel->value().get())
        return;
    UserInputCommit::commit(_committing, *_panel, [this, value] { _panel->value().set(value); });
}

} // namespace Bench
