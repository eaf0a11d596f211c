// The PieChart panel's view: the pie in a graphics view beside the legend
// table, split 500 : 300. The pie is fitted to the view on resizes and
// splitter moves only, not on data updates. GUI thread only.
#pragma once

#include "Bench/WidgetPanelView.h"

#include <QObject>

class PieChartItem;
class QGraphicsScene;
class QGraphicsView;
class QSplitter;
class QTableWidget;

namespace Bench
{

class PieChartPanel;

class PieChartWidgetPanelView : public QObject, public WidgetPanelView
{
    Q_OBJECT

public:
    explicit PieChartWidgetPanelView(PieChartPanel* panel);
    ~PieChartWidgetPanelView() override;

    QWidget* getWidget() const override;
    QWidget* getWidget() { return static_cast<const PieChartWidgetPanelView*>(this)->getWidget(); }

    const PieChartItem* item() const { return _item; }
    const QTableWidget* legend() const { return _legend; }
    const QGraphicsView* graphicView() const { return _view; }

public slots:
    void onSplitterResized();

protected:
    void updateView() override;
    void resizeView() override;

private:
    PieChartPanel* _panel; // not owned
    QWidget* _container;   // owned, with the widgets below
    QSplitter* _splitter;
    QGraphicsView* _view;
    QTableWidget* _legend;
    QGraphicsScene* _scene; // owned, with the item
    PieChartItem* _item;
};

} // namespace Bench
