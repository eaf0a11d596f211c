// A group's exported pin seen from inside the group: a movable arrow whose
// tip or tail is the link point (an exported input feeds the group's blocks
// to its right, an exported output collects from its left), named beside it.
#pragma once

#include "Bench/ElementObserverHandler.h"
#include "Bench/PinGraphicItem.h"

namespace Bench
{

class ExportPinGraphicItemPainter;

class BENCH_CORE_API ExportPinGraphicItem : public PinGraphicItem
{
public:
    explicit ExportPinGraphicItem(PinElement* exportPin);
    ~ExportPinGraphicItem() override;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    ExportPinGraphicItemPainter* getPainter() const { return _pPainter; }

    QPointF getLinkPoint() const override;
    Qt::Alignment getLinkOrientation() const override;
    QRectF getLinkArea() const override;
    bool isExportPin() const override;
    // The exported pin currently stands for an inner pin.
    bool isAttached() const override;

    void reset() override;

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void updateTooltip() override;
    void elementEvent(const ElementEvent& event) override;

private:
    // Where the arrow's box starts, relative to the link point.
    QPointF arrowOrigin() const;
    void updateColors();

    ExportPinGraphicItemPainter* _pPainter;
    ElementObserverHandler _flowObserver;
    bool _bUpdating = false;
};

} // namespace Bench
