// A text label that breaks a name into its words, one per line, when the
// name is wider than a maximum width (0: never).
#pragma once

#include "Bench/TextLabel.h"

namespace Bench
{

class BENCH_CORE_API WrappedTextLabel
{
public:
    void setText(const QString& text);
    void setFont(const QFont& font);
    void setMaxWidth(double width);
    void setAnchor(const QPointF& anchor);
    void setAlignment(Qt::Alignment alignment);

    QRectF geometry();
    void draw(QPainter* painter);

private:
    void prepare();

    QString _text;
    double _maxWidth = 0;
    TextLabel _label;
    bool _prepared = false;
};

} // namespace Bench
