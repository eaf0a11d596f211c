// A rich text drawn as one QStaticText, placed by an anchor point and an
// alignment. The layout is kept until the text, font or alignment changes;
// moving the anchor only shifts it.
#pragma once

#include "Bench/Export.h"

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QStaticText>

class QPainter;

namespace Bench
{

class BENCH_CORE_API TextLabel
{
public:
    TextLabel();

    void setText(const QString& text);
    void setFont(const QFont& font);
    void setAlignment(Qt::Alignment alignment);
    void setAnchor(const QPointF& anchor);

    void layout();
    QRectF geometry();
    QString text() const { return _text.text(); }
    const QFont& font() const { return _font; }
    void draw(QPainter* painter);

private:
    bool isStale() const { return !(_size.width() > 0 && _size.height() > 0); }
    void markStale() { _size = QSizeF(-1, -1); }

    QFont _font;
    QPointF _anchor;
    QPointF _topLeft;
    QSizeF _size{-1, -1};
    QStaticText _text;
};

} // namespace Bench
