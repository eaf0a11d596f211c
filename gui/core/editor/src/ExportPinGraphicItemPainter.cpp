/*
 * Draws an export pin as a two-colour arrow with an optional name label, all in one 36 x 36 item
 * frame. The name and the label placement feed _nameLabel, whose rectangle is part of the item
 * bounds, so a change to either has to invalidate the geometry. paint() ensures the geometry first
 * and then layers border, fill, selection outline and label in that order.
 */
#include "Bench/ExportPinGraphicItemPainter.h"

#include "Bench/Settings.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QStyleOptionGraphicsItem>
#include <QTransform>

namespace Bench
{

namespace
{

// The arrow with a thick rounded-off outline, moved into the 36 x 36 box.
QPainterPath arrowPath()
{
    // Half of the 5-wide outline reaches out to x = -2.5 on the left edge, and the shift by 3
    // brings that edge to 0.5. The miter joins keep the three corners pointed.
    QPainterPath triangle;
    triangle.moveTo(0, 0);
    triangle.lineTo(30, 15);
    triangle.lineTo(0, 30);
    triangle.closeSubpath();
    QPainterPathStroker stroker;
    stroker.setWidth(5);
    stroker.setJoinStyle(Qt::MiterJoin);
    return triangle.united(stroker.createStroke(triangle)).translated(3, 3);
}

} // namespace

ExportPinGraphicItemPainter::ExportPinGraphicItemPainter()
{
    QFont font("Segoe UI", 11);
    font.setWeight(QFont::Bold);
    _nameLabel.setFont(font);
    setLabelPlacement(LabelBelow);
}

ExportPinGraphicItemPainter::~ExportPinGraphicItemPainter() = default;

void ExportPinGraphicItemPainter::setLabelPlacement(int placement)
{
    // The two side labels use y = 18, half the 36 height, and sit 2 outside the box at x = -2 and
    // x = 38. A value without a case, such as NoLabel, keeps the previous anchor and alignment.
    _labelPlacement = placement;
    switch (placement)
    {
    case LabelBelow:
        _nameLabel.setAnchor(QPointF(20, 33));
        _nameLabel.setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        break;
    case LabelLeft:
        _nameLabel.setAnchor(QPointF(-2, 18));
        _nameLabel.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        break;
    case LabelRight:
        _nameLabel.setAnchor(QPointF(38, 18));
        _nameLabel.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        break;
    default:
        break;
    }
    invalidateGeometry();
}

QRectF ExportPinGraphicItemPainter::nameGeometry()
{
    return _nameLabel.geometry();
}

void ExportPinGraphicItemPainter::computeGeometry(QSizeF& size, QRectF& bounds)
{
    size = QSizeF(36, 36);
    // The rectangle runs from -3 to 39 on both axes, 3 beyond the size on each side, and grows to
    // take in the label.
    bounds = QRectF(-3, -3, 42, 42).united(_nameLabel.geometry());
}

void ExportPinGraphicItemPainter::paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
                                        QWidget*)
{
    ensureGeometry();
    painter->save();
    const QPainterPath path = arrowPath();
    painter->setPen(QPen(_borderColor, 1));
    painter->setBrush(_borderColor);
    painter->drawPath(path);
    // The smaller copy leaves a rim of border colour visible around it. The middle of the arrow at
    // y = 18 lands at 0.6 * 18 + 7 = 17.8, so the copy stays vertically centred to within 0.2.
    QPolygonF inner = QTransform::fromScale(0.6, 0.6).map(path.toFillPolygon());
    inner.translate(5, 7);
    painter->setPen(Qt::NoPen);
    painter->setBrush(_fillColor);
    painter->drawPolygon(inner);
    if (option && (option->state & QStyle::State_Selected))
    {
        // Drawn after the fill and without a brush, so only the outline is covered and both
        // colours stay visible.
        QPen pen(Settings::instance().get_colors_selection(), 3);
        pen.setJoinStyle(Qt::MiterJoin);
        pen.setCapStyle(Qt::FlatCap);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(path);
    }
    if (_labelPlacement != NoLabel)
    {
        painter->setPen(Qt::black);
        _nameLabel.draw(painter);
    }
    painter->restore();
}

void ExportPinGraphicItemPainter::onNameChanged()
{
    _nameLabel.setText(_name);
    invalidateGeometry();
}

} // namespace Bench
