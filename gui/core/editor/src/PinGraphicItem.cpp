/*
 * Draws a pin of a block, group or panel and decides whether two pins may be linked. Inside a bag
 * that draws its pins the item has no contents of its own: it still takes clicks and hovering, but
 * the bag calls paintInBag, and repaints are requested from the bag. followBag sets up this state
 * whenever the pin or its bag gets another parent. Link checks go through pairWith, which finds
 * the engine pins at both ends so that their data types can be compared.
 */
#include "Weft/Core/AbstractInputPin.h"
#include "Weft/Core/AbstractOutputPin.h"

#include "Bench/PinGraphicItem.h"

#include "Bench/BlockGraphicItemBase.h"
#include "Bench/ElementEvent.h"
#include "Bench/ElementNames.h"
#include "Bench/ElementRole.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/GraphicItemEvents.h"
#include "Bench/GraphicItemPainter.h"
#include "Bench/ItemColors.h"
#include "Bench/LinkElement.h"
#include "Bench/LinkGraphicItem.h"
#include "Bench/PinBagGraphicItem.h"
#include "Bench/PinElement.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/Settings.h"

#include <QCursor>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

namespace Bench
{

namespace
{

// Types are bit masks, so all bits of the asked type must be present. A null element has no type.
bool hasType(const ElementBase* element, unsigned type)
{
    return element && (element->getType() & type) == type;
}

// Goes from the element to its real pin and on to the engine's pin; a gap at either step gives
// null, which isCompatibleLink takes as an unknown type.
const Weft::Core::Pin* enginePin(const InputPinElement* pin)
{
    RealInputPinElement* real = pin ? pin->getRealPin() : nullptr;
    return real ? real->getInternalPin() : nullptr;
}

const Weft::Core::Pin* enginePin(const OutputPinElement* pin)
{
    RealOutputPinElement* real = pin ? pin->getRealPin() : nullptr;
    return real ? real->getInternalPin() : nullptr;
}

// The engine input behind an exported output pin: the input end of its link.
const Weft::Core::Pin* linkedInput(const PinElement* exportPin)
{
    LinkElement* link = exportPin->tryGetLink();
    return link ? enginePin(link->getInputPin()) : nullptr;
}

// The counterpart for an exported input pin: the output end of its link, or null while it has
// none.
const Weft::Core::Pin* linkedOutput(const PinElement* exportPin)
{
    LinkElement* link = exportPin->tryGetLink();
    return link ? enginePin(link->getOutputPin()) : nullptr;
}

// The type as the pin's tool tip names it ("string", "matrix"); the
// engine's name only for a pin whose help names none.
QString shownType(PinElement* pin, const Weft::Core::Pin& end)
{
    const QString help = pin->getHelpContent("datatype");
    return help.isEmpty() ? QString::fromStdString(end.getType()) : help;
}

// Pin items selected, in any scene: while there are none, no pin looks at
// the ends of its links when it paints.
int selectedPinItems = 0;

} // namespace

// An element without the full OutputPin type is treated as an input; the casts in draw depend on
// this choice.
PinGraphicItem::PinGraphicItem(PinElement* pin)
    : GraphicItemBase(pin), _pinType(hasType(pin, ElementType::OutputPin) ? OutputPin : InputPin)
{
    setFlag(ItemIsSelectable);
    setFlag(ItemSendsGeometryChanges);
    setCursor(Qt::CrossCursor);
}

PinGraphicItem::~PinGraphicItem()
{
    // A selected item goes without a change of its selection.
    if (isSelected())
        --selectedPinItems;
}

QRectF PinGraphicItem::boundingRect() const
{
    return QRectF(0, 0, 10, 10);
}

int PinGraphicItem::type() const
{
    return GraphicItemType::Pin;
}

PinElement* PinGraphicItem::getElement() const
{
    return static_cast<PinElement*>(GraphicItemBase::getElement());
}

PinGraphicItem::PinTypeExtended PinGraphicItem::getPinTypeExtended() const
{
    if (isExportPin())
        return _pinType == OutputPin ? ExportOutput : ExportInput;
    return _pinType == OutputPin ? Output : Input;
}

void PinGraphicItem::setHovered(bool hovered)
{
    // Leaving early when nothing changes spares a repaint.
    if (hovered == _bHovered)
        return;
    _bHovered = hovered;
    updateLook();
}

void PinGraphicItem::setCompatible(bool compatible)
{
    if (compatible == _bLinkTarget)
        return;
    _bLinkTarget = compatible;
    updateLook();
}

void PinGraphicItem::updateLook()
{
    // With a bag that draws the pins, updating this item would paint nothing, so the pin's
    // rectangle is repainted in the bag's coordinates.
    if (_pBag)
        _pBag->update(mapRectToParent(boundingRect()));
    else
        update();
}

QPointF PinGraphicItem::getLinkPoint() const
{
    // Links meet the pin at the middle of its outer edge: right for an output, left for an input.
    return _pinType == OutputPin ? QPointF(10, 5) : QPointF(0, 5);
}

Qt::Alignment PinGraphicItem::getLinkOrientation() const
{
    return _pinType == OutputPin ? Qt::AlignRight : Qt::AlignLeft;
}

QRectF PinGraphicItem::getLinkArea() const
{
    return boundingRect();
}

QRectF PinGraphicItem::getLinkSceneArea() const
{
    const QRectF area = getLinkArea();
    // Mapping two opposite corners gives the full area as long as the item is not rotated.
    return QRectF(mapToScene(area.topLeft()), mapToScene(area.bottomRight()));
}

bool PinGraphicItem::isExportPin() const
{
    // With false here, getPinTypeExtended yields plain Input or Output; the export kinds need an
    // override that returns true.
    return false;
}

bool PinGraphicItem::isAttached() const
{
    return getElement() && getElement()->isAttached();
}

bool PinGraphicItem::isPinPanel() const
{
    return getElement() && hasType(getElement()->getParent(), ElementType::Panel);
}

// Finds the engine output (source) and engine input (target) that a link between the two pins
// would join, whichever pin is asked. known stays true for the six listed pairs; source or target
// may still be null if an engine pin cannot be reached.
PinGraphicItem::Pairing PinGraphicItem::pairWith(const PinGraphicItem* other) const
{
    Pairing p;
    if (!other || !getElement() || !other->getElement())
        return p;
    PinElement* mine = getElement();
    PinElement* theirs = other->getElement();
    p.known = true;
    // Packs both kinds into one number, so that Output with Input and Input with Output are
    // separate cases. This needs the four enumerators to lie between 0 and 3.
    switch (getPinTypeExtended() * 4 + other->getPinTypeExtended())
    {
    case Output * 4 + Input:
        p.source = enginePin(static_cast<OutputPinElement*>(mine));
        p.target = enginePin(static_cast<InputPinElement*>(theirs));
        break;
    case Input * 4 + Output:
        p.source = enginePin(static_cast<OutputPinElement*>(theirs));
        p.target = enginePin(static_cast<InputPinElement*>(mine));
        break;
    // An exported output passes an inner output on, so the data still comes from the plain output.
    // The type to match is that of the input which the exported pin's link feeds. A panel's pin is
    // not allowed to take this way.
    case Output * 4 + ExportOutput:
        p.source = enginePin(static_cast<OutputPinElement*>(mine));
        p.target = linkedInput(theirs);
        p.condition = !isPinPanel();
        break;
    case ExportOutput * 4 + Output:
        p.source = enginePin(static_cast<OutputPinElement*>(theirs));
        p.target = linkedInput(mine);
        p.condition = !other->isPinPanel();
        break;
    case Input * 4 + ExportInput:
        p.source = linkedOutput(theirs);
        p.target = enginePin(static_cast<InputPinElement*>(mine));
        p.condition = !isPinPanel();
        break;
    case ExportInput * 4 + Input:
        p.source = linkedOutput(mine);
        p.target = enginePin(static_cast<InputPinElement*>(theirs));
        p.condition = !other->isPinPanel();
        break;
    default:
        p.known = false;
    }
    return p;
}

bool PinGraphicItem::isCompatibleLink(const PinGraphicItem* other) const
{
    const Pairing p = pairWith(other);
    if (!p.known)
        return false;
    // With an engine pin missing there are no types to compare, so the condition alone decides; an
    // exported pin without a link thus accepts a pin of any type that is not a panel's.
    if (!p.source || !p.target)
        return p.condition;
    return p.condition && p.source->getType() == p.target->getType();
}

// Gives an empty text when the link is possible or an element is missing. Otherwise the reasons
// are tried in order: the kinds do not pair, a panel's pin meets a group's pin, the data types
// differ.
QString PinGraphicItem::whyIncompatible(const PinGraphicItem* other) const
{
    if (!other || !getElement() || !other->getElement() || isCompatibleLink(other))
        return QString();
    const Pairing p = pairWith(other);
    const QString mine = ElementHelpers::whatIsIt(getElement(), 0, ".");
    const QString theirs = ElementHelpers::whatIsIt(other->getElement(), 0, ".");
    if (!p.known)
        return "Cannot link " + mine + " to " + theirs + ": a link joins an output to an input";
    if (!p.condition)
        return "Cannot link " + mine + " to " + theirs +
               ": a panel's pin does not pass through a group's pin";
    // The sending end is this pin's side for an output and for a group's input.
    const bool sending = getPinTypeExtended() == Output || getPinTypeExtended() == ExportInput;
    // Both ends are non-null here: the pair is known and its condition holds, so a missing end
    // would have made isCompatibleLink return true above.
    const Weft::Core::Pin* mineEnd = sending ? p.source : p.target;
    const Weft::Core::Pin* theirEnd = sending ? p.target : p.source;
    return "Cannot link " + mine + " (" + shownType(getElement(), *mineEnd) + ") to " + theirs +
           " (" + shownType(other->getElement(), *theirEnd) +
           "): the pins carry different data types";
}

void PinGraphicItem::scenePositionChanged()
{
    MovePinItemEvent event(getElement());
    sendEvent(&event);
}

QVariant PinGraphicItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // While a bag draws this pin, showing or hiding the item changes nothing on screen until the
    // bag is repainted.
    if (change == ItemParentHasChanged)
        followBag();
    else if (change == ItemVisibleHasChanged && _pBag)
        _pBag->update();
    if (change == ItemSelectedHasChanged)
    {
        // Keeps the count that hasSelectedLinkEnd uses as a shortcut. Each rise must be matched by
        // a fall, here or in the destructor, or the shortcut stops working.
        selectedPinItems += value.toBool() ? 1 : -1;
        updateLook();
        SelectPinItemEvent event(this);
        sendEvent(&event);
    }
    return GraphicItemBase::itemChange(change, value);
}

