// Base of the curve panels' widget views: the plot (a graphics view on the
// view's own scene) and the legend table side by side in a splitter. At
// every update it turns each input's state into curves: new values are drawn
// (by the derived view), the last value repeated, or the input's curves
// removed; then it colours the curves, keeps the legend in step and refreshes
// the scene. GUI thread only.
#pragma once

#include "Bench/WidgetPanelView.h"

#include "Weft/Core/CvxMatrixXd.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVector>

#include <cstdint>
#include <memory>

class CurveItem;
class IndexDock;
class QGraphicsView;
class QSplitter;

namespace Bench
{

class PlotGraphicView;
class PlotPanelBase;

class PlotWidgetPanelViewBase : public QObject, public WidgetPanelView
{
    Q_OBJECT

public:
    PlotWidgetPanelViewBase(PlotPanelBase* panel, QWidget* parent = nullptr);
    ~PlotWidgetPanelViewBase() override;

    QWidget* getWidget() const override;
    virtual QSplitter* splitter() const;

    // Null once the panel is gone.
    PlotPanelBase* plotPanel() const;
    PlotGraphicView* scene() const { return _scene.get(); }
    QGraphicsView* graphicsView() const { return _view; }
    IndexDock* index() const { return _index; }

    CurveItem* addCurve(int input, int component, const QString& label);
    void removeCurves(int input);
    CurveItem* curveAt(int input, int component) const;
    int curveCount(int input) const;
    int maxPointCount() const;

public slots:
    void onCellChanged(int row, int column);
    void onSplitterResized();

protected:
    // Refits the plot whenever its view changes size (layouts, first show).
    bool eventFilter(QObject* watched, QEvent* event) override;
    void updateProperties() override;
    void updateView() override;
    void resizeView() override;
    // Draws one new value of an input.
    virtual void processInputData(int input, const CvxMatrixXd& matrix, const QString& label) = 0;
    void fitScene();

private:
    void applyInputs();
    void applyColors();

    std::unique_ptr<PlotGraphicView> _scene;
    QSplitter* _splitter; // owned; owns the two below
    QGraphicsView* _view;
    IndexDock* _index;
    QVector<QList<CurveItem*>> _curvesByInput; // the scene owns the curves
    bool _curvesChanged = false;
    std::uint64_t _appliedTick = 0; // the last panel tick whose values were drawn
};

} // namespace Bench
