// The button input panel's widget view: a button showing Label, sized as the
// panel, whose click runs the panel's script once. A click that arrives while
// the previous click's script still runs is ignored. GUI thread only.
#pragma once

#include "Bench/WidgetPanelView.h"

#include <QObject>

class QPushButton;

namespace Bench
{

class ButtonInputPanel;
class ButtonInputWidget;

class ButtonInputWidgetView : public QObject, public WidgetPanelView
{
    Q_OBJECT

public:
    ButtonInputWidgetView(ButtonInputPanel* panel, QWidget* parent);
    ~ButtonInputWidgetView() override;

    QWidget* getWidget() const override;
    QWidget* getWidget() { return static_cast<const ButtonInputWidgetView*>(this)->getWidget(); }

public slots:
    void onButtonClicked();

protected:
    void updateView() override;
    void resizeView() override;

private:
    ButtonInputPanel* _panel;   // not owned
    ButtonInputWidget* _widget; // owned
    QPushButton* _button;
    bool _running = false;
};

} // namespace Bench
