#include "Bench/GraphicItemPainter.h"

namespace Bench
{

GraphicItemPainter::~GraphicItemPainter() = default;

void GraphicItemPainter::setName(const QString& name)
{
    if (name == _name)
        return;
    _name = name;
    onNameChanged();
}

void GraphicItemPainter::setSubtitle(const QString& subtitle)
{
    if (subtitle == _subtitle)
        return;
    _subtitle = subtitle;
    onSubtitleChanged();
}

void GraphicItemPainter::setMinimumHeight(double height)
{
    if (height == _minimumHeight)
        return;
    _minimumHeight = height;
    onMinimumHeightChanged();
}

void GraphicItemPainter::setFillColor(const QColor& color)
{
    _fillColor = color;
}

void GraphicItemPainter::setBorderColor(const QColor& color)
{
    _borderColor = color;
}

void GraphicItemPainter::setIcon(QChar glyph, const QString& fontFamily)
{
    if (glyph.unicode() == _iconGlyph && fontFamily == _iconFontFamily)
        return;
    _iconGlyph = glyph.unicode();
    _iconFontFamily = fontFamily;
    onIconChanged();
}

void GraphicItemPainter::setDisabled(bool) {}

void GraphicItemPainter::invalidateGeometry()
{
    _size = QSizeF(-1, -1);
    _bounds = QRectF(0, 0, 0, 0);
}

void GraphicItemPainter::ensureGeometry()
{
    if (_size.width() < 0 || _size.height() < 0)
        computeGeometry(_size, _bounds);
}

QSizeF GraphicItemPainter::size()
{
    ensureGeometry();
    return _size;
}

QRectF GraphicItemPainter::boundingRect()
{
    ensureGeometry();
    return _bounds;
}

void GraphicItemPainter::onIconChanged() {}

void GraphicItemPainter::onNameChanged() {}

void GraphicItemPainter::onSubtitleChanged() {}

void GraphicItemPainter::onMinimumHeightChanged() {}

} // namespace Bench
