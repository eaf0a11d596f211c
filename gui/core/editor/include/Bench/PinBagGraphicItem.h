// An invisible child of a block, group or panel item that creates the pin
// items of one side, keeps them in the owner's pin order and spreads them
// along the edge.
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

protected:
    void updateTooltip() override;
    void elementEvent(const ElementEvent& event) override;
    void createPinItem(PinElement* pin);

private:
    bool isOnSide(const ElementBase* element) const;
    QList<PinElement*> sidePins() const;
    void clear();

    PinManager* _pManager;
    int _side;
    QList<PinGraphicItem*> _pins;
    QMap<PinElement*, PinGraphicItem*> _items;
    bool _bDirty = true;
    double _margin = 15;
    double _height = 0;
};

} // namespace Bench
