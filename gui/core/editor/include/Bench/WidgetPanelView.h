// A panel shown as a Qt widget: the widget takes the panel's size and style
// sheet. The derived view creates and owns the widget; a view that holds
// none (moved from) does nothing.
#pragma once

#include "Bench/PanelView.h"

class QWidget;

namespace Bench
{

class BENCH_CORE_API WidgetPanelView : public PanelView
{
public:
    explicit WidgetPanelView(PanelBase* panel);

    // The widget's frame size.
    QSize viewSize() const override;
    virtual QWidget* getWidget() const = 0;
    QWidget* getWidget() { return static_cast<const WidgetPanelView*>(this)->getWidget(); }

protected:
    void updateView() override;
    void resizeView() override;
    void applyStyleSheet() override;
};

} // namespace Bench
