/*
 * A picker that draws a vertical line at the mouse and lists the y value of each curve there, in
 * the curve's colour. For each curve, segmentAt() finds the two samples around x and curveTextAt()
 * interpolates between them; a null segment means that the curve has no text.
 */
#include "Plot/CurveTracker.h"

#include <qwt_picker_machine.h>
#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_text.h>

#include <QBrush>
#include <QPen>

CurveTracker::CurveTracker(QWidget* canvas) : QwtPlotPicker(canvas)
{
    setTrackerMode(QwtPicker::ActiveOnly);
    setRubberBand(QwtPicker::VLineRubberBand);
    setStateMachine(new QwtPickerDragPointMachine());
}

QwtText CurveTracker::trackerTextF(const QPointF& position) const
{
    QwtText text;
    text.setColor(Qt::black);
    const QColor frame("#C0C0C0");
    text.setBorderPen(QPen(frame, 2));
    QColor background(frame);
    background.setAlpha(200);
    text.setBackgroundBrush(background);

    QString joined;
    // Hidden curves count as well: only the item kind matters.
    for (const QwtPlotItem* item : plot()->itemList(QwtPlotItem::Rtti_PlotCurve))
    {
        // The cast relies on itemList() returning only items of the curve kind.
        const QString line = curveTextAt(static_cast<const QwtPlotCurve*>(item), position.x());
        if (line.isEmpty())
            continue;
        if (!joined.isEmpty())
            joined += "<br>";
        joined += line;
    }
    // AutoText lets Qt recognise the font and br tags as rich text.
    text.setText(joined, QwtText::AutoText);
    return text;
}

QString CurveTracker::curveTextAt(const QwtPlotCurve* curve, double x)
{
    const QLineF segment = segmentAt(curve, x);
    if (segment.isNull())
        return QString();
    // Linear interpolation: between (2, 10) and (4, 20), x = 3 gives t = 0.5 and y = 15.
    const double t = (x - segment.p1().x()) / (segment.p2().x() - segment.p1().x());
    const double y = segment.pointAt(t).y();
    return QString("<font color=%1>%2</font>")
        .arg(curve->pen().color().name())
        .arg(QString::number(y, 'g', 6));
}

QLineF CurveTracker::segmentAt(const QwtPlotCurve* curve, double x)
{
    const size_t count = curve->dataSize();
    if (count < 2)
        return QLineF();
    const QRectF bounds = curve->boundingRect();
    // A curve whose samples share one y has height 0 and so shows no value.
    if (bounds.width() <= 0.0 || bounds.height() <= 0.0)
        return QLineF();
    if (x < bounds.left() || x > bounds.right())
        return QLineF();

    // The first sample right of x; samples are ordered by x.
    size_t low = 0;
    size_t high = count;
    // Samples before low are at or left of x, those from high on are right of it. The search ends
    // at the first sample right of x, or at count if there is none.
    while (low < high)
    {
        const size_t middle = low + (high - low) / 2;
        if (curve->sample(middle).x() > x)
            high = middle;
        else
            low = middle + 1;
    }
    size_t index = low;
    if (index == count)
    {
        // Exactly on the last sample, the segment that ends there is used.
        if (curve->sample(count - 1).x() != x)
            return QLineF();
        index = count - 1;
    }
    if (index == 0)
        return QLineF();
    return QLineF(curve->sample(index - 1), curve->sample(index));
}
