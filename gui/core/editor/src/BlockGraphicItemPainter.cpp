/*
 * Measures and draws the box of a block or group: an icon strip, a name and a type line below it.
 * The change hooks pass new texts to the labels and invalidate the geometry; computeGeometry()
 * derives size, bounds and label anchors from the label sizes. The geometry getters and paint()
 * call ensureGeometry() first, since the anchors depend on it. paint() works from back to front,
 * so its order decides what covers what.
 */
#include "Bench/BlockGraphicItemPainter.h"

#include "Bench/ItemColors.h"
#include "Bench/Settings.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QStyleOptionGraphicsItem>

#include <algorithm>

namespace Bench
{

namespace
{

const char* const TextFamily = "Segoe UI";
const char* const IconFamily = "FontAwesome";
const char16_t MissingGlyph = 0xF128;

QFont textFont(int pointSize, int weight)
{
    QFont font(TextFamily, pointSize);
    font.setWeight(weight);
    return font;
}

// Diagonal stripes of the border colour over the light fill.
QBrush hatch(const QColor& light, QColor border)
{
    border.setAlphaF(0.5);
    return diagonalStripes(light, border);
}

// The outline of the box minus two crossing bands: four corner brackets.
QPainterPath cornerBrackets(double w, double h)
{
    // For w 100 and h 60 the stroke runs 4.5 to 7.5 outside the box; the bands cut away y 10 to 50
    // and x 10 to 90, which leaves only the corners.
    QPainterPath frame;
    frame.addRect(-6, -6, w + 12, h + 12);
    QPainterPathStroker stroker;
    stroker.setWidth(3);
    QPainterPath outline = stroker.createStroke(frame);
    QPainterPath across;
    across.addRect(-50, 10, w + 100, h - 20);
    QPainterPath down;
    down.addRect(10, -50, w - 20, h + 100);
    return outline.subtracted(across).subtracted(down);
}

} // namespace

BlockGraphicItemPainter::BlockGraphicItemPainter(bool groupStyle) : _bGroupStyle(groupStyle)
{
    _nameLabel.setFont(textFont(12, QFont::Bold));
    _nameLabel.setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    _typeLabel.setFont(textFont(11, QFont::Normal));
    _typeLabel.setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    _iconLabel.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

BlockGraphicItemPainter::~BlockGraphicItemPainter() = default;

void BlockGraphicItemPainter::setDisabled(bool disabled)
{
    // Affects no measure, so the geometry stays valid; repainting is left to the caller.
    _bDisabled = disabled;
}

QRectF BlockGraphicItemPainter::nameGeometry()
{
    ensureGeometry();
    return _nameLabel.geometry();
}

QRectF BlockGraphicItemPainter::typeGeometry()
{
    ensureGeometry();
    return _typeLabel.geometry();
}

QRectF BlockGraphicItemPainter::iconGeometry()
{
    ensureGeometry();
    return _iconLabel.geometry();
}

void BlockGraphicItemPainter::computeGeometry(QSizeF& size, QRectF& bounds)
{
    const QRectF name = _nameLabel.geometry();
    // Set before the type is measured, because a type wider than the name plus 15 is broken into
    // lines and grows in height.
    _typeLabel.setMaxWidth(name.width() + 15);
    const QRectF type = _typeLabel.geometry();
    const double h = std::max(name.height() + 10 + type.height() + 10, _minimumHeight);
    const QRectF icon = _iconLabel.geometry();
    const double iconPart = icon.width() > 0 ? icon.width() + 8 : 0;
    // With an icon 14 wide, a name 80 and a type 60, iconPart is 22, w is 22 + 10 + 80 + 10 = 122
    // and cx is 72, midway between 22 and 122.
    const double w = iconPart + 10 + std::max(name.width(), type.width()) + 10;
    // The texts are centred in the part right of the icon strip.
    const double cx = (w + iconPart) / 2;
    _nameLabel.setAnchor(QPointF(cx, (h - name.height() - type.height()) / 2));
    // Reads the name's geometry after its anchor was set, so the type starts right below it.
    _typeLabel.setAnchor(QPointF(cx, _nameLabel.geometry().bottom()));
    _iconLabel.setAnchor(QPointF(8, h / 2));
    size = QSizeF(w, h);
    // Group brackets reach about 8 beyond the body, half the outline pen included, so they need
    // the wider margin.
    const double margin = _bGroupStyle ? 12 : 5;
    bounds = QRectF(-margin, -margin, w + 2 * margin, h + 2 * margin);
}

void BlockGraphicItemPainter::paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
                                    QWidget*)
{
    ensureGeometry();
    const QSizeF body = size();
    const double w = body.width();
    const double h = body.height();
    const QColor fill = _fillColor;
    const QColor border = _borderColor;
    const QColor light = fill.lighter(120);

    painter->save();
    if (_bGroupStyle)
    {
        QPen pen(border);
        pen.setJoinStyle(Qt::MiterJoin);
        pen.setCapStyle(Qt::FlatCap);
        painter->setPen(pen);
        painter->setBrush(border);
        painter->drawPath(cornerBrackets(w, h));
    }
    painter->setPen(Qt::NoPen);
    painter->setBrush(_fillBrush.get(fill, [&] { return QBrush(fill); }));
    painter->drawRect(QRectF(0, 0, w, h));
    const QRectF icon = _iconLabel.geometry();
    if (!_iconLabel.text().isEmpty())
    {
        painter->setBrush(_lightBrush.get(light, [&] { return QBrush(light); }));
        painter->drawRect(QRectF(4, 0, icon.width() + 8, h));
    }
    if (_bDisabled)
    {
        // Covers the icon strip too, but comes before the frame and the texts, which therefore
        // stay on top.
        painter->setBrush(hatch(light, border));
        painter->drawRect(QRectF(0, 0, w, h));
    }
    painter->setBrush(Qt::NoBrush);
    const bool selected = option && (option->state & QStyle::State_Selected);
    const QColor frameColor = selected ? Settings::instance().get_colors_selection() : border;
    painter->setPen(_framePen.get(frameColor,
                                  [&]
                                  {
                                      QPen frame(frameColor, 4);
                                      frame.setJoinStyle(Qt::MiterJoin);
                                      return frame;
                                  }));
    // The pen is 4 wide, so an inset of 2 puts its outer edge exactly on the body's edge.
    painter->drawRect(QRectF(2, 2, w - 4, h - 4));
    painter->setPen(Qt::NoPen);
    painter->setBrush(_borderBrush.get(border, [&] { return QBrush(border); }));
    // Drawn over the frame, the corner keeps the border colour even when the frame shows the
    // selection.
    static const QPolygonF corner({QPointF(0, 0), QPointF(20, 0), QPointF(0, 20)});
    painter->drawPolygon(corner);
    // The text colour is computed from the fill alone, so the fill can serve as the key.
    painter->setPen(_textPen.get(fill, [&] { return QPen(textColorOn(fill)); }));
    _iconLabel.draw(painter);
    _nameLabel.draw(painter);
    _typeLabel.draw(painter);
    painter->restore();
}

void BlockGraphicItemPainter::onIconChanged()
{
    if (_iconGlyph == 0)
    {
        _iconLabel.setText(QString());
    }
    else
    {
        const QFont font(_iconFontFamily, 14);
        const QChar glyph(_iconGlyph);
        if (QFontMetrics(font).inFont(glyph))
        {
            _iconLabel.setFont(font);
            // The label takes rich text, so a glyph such as an ampersand must be escaped to show
            // as itself.
            _iconLabel.setText(QString(glyph).toHtmlEscaped());
        }
        else
        {
            // Font and glyph change together, as the configured font lacks the wanted glyph.
            _iconLabel.setFont(QFont(IconFamily, 14));
            _iconLabel.setText(QString(QChar(MissingGlyph)));
        }
    }
    invalidateGeometry();
}

void BlockGraphicItemPainter::onNameChanged()
{
    _nameLabel.setText(_name);
    invalidateGeometry();
}

void BlockGraphicItemPainter::onSubtitleChanged()
{
    _typeLabel.setText(_subtitle);
    invalidateGeometry();
}

void BlockGraphicItemPainter::onMinimumHeightChanged()
{
    invalidateGeometry();
}

} // namespace Bench
