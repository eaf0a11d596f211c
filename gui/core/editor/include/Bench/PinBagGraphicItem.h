// A child of a block, group or panel item that creates the pin items of one
// side, keeps them in the owner's pin order and spreads them along the edge.
// In a block or group item it draws its pins itself, far cheaper than as
// items of their own; in a panel's it draws nothing.
#pragma once

#include "Bench/GraphicItemBase.h"

#include <QList>
#include <QMap>

namespace Bench
{

class PinElement;
class PinGraphicItem;
class PinManager;

class BENCH_CORE_API PinBagGraphicItem : public GraphicItemBase
{
public:
    enum Side
    {
        InputSide = 0,
        OutputSide = 1
    };

    PinBagGraphicItem(PinManager* manager, int side);
    ~PinBagGraphicItem() override;

    QRectF boundingRect() const override;
    // None: a click or a hover between the pins goes where it went before
    // the bag drew them.
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    virtual PinManager* getPinManager() const { return _pManager; }

    const QList<PinGraphicItem*>& getPinItems() const { return _pins; }
    double getMargin() const { return _margin; }
    void setMargin(double margin) { _margin = margin; }
    double getHeight() const { return _height; }

    double requiredHeight(double spacing) const;
    void setHeight(double height);
    void placeInRect(const QRectF& rect);
    void layoutPins();
    void reset() override;
    bool drawsPins() const { return _bDrawsPins; }

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void updateTooltip() override;
    void elementEvent(const ElementEvent& event) override;
    void createPinItem(PinElement* pin);

private:
    bool isOnSide(const ElementBase* element) const;
    QList<PinElement*> sidePins() const;
    void clear();
    // Where the pins stand, for the bounds of a bag that draws them.
    void updatePinArea();

    PinManager* _pManager;
    int _side;
    QList<PinGraphicItem*> _pins;
    QMap<PinElement*, PinGraphicItem*> _items;
    bool _bDirty = true;
    double _margin = 15;
    double _height = 0;
    bool _bDrawsPins = false;
    QRectF _pinArea;
};

} // namespace Bench
