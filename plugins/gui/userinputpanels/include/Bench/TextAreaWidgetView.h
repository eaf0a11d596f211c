// The text-area panel's view: a text edit as large as the panel; every change of the text is stored
// as plain text, without a script.
#pragma once

#include "Bench/WidgetPanelView.h"

#include <QObject>

class QTextEdit;

namespace Bench
{

class TextAreaPanel;
class TextAreaWidget;

class TextAreaWidgetView : public QObject, public WidgetPanelView
{
    Q_OBJECT

public:
    TextAreaWidgetView(TextAreaPanel* panel, QWidget* parent);
    ~TextAreaWidgetView() override;

    QWidget* getWidget() const override;
    QWidget* getWidget() { return static_cast<const TextAreaWidgetView*>(this)->getWidget(); }

public slots:
    void onTextChanged();

protected:
    void updateView() override;
    void resizeView() override;

private:
    TextAreaPanel* _panel;   // not owned
    TextAreaWidget* _widget; // owned
    QTextEdit* _edit;
    bool _committing = false;
};

} // namespace Bench
