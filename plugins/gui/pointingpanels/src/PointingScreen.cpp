#include "Bench/PointingScreen.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>

namespace Bench
{

PointingScreen::PointingScreen(QWidget* parent) : QWidget(parent)
{
    _stroker.setWidth(8);
    _stroker.setCapStyle(Qt::RoundCap);
    _stroker.setCurveThreshold(0.15);
    _stroker.setJoinStyle(Qt::RoundJoin);
    _gradient.setColorAt(0, QColor(0, 162, 232));
    _gradient.setColorAt(1, QColor(79, 131, 253));
    setGeometry(0, 0, 1000, 1000);
    setStyleSheet("background: url(':/PointingScreen/Background');background-position:center;");
}

void PointingScreen::onMotion(int x, int y)
{
    if (_trail.size() >= TrailLength)
        _trail.removeFirst();
    _trail.append(QPoint(x, y));
    repaint();
}

void PointingScreen::clear()
{
    _trail.clear();
    repaint();
}

void PointingScreen::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        hide();
}

void PointingScreen::keyPressEvent(QKeyEvent*) {}

void PointingScreen::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    if (_trail.isEmpty())
        return;
    QPainterPath path;
    path.addPolygon(QPolygonF(QPolygon(_trail)));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(_gradient);
    painter.drawPath(_stroker.createStroke(path));
}

} // namespace Bench
