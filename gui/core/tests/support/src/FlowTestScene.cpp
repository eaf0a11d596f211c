#include "Bench/Testing/FlowTestScene.h"

#include "Bench/ElementEvents.h"
#include "Bench/FilterGroupElementBase.h"
#include "Bench/GraphicItemEvents.h"
#include "Bench/LinkElement.h"
#include "Bench/PinBagGraphicItem.h"
#include "Bench/PinElement.h"
#include "Bench/PinGraphicItem.h"
#include "Bench/Project.h"

#include <QPainter>

namespace Bench
{
namespace Testing
{

const QSizeF TestBlockItem::Size(80, 60);

TestBlockItem::TestBlockItem(FilterElement* block)
    : GraphicItemBase(block), _block(block),
      _inputs(new PinBagGraphicItem(block, PinBagGraphicItem::InputSide)),
      _outputs(new PinBagGraphicItem(block, PinBagGraphicItem::OutputSide))
{
    setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges);
    _inputs->setParentItem(this);
    _outputs->setParentItem(this);
    setPos(block->getPosition());
}

QRectF TestBlockItem::boundingRect() const
{
    return QRectF(QPointF(0, 0), Size);
}

void TestBlockItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->drawRect(boundingRect());
}

void TestBlockItem::reset()
{
    _inputs->placeInRect(boundingRect());
    _outputs->placeInRect(boundingRect());
}

QVariant TestBlockItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    if (change == ItemPositionHasChanged && _block->getPosition() != pos().toPoint())
    {
        MoveItemEvent event(_block);
        sendEvent(&event);
        _block->setPosition(pos().toPoint());
    }
    return GraphicItemBase::itemChange(change, value);
}

void TestBlockItem::elementEvent(const ElementEvent& event)
{
    // A move from the model (undo) follows without another report.
    if (event.type() == ChangeEventType && event.getElement() == _block &&
        static_cast<const ChangeElementEvent&>(event).hint() == MoveChangeHint)
        setPos(_block->getPosition());
}

FlowTestScene::FlowTestScene(FilterGroupElementBase* container)
    : _container(container), _projectObserver(*this, Project::instancePtr())
{
}

ElementBase* FlowTestScene::getContainerElement() const
{
    return _container;
}

void FlowTestScene::showContainer()
{
    for (FilterElement* block : _container->getFilters())
        showBlock(block);
    for (LinkElement* link : Project::instance().getLinks())
        insertLinkElement(link);
}

void FlowTestScene::showBlock(FilterElement* block)
{
    if (!itemFromElement(block))
        addItem(new TestBlockItem(block));
}

PinGraphicItem* FlowTestScene::pinItem(PinElement* pin) const
{
    return dynamic_cast<PinGraphicItem*>(itemFromElement(pin));
}

void FlowTestScene::elementEvent(const ElementEvent& event)
{
    BuilderSceneBase::elementEvent(event);
    ElementBase* element = event.getElement();
    if (event.type() != CreateEventType)
        return;
    auto* block = dynamic_cast<FilterElement*>(element);
    if (block && block->tryGetParent() == _container)
        showBlock(block);
    else if (auto* link = dynamic_cast<LinkElement*>(element))
        insertLinkElement(link);
}

} // namespace Testing
} // namespace Bench
