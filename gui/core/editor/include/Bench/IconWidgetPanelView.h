// A placeholder widget view that shows an icon instead of the panel's own
// drawing. It owns its label, unless the label's parent deletes it first;
// moving the view moves the label.
#pragma once

#include "Bench/WidgetPanelView.h"

#include <QLabel>
#include <QPointer>

class QString;

namespace Bench
{

class BENCH_CORE_API IconWidgetPanelView : public WidgetPanelView
{
public:
    // The label is a child of parent, centred and as large as the icon.
    IconWidgetPanelView(PanelBase* panel, const QString& iconPath, QWidget* parent);
    // The source keeps no label.
    IconWidgetPanelView(IconWidgetPanelView&& other);
    IconWidgetPanelView& operator=(IconWidgetPanelView&& other);
    ~IconWidgetPanelView() override;

    QWidget* getWidget() const override;
    QWidget* getWidget();

protected:
    void updateProperties() override;
    void updateView() override;
    void resizeView() override;

private:
    QPointer<QLabel> _label; // owned; cleared when the parent widget deletes it
};

} // namespace Bench
