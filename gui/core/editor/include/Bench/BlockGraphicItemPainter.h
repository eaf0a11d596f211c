// The look of blocks and groups: a coloured box with an optional icon strip
// on the left, the name in bold and the type below it; groups also get four
// corner brackets around the box.
#pragma once

#include "Bench/CachedTool.h"
#include "Bench/GraphicItemPainter.h"
#include "Bench/TextLabel.h"
#include "Bench/WrappedTextLabel.h"

#include <QBrush>
#include <QPen>

namespace Bench
{

class BENCH_CORE_API BlockGraphicItemPainter : public GraphicItemPainter
{
public:
    explicit BlockGraphicItemPainter(bool groupStyle);
    ~BlockGraphicItemPainter() override;

    void setDisabled(bool disabled) override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    void computeGeometry(QSizeF& size, QRectF& bounds) override;

    bool isGroupStyle() const { return _bGroupStyle; }
    bool isDisabled() const { return _bDisabled; }
    // The labels' laid-out rectangles, in item coordinates.
    QRectF nameGeometry();
    QRectF typeGeometry();
    QRectF iconGeometry();
    // What the icon strip shows: the glyph (empty without an icon) and its font.
    QString iconText() const { return _iconLabel.text(); }
    const QFont& iconFont() const { return _iconLabel.font(); }

protected:
    void onIconChanged() override;
    void onNameChanged() override;
    void onSubtitleChanged() override;
    void onMinimumHeightChanged() override;

private:
    bool _bGroupStyle;
    bool _bDisabled = false;
    TextLabel _nameLabel;
    WrappedTextLabel _typeLabel;
    TextLabel _iconLabel;
    CachedTool<QColor, QBrush> _fillBrush;
    CachedTool<QColor, QBrush> _lightBrush;
    CachedTool<QColor, QBrush> _borderBrush;
    CachedTool<QColor, QPen> _framePen;
    // By the fill, which decides the text's colour.
    CachedTool<QColor, QPen> _textPen;
};

} // namespace Bench
