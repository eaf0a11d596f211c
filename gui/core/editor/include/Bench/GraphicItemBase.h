// Base of the graphic items of the editors: a QGraphicsItem bound to one
// element (or none, for a link still being built) that reports its own life
// to its scene and to the items watching it.
#pragma once

#include "Bench/ElementObserver.h"
#include "Bench/ElementObserverHandler.h"
#include "Bench/GraphicItemNotifier.h"

#include <QGraphicsItem>

namespace Bench
{

class ElementBase;
class MoveableElement;

class BENCH_CORE_API GraphicItemBase : public QGraphicsItem,
                                       public ElementObserver,
                                       public GraphicItemNotifier
{
public:
    explicit GraphicItemBase(ElementBase* element);
    // Reports a DestroyItemEvent for the element, when there is one.
    ~GraphicItemBase() override;

    ElementBase* getElement() const { return _pElement; }

protected:
    bool sceneEvent(QEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    // Subclasses call it after their own handling.
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    // The item's scene position changed: it moved, or an ancestor did. Qt's
    // own notice (ItemSendsScenePositionChanges) goes through every flagged
    // item of the scene on each move, so that dragging a block would cost as
    // much as the whole flow; the moved item tells its descendants instead.
    // Only items that send geometry changes pass it on.
    virtual void scenePositionChanged();

    // Rebuilds the item's whole state from its element.
    virtual void reset() = 0;
    // Tooltips are built only when Qt is about to show one.
    virtual void updateTooltip();

    // The scene first (when the item has one), then the observers.
    void sendEvent(QEvent* event) override;

    // Position synchronisation of the movable items, guarded by the item's
    // own flag: positions are whole numbers, and a move of the item reaches
    // the scene (MoveItemEvent, so that it can open an undo step) before the
    // element takes it. Call from itemChange; returns the value to hand on.
    QVariant syncPosition(GraphicsItemChange change, const QVariant& value,
                          MoveableElement* moveable, bool& guard);
    // The element moved (an undo, a script): the item follows without
    // reporting the move back.
    void followPosition(MoveableElement* moveable, bool& guard);
    // A property of owner (a flow's "Color", say) changed.
    static bool isPropertyChangeOf(const ElementEvent& event, const ElementBase* owner);
    // A property of some element changed. Items that watch their flow hear
    // every move in it, so they test this before looking their flow up.
    static bool isPropertyChange(const ElementEvent& event);

private:
    // The item and its descendants, at any depth.
    static void sendScenePositionChange(QGraphicsItem* item);

    ElementBase* _pElement;
    ElementObserverHandler _handler;
};

} // namespace Bench
