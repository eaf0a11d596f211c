/*
 * Draws an axis line with ticks and an arrow head in paint, and keeps the title and tick labels as
 * child text items that Qt paints itself. Length and tick count decide where the labels sit
 * (updateTickLabels); range, tick count and colour decide what they show (updateLabelTexts).
 */
#include "Curves/AxisItem.h"

#include <QBrush>
#include <QFont>
#include <QGraphicsSimpleTextItem>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace
{

QGraphicsSimpleTextItem* newText(QGraphicsItem* parent, int size)
{
    auto* text = new QGraphicsSimpleTextItem(parent);
    text->setFont(QFont("Times", size, size, false));
    // Also drops the parent's rotation, so the texts of the y axis stay upright; only their anchor
    // points follow the axis.
    text->setFlag(QGraphicsItem::ItemIgnoresTransformations);
    return text;
}

} // namespace

AxisItem::AxisItem(const QString& name, double rotation, QGraphicsItem* parent)
    : QGraphicsItem(parent), _name(name), _title(newText(this, 8))
{
    _title->setText(name);
    setRotation(this->rotation() + rotation);
    setLength(100);
    updateTickLabels();
}

AxisItem::~AxisItem() = default;

// The ticks split the length into _tickCount - 1 equal gaps, so at least two are needed. Length
// 200 with 5 ticks gives 0, 50, 100, 150 and 200.
double AxisItem::tickX(int k) const
{
    return k * _length / (_tickCount - 1);
}

QRectF AxisItem::boundingRect() const
{
    return QRectF(-2, -2, _length + 14, 4);
}

void AxisItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    QPen pen = painter->pen();
    pen.setColor(_color);
    painter->setPen(pen);
    painter->setBrush(QBrush(_color, Qt::SolidPattern));
    painter->drawLine(QPointF(-6, 0), QPointF(_length + 10, 0));
    for (int k = 0; k < _tickCount; ++k)
        painter->drawLine(QPointF(tickX(k), -2), QPointF(tickX(k), 2));
    if (_arrow.isEmpty())
    {
        _arrow.moveTo(_length + 10, 0);
        _arrow.lineTo(_length + 10, -2);
        _arrow.lineTo(_length + 12, 0);
        _arrow.lineTo(_length + 10, 2);
        _arrow.closeSubpath();
    }
    painter->drawPath(_arrow);
}

void AxisItem::setLength(double length)
{
    if (length == _length)
        return;
    // Must come before _length changes, because boundingRect depends on it.
    prepareGeometryChange();
    _length = length;
    // paint rebuilds the arrow at the new end once it finds the path empty.
    _arrow = QPainterPath();
    _title->setPos(length + 10, -8);
    updateTickLabels();
    update();
}

void AxisItem::setTickCount(int count)
{
    if (count == _tickCount)
        return;
    _tickCount = count;
    // Creates or deletes labels first, since updateLabelTexts only fills those that exist. Every
    // label's value depends on the count.
    updateTickLabels();
    updateLabelTexts();
    update();
}

void AxisItem::setMin(double value)
{
    if (value == _min)
        return;
    _min = value;
    updateLabelTexts();
    update();
}

void AxisItem::setMax(double value)
{
    if (value == _max)
        return;
    _max = value;
    updateLabelTexts();
    update();
}

void AxisItem::setColor(const QColor& color)
{
    _color = color;
    updateLabelTexts();
    update();
}

void AxisItem::setLabelOffset(const QPointF& offset)
{
    if (std::abs(offset.x() - _labelOffset.x()) <= 1e-12 &&
        std::abs(offset.y() - _labelOffset.y()) <= 1e-12)
        return;
    // Only stored here: the labels move at the next updateTickLabels.
    _labelOffset = offset;
    update();
}

void AxisItem::updateTickLabels()
{
    while (_labels.size() < _tickCount)
        _labels.append(newText(this, 7));
    while (_labels.size() > _tickCount)
        delete _labels.takeLast();
    for (int k = 0; k < _labels.size(); ++k)
        _labels[k]->setPos(tickX(k) + 1 + _labelOffset.x(), _labelOffset.y());
}

void AxisItem::updateLabelTexts()
{
    for (int k = 0; k < _labels.size(); ++k)
    {
        // Range 0 to 10 with 5 ticks reads 0, 2.5, 5, 7.5, 10. Four significant digits turn
        // 12345.6 into 1.235e+04.
        const double value = _min + (_max - _min) * k / (_tickCount - 1);
        _labels[k]->setText(QString::asprintf("%.4g", value));
        _labels[k]->setBrush(_color);
    }
    _title->setBrush(_color);
}

QStringList AxisItem::labelTexts() const
{
    QStringList texts;
    for (const QGraphicsSimpleTextItem* label : _labels)
        texts.append(label->text());
    return texts;
}
