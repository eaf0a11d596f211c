// The curves panel's own plotting scene: a fixed 200 x 100 plot area with
// two axes, a dotted grid and any number of named curves. A data window
// (autoscaled to the curves, or set from the panel's Min, Max and sample
// number) maps onto the area through each curve's transform; the axes cross
// at the data origin when it is inside the window, otherwise they run along
// the nearest edge. The wheel zooms the first view. GUI thread only.
#pragma once

#include <QColor>
#include <QGraphicsScene>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QString>

class AxisItem;
class CurveItem;
class GridItem;

class CurveScene : public QGraphicsScene
{
public:
    explicit CurveScene(QObject* parent = nullptr);
    ~CurveScene() override;

    void setAutoscale(bool autoscale) { _autoscale = autoscale; }
    // The three below do nothing while autoscaled.
    void setSampleNumber(double n);
    void setMax(double m);
    void setMin(double m);
    void setGraduations(int x, int y);
    void setGridVisible(bool visible);
    void setAxisVisible(bool visible);
    void setAxisColor(const QColor& color);

    // Poco::ExistsException when the name is taken.
    CurveItem* addCurve(const QString& name);
    // Poco::ExistsException when there is none of that name.
    CurveItem* curve(const QString& name) const;
    void removeCurve(CurveItem* curve);
    // By name order, as are the two below.
    QList<CurveItem*> curves() const { return _curves.values(); }

    // Hues from red, stepping by 255 / curves but at most maxStep degrees.
    void assignAutoColors(int maxStep);
    // The i-th colour to the i-th curve; black past the list's end.
    void setColors(const QList<QColor>& colors);

    void fitToCurves();
    void layoutX();
    void layoutY();
    // Autoscale, layout and the curves' transforms and clipping, after every update.
    void refresh();

    // Data (sample index, value) under a scene point.
    QPointF sceneToData(const QPointF& p) const;

    double xMin() const { return _xMin; }
    double yTop() const { return _yTop; }
    double xRange() const { return _xRange; }
    double yRange() const { return _yRange; }
    AxisItem* xAxis() const { return _xAxis; }
    AxisItem* yAxis() const { return _yAxis; }
    GridItem* grid() const { return _grid; }
    int zoomSteps() const { return _zoomSteps; }

protected:
    void wheelEvent(QGraphicsSceneWheelEvent* event) override;

private:
    double _xMin = 0;
    double _yTop = 0;
    double _xRange = 0;
    double _yRange = 0;
    bool _autoscale = true;
    QMap<QString, CurveItem*> _curves; // owned through the scene
    AxisItem* _yAxis;
    AxisItem* _xAxis;
    GridItem* _grid;
    // Per scene: zooming one plot never changes how far another zooms out.
    int _zoomSteps = 0;
};