void PinGraphicItem::followBag()
{
    // Bags are children of their owner from its construction on.
    auto* bag = dynamic_cast<PinBagGraphicItem*>(parentItem());
    _pBag = bag && bag->drawsPins() ? bag : nullptr;
    // block() reads _pBag, so the bag has to be settled before this call.
    const BlockGraphicItemBase* owner = block();
    PinElement* pin = getElement();
    // True for a real pin that belongs directly to the filter block whose bag draws it. Painting
    // then takes the border colour from the block's item and the blocking state from _bBlocking.
    // It also implies that block() is not null, which setTools relies on.
    _bBlockPin =
        owner && owner->type() == GraphicItemType::Filter &&
        (hasType(pin, ElementType::RealInputPin) || hasType(pin, ElementType::RealOutputPin)) &&
        pin->tryGetParent() == owner->getElement();
    // Comes after _bBlockPin is set, because keepState does nothing for other pins.
    keepState();
    // The item stays for clicks, hovering, tool tips and links.
    setFlag(ItemHasNoContents, _pBag != nullptr);
}

BlockGraphicItemBase* PinGraphicItem::block() const
{
    // A bag draws its pins only as the child of a block or group item.
    return _pBag ? static_cast<BlockGraphicItemBase*>(_pBag->parentItem()) : nullptr;
}

