/*
 * Shows the choices of an enum Value in a combo box and stores the user's pick back. A refresh
 * refills the box from the panel, and a pick goes through UserInputCommit, which also runs the
 * panel's script. Both paths share _committing: raised by one, it stops the other.
 */
#include "Bench/EnumInputWidgetView.h"

#include "Bench/CustomComboBoxWidget.h"
#include "Bench/EnumInputPanel.h"
#include "Bench/EnumInputWidget.h"
#include "Bench/ScopedModifier.h"
#include "Bench/UserInputCommit.h"

#include <QStyledItemDelegate>

namespace Bench
{

EnumInputWidgetView::EnumInputWidgetView(EnumInputPanel* panel, QWidget* parent)
    : WidgetPanelView(panel), _panel(panel), _widget(new EnumInputWidget(parent)),
      _delegate(new QStyledItemDelegate), _combo(new CustomComboBoxWidget(_widget))
{
    _combo->setWindowFlags(_combo->windowFlags() | Qt::BypassGraphicsProxyWidget);
    connect(_combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &EnumInputWidgetView::onEnumChanged);
    _combo->setItemDelegate(_delegate);
    _widget->setMinimumSize(1, 1);
    _combo->setMinimumSize(1, 1);
}

// The combo goes with its parent widget. setItemDelegate() takes no ownership, so the delegate is
// deleted separately, after the combo that uses it.
EnumInputWidgetView::~EnumInputWidgetView()
{
    delete _widget;
    delete _delegate;
}

QWidget* EnumInputWidgetView::getWidget() const
{
    return _widget;
}

void EnumInputWidgetView::updateView()
{
    if (!_committing)
    {
        // clear() and the first addItem() change the current index and so call onEnumChanged();
        // the raised flag keeps those signals from being stored as picks.
        ScopedModifier<1> refreshing(_committing);
        const QtUtil::CustomEnumProperty& value = _panel->value();
        _combo->clear();
        for (const std::string& item : value.getChoices())
            _combo->addItem(QString::fromStdString(item));
        _combo->setCurrentIndex(static_cast<int>(value.get()));
    }
    WidgetPanelView::updateView();
}

void EnumInputWidgetView::resizeView()
{
    const QSize size = _panel->getSize();
    _widget->resize(size);
    _combo->resize(size);
}

void EnumInputWidgetView::onEnumChanged()
{
    const int index = _combo->currentIndex();
    UserInputCommit::commit(_committing, *_panel,
                            [this, index]
                            { _panel->value().set(static_cast<unsigned int>(index)); });
}

} // namespace Bench
