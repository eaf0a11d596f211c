// The text panel's view: a line edit as large as the panel; every change of the text commits it.
#pragma once

#include "Bench/WidgetPanelView.h"

#include <QObject>

class QLineEdit;

namespace Bench
{

class TextInputPanel;
class TextInputWidget;

class TextInputWidgetView : public QObject, public WidgetPanelView
{
    Q_OBJECT

public:
    TextInputWidgetView(TextInputPanel* panel, QWidget* parent);
    ~TextInputWidgetView() override;

    QWidget* getWidget() const override;
    QWidget* getWidget() { return static_cast<const TextInputWidgetView*>(this)->getWidget(); }

public slots:
    void onTextChanged();
    void onEditFinished();

protected:
    void updateView() override;
    void resizeView() override;

private:
    TextInputPanel* _panel;   // not owned
    TextInputWidget* _widget; // owned
    QLineEdit* _edit;
    bool _committing = false;
};

} // namespace Bench