void PinGraphicItem::reset()
{
    keepState();
}

// Stores the blocking state so that painting need not ask the element. paintInput reads the stored
// value just for block pins and asks the element for the others.
void PinGraphicItem::keepState()
{
    if (_bBlockPin && _pinType == InputPin)
        _bBlocking = static_cast<InputPinElement*>(getElement())->isBlocking();
}

void PinGraphicItem::updateTooltip()
{
    PinElement* pin = getElement();
    if (!pin)
        return;
    QString text = ElementHelpers::whatIsIt(pin, 0, ".");
    const QString dataType = pin->getHelpContent("datatype");
    // Size and unit are shown only along with a type. Type "matrix", size "3x3" and unit "mm" give
    // " (type matrix of size 3x3 in mm)" after the pin's name.
    if (!dataType.isEmpty())
    {
        text += " (type " + dataType;
        const QString dataSize = pin->getHelpContent("datasize");
        if (!dataSize.isEmpty())
            text += " of size " + dataSize;
        const QString dataUnit = pin->getHelpContent("dataunit");
        if (!dataUnit.isEmpty())
            text += " in " + dataUnit;
        text += ")";
    }
    setToolTip(text);
}

void PinGraphicItem::elementEvent(const ElementEvent& event)
{
    // Its own changes, and those of its properties (an input's blocking).
    if (event.type() == ChangeEventType &&
        (event.getElement() == getElement() || isPropertyChangeOf(event, getElement())))
    {
        // The state is renewed before the repaint is requested, so that the new look uses the new
        // blocking value.
        keepState();
        updateLook();
    }
}

bool PinGraphicItem::hasSelectedLinkEnd() const
{
    if (isSelected())
        return true;
    if (selectedPinItems == 0)
        return false;
    // This pin is one end of each of its links.
    for (LinkGraphicItem* link : _links)
    {
        // Either end may be null, and this pin itself was already tested above.
        for (PinGraphicItem* end : {link->getStartPin(), link->getEndPin()})
            if (end && end != this && end->isSelected())
                return true;
    }
    return false;
}

