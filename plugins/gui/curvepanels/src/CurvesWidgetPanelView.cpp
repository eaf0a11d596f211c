/*
 * Turns panel settings and input matrices into curves. In multi mode each element has its own
 * curve and gains one point per tick; otherwise the whole matrix replaces the points of a single
 * curve.
 */
#include "Bench/CurvesWidgetPanelView.h"

#include "Bench/CurvesPanel.h"
#include "Bench/PlotGraphicView.h"
#include "Curves/CurveItem.h"

#include <QColor>

namespace Bench
{

CurvesWidgetPanelView::CurvesWidgetPanelView(CurvesPanel* panel)
    : PlotWidgetPanelViewBase(panel, nullptr), _panel(panel)
{
}

void CurvesWidgetPanelView::updateProperties()
{
    PlotGraphicView& plot = *scene();
    const bool autoscale = _panel->autoscale();
    // Must come before the other window setters, which ignore values while the scene autoscales.
    plot.setAutoscale(autoscale);
    plot.setSampleNumber(_panel->sampleNumber());
    plot.setAxisColor(QColor(QString::fromStdString(_panel->axisColor())));
    if (!autoscale)
    {
        plot.setMin(_panel->min());
        plot.setMax(_panel->max());
    }
    PlotWidgetPanelViewBase::updateProperties();
}

void CurvesWidgetPanelView::processInputData(int input, const CvxMatrixXd& matrix,
                                             const QString& label)
{
    const long long cols = matrix.cols();
    const int n = static_cast<int>(matrix.rows() * cols);
    // Counts row by row: in a 2 x 3 matrix, k = 4 is element (1, 1).
    auto element = [&](int k) { return matrix(k / cols, k % cols); };
    if (!_panel->multi())
    {
        if (curveCount(input) != 1)
        {
            removeCurves(input);
            addCurve(input, 0, label);
        }
        CurveItem* curve = curveAt(input, 0);
        curve->clear();
        curve->setCapacity(n);
        for (int k = 0; k < n; ++k)
            curve->append(element(k));
        return;
    }
    if (curveCount(input) != n)
    {
        removeCurves(input);
        for (int j = 0; j < n; ++j)
        {
            CurveItem* curve = addCurve(input, j, label);
            // Starts a new curve beside the newest points of the others: if the longest has 50
            // points, the offset is 49. The curves just added are still empty and do not affect
            // the count.
            const int k = maxPointCount();
            if (k > 1)
                curve->setOffset(k - 1);
        }
    }
    const int capacity = _panel->sampleNumber();
    for (int j = 0; j < n; ++j)
    {
        CurveItem* curve = curveAt(input, j);
        curve->setCapacity(capacity);
        curve->append(element(j));
    }
}

} // namespace Bench
