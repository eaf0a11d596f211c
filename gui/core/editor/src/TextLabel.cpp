#include "Bench/TextLabel.h"

#include <QPainter>
#include <QTextOption>
#include <QTransform>

#include <cmath>

namespace Bench
{

TextLabel::TextLabel()
{
    _text.setTextFormat(Qt::RichText);
}

void TextLabel::setText(const QString& text)
{
    if (text == _text.text())
        return;
    _text.setText(text);
    markStale();
}

void TextLabel::setFont(const QFont& font)
{
    if (font == _font)
        return;
    _font = font;
    markStale();
}

void TextLabel::setAlignment(Qt::Alignment alignment)
{
    QTextOption option = _text.textOption();
    if (option.alignment() == alignment)
        return;
    option.setAlignment(alignment);
    _text.setTextOption(option);
    markStale();
}

void TextLabel::setAnchor(const QPointF& anchor)
{
    const QPointF offset = anchor - _anchor;
    if (std::abs(offset.x()) < 1e-12 && std::abs(offset.y()) < 1e-12)
        return;
    if (!isStale())
        _topLeft += offset;
    _anchor = anchor;
}

void TextLabel::layout()
{
    if (!isStale())
        return;
    if (_text.text().isEmpty())
    {
        _topLeft = _anchor;
        _size = QSizeF(0, 0);
        return;
    }
    _text.prepare(QTransform(), _font);
    _size = _text.size();
    const Qt::Alignment alignment = _text.textOption().alignment();
    _topLeft = _anchor;
    if (alignment & Qt::AlignRight)
        _topLeft.rx() -= _size.width();
    else if (alignment & Qt::AlignHCenter)
        _topLeft.rx() -= _size.width() / 2;
    if (alignment & Qt::AlignBottom)
        _topLeft.ry() -= _size.height();
    else if (alignment & Qt::AlignVCenter)
        _topLeft.ry() -= _size.height() / 2;
}

QRectF TextLabel::geometry()
{
    layout();
    return QRectF(_topLeft, _size);
}

void TextLabel::draw(QPainter* painter)
{
    layout();
    const QFont saved = painter->font();
    painter->setFont(_font);
    painter->drawStaticText(_topLeft, _text);
    painter->setFont(saved);
}

} // namespace Bench
