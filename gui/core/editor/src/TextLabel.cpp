#include "Bench/TextLabel.h"

#include <QHash>
#include <QPainter>
#include <QTextOption>
#include <QTransform>

#include <cmath>

namespace Bench
{

namespace
{

// Laid-out texts shared by all labels: the blocks of a flow repeat their
// subtitles and pin names, and rebuilding a scene lays out every label again.
// A QStaticText copy shares its layout. GUI thread only.
class LayoutCache
{
public:
    // The prepared text for text, font and alignment; null when not kept.
    const QStaticText* find(const QStaticText& text, const QFont& font) const
    {
        auto it = _texts.constFind(key(text, font));
        return it == _texts.constEnd() ? nullptr : &it.value();
    }

    void keep(const QStaticText& text, const QFont& font)
    {
        // Bounded: a long session of renames must not grow it for ever.
        if (_texts.size() >= kCapacity)
            _texts.clear();
        _texts.insert(key(text, font), text);
    }

private:
    static constexpr int kCapacity = 4096;

    static QString key(const QStaticText& text, const QFont& font)
    {
        return QString::number(int(text.textOption().alignment())) + QLatin1Char('\n') +
               font.key() + QLatin1Char('\n') + text.text();
    }

    QHash<QString, QStaticText> _texts;
};

// Never destroyed: the texts hold font engines, which must not go after the
// application has torn its fonts down at exit.
LayoutCache& layoutCache()
{
    static LayoutCache* const cache = new LayoutCache;
    return *cache;
}

} // namespace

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
    if (const QStaticText* prepared = layoutCache().find(_text, _font))
    {
        _text = *prepared;
    }
    else
    {
        // prepare() lays out in place, in data that copies share: setting the
        // text gives this label data of its own first.
        _text.setText(_text.text());
        _text.prepare(QTransform(), _font);
        layoutCache().keep(_text, _font);
    }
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
    // Each change of the painter's font makes a font of its own: a label with
    // nothing to draw (a block without icon) makes none.
    if (_text.text().isEmpty())
        return;
    const QFont saved = painter->font();
    painter->setFont(_font);
    painter->drawStaticText(_topLeft, _text);
    painter->setFont(saved);
}

} // namespace Bench
