/*
 * Breaks a text that is wider than a maximum width at its inner capitals, one word per line.
 * Setters mark the result stale, and prepare() measures and splits on the next geometry() or
 * draw(), leaving placement and painting to the inner label.
 */
#include "Bench/WrappedTextLabel.h"

#include <QFontMetricsF>
#include <QStringList>

namespace Bench
{

namespace
{

bool isCapital(QChar c)
{
    if (c.unicode() < 128)
        return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
    return c.category() == QChar::Letter_Uppercase;
}

// A word starts at a capital that follows a character that is not one.
QStringList splitWords(const QString& text)
{
    // "FilterHTTPName" gives "Filter" and "HTTPName": the N follows a capital and so starts no
    // word.
    QStringList words;
    int start = 0;
    for (int i = 1; i < text.size(); ++i)
    {
        if (isCapital(text[i]) && !isCapital(text[i - 1]))
        {
            words << text.mid(start, i - start);
            start = i;
        }
    }
    if (start < text.size())
        words << text.mid(start);
    return words;
}

} // namespace

void WrappedTextLabel::setText(const QString& text)
{
    if (text == _text)
        return;
    _text = text;
    _prepared = false;
}

void WrappedTextLabel::setFont(const QFont& font)
{
    _label.setFont(font);
    _prepared = false;
}

void WrappedTextLabel::setMaxWidth(double width)
{
    if (width == _maxWidth)
        return;
    _maxWidth = width;
    _prepared = false;
}

void WrappedTextLabel::setAnchor(const QPointF& anchor)
{
    // Moving the text changes neither its width nor its breaks, so _prepared stays as it is.
    _label.setAnchor(anchor);
}

void WrappedTextLabel::setAlignment(Qt::Alignment alignment)
{
    _label.setAlignment(alignment);
    _prepared = false;
}

void WrappedTextLabel::prepare()
{
    if (_prepared)
        return;
    _label.setText(_text);
    // A width of zero or less turns wrapping off; a text without inner capitals stays on one line
    // however wide.
    if (_maxWidth > 0 && QFontMetricsF(_label.font()).boundingRect(_text).width() > _maxWidth)
        _label.setText(splitWords(_text).join(QStringLiteral("<br/>")));
    _prepared = true;
}

QRectF WrappedTextLabel::geometry()
{
    prepare();
    return _label.geometry();
}

void WrappedTextLabel::draw(QPainter* painter)
{
    prepare();
    _label.draw(painter);
}

} // namespace Bench
