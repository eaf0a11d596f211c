/*
 * Shows one container of the project as a scene: the constructor adds items for what already
 * exists, and elementEvent() adds them for what is created later. Blocks and export pins go
 * through show(), which decides whether they belong here, while links go straight to
 * insertLinkElement().
 */
#include "Bench/Testing/FlowTestScene.h"

#include "Bench/ElementEvents.h"
#include "Bench/ExportPinElements.h"
#include "Bench/ExportPinGraphicItem.h"
#include "Bench/FilterGraphicItem.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/LinkElement.h"
#include "Bench/PinElement.h"
#include "Bench/PinGraphicItem.h"
#include "Bench/Project.h"

namespace Bench
{
namespace Testing
{

FlowTestScene::FlowTestScene(FilterGroupElementBase* container)
    : _container(container), _projectObserver(*this, Project::instancePtr())
{
    for (FilterElement* block : _container->getFilters())
        show(block);
    // Only a group has export pins to show; for another kind of container the cast gives null.
    if (auto* group = dynamic_cast<FilterGroupElement*>(_container))
    {
        for (ExportInputPinElement* pin : group->getInputPins())
            show(pin);
        for (ExportOutputPinElement* pin : group->getOutputPins())
            show(pin);
    }
    // Links come last, when the items of the blocks and pins they may join are in the scene.
    for (LinkElement* link : Project::instance().getLinks())
        insertLinkElement(link);
}

ElementBase* FlowTestScene::getContainerElement() const
{
    return _container;
}

PinGraphicItem* FlowTestScene::pinItem(PinElement* pin) const
{
    return dynamic_cast<PinGraphicItem*>(itemFromElement(pin));
}

void FlowTestScene::show(ElementBase* element)
{
    // An element that already has an item gets no second one, and an element with another parent,
    // or with none, is passed over.
    if (itemFromElement(element) || element->tryGetParent() != _container)
        return;
    if (auto* block = dynamic_cast<FilterElement*>(element))
        addItem(new FilterGraphicItem(block));
    else if (auto* pin = dynamic_cast<ExportInputPinElement*>(element))
        addItem(new ExportPinGraphicItem(pin));
    else if (auto* pin = dynamic_cast<ExportOutputPinElement*>(element))
        addItem(new ExportPinGraphicItem(pin));
}

void FlowTestScene::elementEvent(const ElementEvent& event)
{
    BuilderSceneBase::elementEvent(event);
    if (event.type() != CreateEventType)
        return;
    if (auto* link = dynamic_cast<LinkElement*>(event.getElement()))
        insertLinkElement(link);
    else
        show(event.getElement());
}

} // namespace Testing
} // namespace Bench
