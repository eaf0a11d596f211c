// What the block and group items share: a painter that computes and draws
// their look, an input and an output pin bag on the left and right edges,
// and a second observer on the flow they belong to.
#pragma once

#include "Bench/ElementObserverHandler.h"
#include "Bench/GraphicItemBase.h"
#include "Bench/GraphicItemObserver.h"

namespace Bench
{

class GraphicItemPainter;
class MoveableElement;
class PinBagGraphicItem;
class PinManager;

class BENCH_CORE_API BlockGraphicItemBase : public GraphicItemBase, public GraphicItemObserver
{
public:
    ~BlockGraphicItemBase() override;

    QRectF boundingRect() const override;
    // The body only: the margin and the group's corner brackets take no clicks.
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    GraphicItemPainter* getPainter() const { return _pPainter; }
    PinBagGraphicItem* getInputBag() const { return _pInputBag; }
    PinBagGraphicItem* getOutputBag() const { return _pOutputBag; }

    // The body grows to the pins' height; both bags are placed on its edges.
    void updateLayout();
    // A pin item was added to or removed from a bag: lay out again.
    void graphicItemEvent(GraphicItemNotifier* sender, QEvent* event) override;

protected:
    // Takes the painter; observes flow (may be null) besides the element.
    BlockGraphicItemBase(ElementBase* element, MoveableElement* moveable, PinManager* pins,
                         ElementNotifier* flow, GraphicItemPainter* painter);

    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    MoveableElement* getMoveable() const { return _pMoveable; }

    GraphicItemPainter* _pPainter;
    PinBagGraphicItem* _pInputBag;
    PinBagGraphicItem* _pOutputBag;
    ElementObserverHandler _flowObserver;
    bool _bUpdating = false;

private:
    MoveableElement* _pMoveable;
};

} // namespace Bench
