// The small item of one input or output pin next to its owner: draws the pin
// (the bag of a block or group item draws its pins itself), anchors links,
// reports its moves and selection, and tells whether a link may join two pins.
#pragma once

#include "Bench/CachedTool.h"
#include "Bench/GraphicItemBase.h"

#include <QBrush>
#include <QPen>

#include <QList>
#include <QSet>

namespace Weft
{
namespace Core
{
class Pin;
}
} // namespace Weft

namespace Bench
{

class BlockGraphicItemBase;
class InputPinElement;
class LinkGraphicItem;
class OutputPinElement;
class PinBagGraphicItem;
class PinElement;

class BENCH_CORE_API PinGraphicItem : public GraphicItemBase
{
public:
    enum PinType
    {
        OutputPin = 0,
        InputPin = 1
    };
    enum PinTypeExtended
    {
        Input = 0,
        Output = 1,
        ExportInput = 2,
        ExportOutput = 3
    };

    explicit PinGraphicItem(PinElement* pin);
    ~PinGraphicItem() override;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    int type() const override;

    PinElement* getElement() const;
    bool isHovered() const { return _bHovered; }
    bool isLinkTarget() const { return _bLinkTarget; }
    PinType getPinType() const { return _pinType; }
    PinTypeExtended getPinTypeExtended() const;
    const QList<LinkGraphicItem*>& getLinks() const { return _links; }

    void setHovered(bool hovered);
    void setCompatible(bool compatible);
    // Repaints the pin: through its bag when the bag draws it.
    void updateLook();
    // Draws the pin as its bag paints, in the bag's coordinates.
    void paintInBag(QPainter* painter);
    // Takes in whether its bag draws it; when the bag learns its owner too.
    void followBag();

    // In item coordinates.
    virtual QPointF getLinkPoint() const;
    virtual Qt::Alignment getLinkOrientation() const;
    virtual QRectF getLinkArea() const;
    QRectF getLinkSceneArea() const;
    virtual bool isExportPin() const;
    virtual bool isAttached() const;

    bool isCompatibleLink(const PinGraphicItem* other) const;
    // Why a link between this pin and other is refused, naming both pins and
    // their data types; empty when it is not.
    QString whyIncompatible(const PinGraphicItem* other) const;
    // With the start pin of every link; true for none.
    bool isCompatibleLink(const QSet<LinkGraphicItem*>& links) const;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void scenePositionChanged() override;
    void reset() override;
    void updateTooltip() override;
    void elementEvent(const ElementEvent& event) override;

    bool isPinPanel() const;
    void draw(QPainter* painter, bool selected);
    void paintInput(InputPinElement* pin, QPainter* painter, bool selected);
    void paintOutput(OutputPinElement* pin, QPainter* painter, bool selected);
    bool hasSelectedLinkEnd() const;

private:
    // The engine ends of a link between this pin and other, and whether the
    // pair may be linked at all.
    struct Pairing
    {
        bool known = false; // a pair of pin kinds that links
        const Weft::Core::Pin* source = nullptr;
        const Weft::Core::Pin* target = nullptr;
        bool condition = true; // the panel rule of the pair
    };
    Pairing pairWith(const PinGraphicItem* other) const;

    // The brush of the pin's state, invalid when its kind decides.
    QColor stateBrush(bool selected) const;
    // The pen in the colour of the block owning the real pin, and brush.
    void setTools(QPainter* painter, const PinElement* realPin, const QColor& brush);
    // Takes what the paint of a block's own pin reads from the element.
    void keepState();

    // Link items add and remove themselves.
    friend class LinkGraphicItem;

    // The block or group item whose bag draws this pin; null in a panel's
    // bag or on its own.
    BlockGraphicItemBase* block() const;

    // The bag that draws this pin; null in a panel's bag or on its own.
    PinBagGraphicItem* _pBag = nullptr;
    // A real pin of the block item that draws it: its pen is the block's
    // border, and an input's blocking is kept here from its changes.
    bool _bBlockPin = false;
    bool _bBlocking = false;
    CachedTool<QColor, QPen> _pen;
    CachedTool<QColor, QBrush> _brush;
    bool _bHovered = false;
    bool _bLinkTarget = false;
    PinType _pinType;
    QList<LinkGraphicItem*> _links;
};

} // namespace Bench
