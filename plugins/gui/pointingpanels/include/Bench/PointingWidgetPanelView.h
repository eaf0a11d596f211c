// The Pointing panel's view: a "Show grid" button on the slide and the grid
// window it opens, which gets each position the panel takes. GUI thread only.
#pragma once

#include "Bench/WidgetPanelView.h"

#include <QObject>

namespace Bench
{

class PointingPanel;
class PointingScreen;

class PointingWidgetPanelView : public QObject, public WidgetPanelView
{
    Q_OBJECT

public:
    PointingWidgetPanelView(PointingPanel* panel, QWidget* parent);
    ~PointingWidgetPanelView() override;

    QWidget* getWidget() const override;
    QWidget* getWidget() { return static_cast<const PointingWidgetPanelView*>(this)->getWidget(); }
    PointingScreen* screen() const { return _screen; }

public slots:
    void showGrid();

protected:
    void updateView() override;

private:
    PointingPanel* _panel;   // not owned
    QWidget* _widget;        // owned
    PointingScreen* _screen; // owned, a window of its own
};

} // namespace Bench
