// The range panel's view: a spin box bounded by Min and Max, as large as the panel. Changes, arrows
// included, are committed once, when editing ends.
#pragma once

#include "Bench/WidgetPanelView.h"

#include <QObject>

namespace Bench
{

class RangeInputPanel;
class DoubleSpinBox;
class RangeInputWidget;

class RangeInputWidgetView : public QObject, public WidgetPanelView
{
    Q_OBJECT

public:
    RangeInputWidgetView(RangeInputPanel* panel, QWidget* parent);
    ~RangeInputWidgetView() override;

    QWidget* getWidget() const override;
    QWidget* getWidget() { return static_cast<const RangeInputWidgetView*>(this)->getWidget(); }

public slots:
    void onTextChanged();
    void onEditFinished();

protected:
    void updateView() override;
    void resizeView() override;

private:
    RangeInputPanel* _panel;   // not owned
    RangeInputWidget* _widget; // owned
    DoubleSpinBox* _spin;
    bool _edited = false; // the value changed since the last commit
    bool _committing = false;
};

} // namespace Bench
