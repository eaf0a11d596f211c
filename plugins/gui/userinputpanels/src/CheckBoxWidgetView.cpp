#include "Bench/CheckBoxWidgetView.h"

#include "Bench/CheckBoxPanel.h"
#include "Bench/CheckBoxWidget.h"
#include "Bench/UserInputCommit.h"

#include <QCheckBox>

namespace Bench
{

CheckBoxWidgetView::CheckBoxWidgetView(CheckBoxPanel* panel, QWidget* parent)
    : WidgetPanelView(panel), _panel(panel), _widget(new CheckBoxWidget(parent)),
      _box(new QCheckBox(_widget))
{
    // Without text the box is its indicator; Qt's default size would put
    // the indicator off-centre.
    _box->resize(_box->sizeHint());
    _widget->setMinimumSize(_box->sizeHint());
    connect(_box, &QCheckBox::clicked, this, &CheckBoxWidgetView::onEditFinished);
}

CheckBoxWidgetView::~CheckBoxWidgetView()
{
    delete _widget;
}

QWidget* CheckBoxWidgetView::getWidget() const
{
    return _widget;
}

void CheckBoxWidgetView::updateView()
{
    _box->setChecked(_panel->value().get());
    WidgetPanelView::updateView();
}

void CheckBoxWidgetView::resizeView()
{
    const QSize size = _panel->getSize();
    _widget->resize(size);
    _box->move(size.width() / 2 - _box->width() / 2, size.height() / 2 - _box->height() / 2);
}

void CheckBoxWidgetView::onEditFinished()
{
    const bool checked = _box->isChecked();
    UserInputCommit::commit(_committing, *_panel,
                            [this, checked] { _panel->value().set(checked); });
}

} // namespace Bench
