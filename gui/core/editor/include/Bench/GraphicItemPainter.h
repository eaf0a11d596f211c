// Geometry and drawing of a block-like item, kept apart from the item so that
// one item class can switch between looks. The geometry is computed only
// after a change invalidated it.
#pragma once

#include "Bench/Export.h"

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;
class QStyleOptionGraphicsItem;
class QWidget;

namespace Bench
{

class BENCH_CORE_API GraphicItemPainter
{
public:
    GraphicItemPainter() = default;
    GraphicItemPainter(const GraphicItemPainter&) = delete;
    GraphicItemPainter& operator=(const GraphicItemPainter&) = delete;
    virtual ~GraphicItemPainter();

    // Rich text: callers pass HTML-escaped names.
    virtual void setName(const QString& name);
    virtual void setSubtitle(const QString& subtitle);
    virtual void setMinimumHeight(double height);
    // Read at paint time; no hook.
    virtual void setFillColor(const QColor& color);
    virtual void setBorderColor(const QColor& color);
    // glyph 0: no icon.
    virtual void setIcon(QChar glyph, const QString& fontFamily);
    virtual void setDisabled(bool disabled);
    virtual void paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
                       QWidget* widget) = 0;
    virtual void computeGeometry(QSizeF& size, QRectF& bounds) = 0;

    const QString& getName() const { return _name; }
    const QString& getSubtitle() const { return _subtitle; }
    double getMinimumHeight() const { return _minimumHeight; }
    const QColor& getFillColor() const { return _fillColor; }
    const QColor& getBorderColor() const { return _borderColor; }
    QChar getIconGlyph() const { return QChar(_iconGlyph); }
    const QString& getIconFontFamily() const { return _iconFontFamily; }

    void invalidateGeometry();
    // A hook changed something since the last computation.
    bool isGeometryStale() const { return _size.width() < 0 || _size.height() < 0; }
    QSizeF size();
    QRectF boundingRect();

protected:
    virtual void onIconChanged();
    virtual void onNameChanged();
    virtual void onSubtitleChanged();
    virtual void onMinimumHeightChanged();

    // Computes the geometry when it is stale; paint starts with it.
    void ensureGeometry();

    QString _name;
    QString _subtitle;
    double _minimumHeight = 0;
    QColor _fillColor;
    QColor _borderColor;
    char16_t _iconGlyph = 0;
    QString _iconFontFamily;

private:
    QSizeF _size{-1, -1};
    QRectF _bounds{0, 0, 0, 0};
};

} // namespace Bench
