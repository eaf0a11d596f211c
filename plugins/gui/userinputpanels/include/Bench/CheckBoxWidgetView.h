// The check box panel's view: a check box centred in the panel; a click commits its state.
#pragma once

#include "Bench/WidgetPanelView.h"

#include <QObject>

class QCheckBox;

namespace Bench
{

class CheckBoxPanel;
class CheckBoxWidget;

class CheckBoxWidgetView : public QObject, public WidgetPanelView
{
    Q_OBJECT

public:
    CheckBoxWidgetView(CheckBoxPanel* panel, QWidget* parent);
    ~CheckBoxWidgetView() override;

    QWidget* getWidget() const override;
    QWidget* getWidget() { return static_cast<const CheckBoxWidgetView*>(this)->getWidget(); }

public slots:
    void onEditFinished();

protected:
    void updateView() override;
    void resizeView() override;

private:
    CheckBoxPanel* _panel;   // not owned
    CheckBoxWidget* _widget; // owned
    QCheckBox* _box;
    bool _committing = false;
};

} // namespace Bench