// Tests this pin against the start pin of each link, as when several links are to end here. An
// empty set counts as compatible.
bool PinGraphicItem::isCompatibleLink(const QSet<LinkGraphicItem*>& links) const
{
    for (LinkGraphicItem* link : links)
        if (!isCompatibleLink(link->getStartPin()))
            return false;
    return true;
}

void PinGraphicItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    draw(painter, option && (option->state & QStyle::State_Selected));
}

void PinGraphicItem::paintInBag(QPainter* painter)
{
    // The bag paints its whole list, so a hidden pin must leave itself out.
    if (!isVisible())
        return;
    const QPointF at = pos();
    // The painter is shared by all pins of the bag, so the shift is taken back afterwards. Pen and
    // brush are left changed, as setTools sets both for the next pin.
    painter->translate(at);
    draw(painter, isSelected());
    painter->translate(-at);
}

void PinGraphicItem::draw(QPainter* painter, bool selected)
{
    PinElement* pin = getElement();
    if (!pin)
        return;
    if (_pinType == OutputPin)
        paintOutput(static_cast<OutputPinElement*>(pin), painter, selected);
    else
        paintInput(static_cast<InputPinElement*>(pin), painter, selected);
}

namespace
{

// The pen takes the flow colour of the block that owns the real pin. The
// block's item keeps that colour as its border, found again at each change
// of the flow's properties: a pin in that item's bag takes it from there,
// as a repaint of a large flow would otherwise look it up at every pin.
QColor pinPenColor(const PinElement* realPin, const BlockGraphicItemBase* owner)
{
    ElementBase* parent = realPin ? realPin->getParent() : nullptr;
    if (!hasType(parent, ElementType::Filter))
        return QColor(Qt::black);
    QColor color;
    if (owner && owner->type() == GraphicItemType::Filter && owner->getElement() == parent)
        color = owner->getPainter()->getBorderColor();
    // Reached with an invalid colour when the pin is not in its own block's bag, or when that item
    // has no border colour; the flow is then asked directly, and black is the last resort.
    if (!color.isValid())
        if (auto* block = dynamic_cast<FilterElement*>(parent))
            color = flowColor(block->getFilterManager());
    return color.isValid() ? color : QColor(Qt::black);
}

} // namespace

// The first state that applies wins: selected, hovered, possible link target, then a link whose
// other end is selected. An invalid colour means none applies and the caller picks the pin's
// normal fill.
QColor PinGraphicItem::stateBrush(bool selected) const
{
    const Settings& settings = Settings::instance();
    if (selected)
        return settings.get_colors_selection();
    if (_bHovered)
        return QColor(Qt::green);
    if (_bLinkTarget)
        return QColor(Qt::darkGreen);
    if (hasSelectedLinkEnd())
        return settings.get_colors_selectionSecondary();
    return QColor();
}

void PinGraphicItem::setTools(QPainter* painter, const PinElement* realPin, const QColor& brush)
{
    const BlockGraphicItemBase* owner = block();
    // For a block's own pin the border colour is at hand. Only if it is invalid does pinPenColor
    // search by way of the real pin.
    QColor pen = _bBlockPin ? owner->getPainter()->getBorderColor() : QColor();
    if (!pen.isValid())
        pen = pinPenColor(realPin, owner);
    // The pen is built inside the lambda, so get receives the colour and decides whether a new
    // QPen is needed; the brush works alike.
    painter->setPen(_pen.get(pen, [&] { return QPen(pen); }));
    painter->setBrush(_brush.get(brush, [&] { return QBrush(brush); }));
}

void PinGraphicItem::paintInput(InputPinElement* pin, QPainter* painter, bool selected)
{
    const Settings& settings = Settings::instance();
    QColor brush = stateBrush(selected);
    if (!brush.isValid())
    {
        // Blocking inputs are filled white, the others in the colour from the settings. This
        // matters only when no state colour applies.
        const bool blocking = _bBlockPin ? _bBlocking : pin->isBlocking();
        brush = blocking ? QColor(Qt::white) : settings.get_colors_nonblockingPin();
    }
    // A block's own pin is its real pin.
    setTools(painter, _bBlockPin ? pin : pin->getRealPin(), brush);
    painter->drawEllipse(QRect(0, 0, 10, 10));
}

void PinGraphicItem::paintOutput(OutputPinElement* pin, QPainter* painter, bool selected)
{
    const Settings& settings = Settings::instance();
    QColor brush = stateBrush(selected);
    if (!brush.isValid())
        brush = pin->isSlideShared() && parentItem() ? settings.get_colors_sharedPin()
                                                     : QColor(Qt::white);
    // A block's own pin is its real pin.
    setTools(painter, _bBlockPin ? pin : pin->getRealPin(), brush);
    painter->drawRect(QRect(0, 0, 10, 10));
}

} // namespace Bench
