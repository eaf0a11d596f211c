// The enumeration panel's view: a combo box of Value's items, as large as the panel; choosing
// another item commits its index.
#pragma once

#include "Bench/WidgetPanelView.h"

#include <QObject>

class QStyledItemDelegate;

namespace Bench
{

class EnumInputPanel;
class CustomComboBoxWidget;
class EnumInputWidget;

class EnumInputWidgetView : public QObject, public WidgetPanelView
{
    Q_OBJECT

public:
    EnumInputWidgetView(EnumInputPanel* panel, QWidget* parent);
    ~EnumInputWidgetView() override;

    QWidget* getWidget() const override;
    QWidget* getWidget() { return static_cast<const EnumInputWidgetView*>(this)->getWidget(); }

public slots:
    void onEnumChanged();

protected:
    void updateView() override;
    void resizeView() override;

private:
    EnumInputPanel* _panel;         // not owned
    EnumInputWidget* _widget;       // owned
    QStyledItemDelegate* _delegate; // owned
    CustomComboBoxWidget* _combo;
    bool _committing = false;
};

} // namespace Bench
