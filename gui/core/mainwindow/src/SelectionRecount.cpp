/*
 * Works out which actions a selection allows and stores the answers as flags. The constructor
 * settles the set of elements, takes its statistics, and then derives the flags in steps, some for
 * the whole selection and some only for a single element. Grouping has the strictest rule: blocks
 * and panels must all belong to the same container level.
 */
#include "Bench/SelectionRecount.h"

#include "Bench/ElementPins.h"
#include "Bench/ElementRole.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelManager.h"
#include "Bench/PinManagerElement.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"

namespace Bench
{

// Null on either side means that kind has not been met yet, so there is nothing to contradict.
// Otherwise panels of the project match blocks in the filter manager, and panels of a group match
// only blocks in that very group.
bool isSameContainerLevel(PanelManager* panels, FilterGroupElementBase* blocks)
{
    if (!panels || !blocks)
        return true;
    const ElementBase* panelOwner = panels->toElement();
    if (blocks->is(ElementType::FilterManager))
        return panelOwner && panelOwner->is(ElementType::Project);
    if (blocks->is(ElementType::FilterGroup))
        return panelOwner == blocks;
    return false;
}

bool isGroupableSelection(const QSet<ElementBase*>& elements)
{
    FilterGroupElementBase* blocks = nullptr;
    PanelManager* panels = nullptr;
    int count = 0;
    for (ElementBase* element : elements)
    {
        // Stays null for anything but a filter or group, and also for one that has no container;
        // such an element has to pass the branches further down.
        FilterGroupElementBase* container = nullptr;
        if (element->is(ElementType::Filter))
            container = static_cast<FilterElement*>(element)->getGroup();
        else if (element->is(ElementType::FilterGroup))
            container = static_cast<FilterGroupElement*>(element)->getParent();
        if (container)
        {
            // Two filters from groups G and H end here at the second one, whichever the set yields
            // first.
            if (blocks && blocks != container)
                return false;
            blocks = container;
            ++count;
        }
        else if (element->is(ElementType::Panel))
        {
            PanelManager* manager = static_cast<PanelElement*>(element)->getContainer();
            if (panels && panels != manager)
                return false;
            panels = manager;
        }
        else if (!element->is(LinkRole) && !element->is(ExportLinkRole) && !element->is(PinRole))
        {
            return false;
        }
        // Checked after each element because a QSet has no fixed order, so blocks may turn up
        // before panels or after them.
        if (!isSameContainerLevel(panels, blocks))
            return false;
    }
    // Panels, links and pins alone do not make a group; at least one filter or group is needed.
    return count > 0;
}

SelectionRecount::SelectionRecount(QSet<ElementBase*> selection, ElementBase* editingElement)
    : _elements(std::move(selection))
{
    // With nothing selected, the flags describe the element being edited instead.
    if (_elements.isEmpty() && editingElement)
        _elements.insert(editingElement);
    _stats = SelectionStats(_elements);
    // Leaves the flags at their initial values.
    if (_stats.count == 0)
        return;

    _flags.deletable = true;
    _flags.copyable = _stats.blocks > 0 || _stats.panels > 0 || _stats.groups > 0;
    if (_flags.copyable)
        computePinAdjustable();
    _flags.groupable = isGroupableSelection(_elements);
    if (_stats.count == 1)
        computeSingleElementFlags(*_elements.begin(), editingElement);
}

// Both answers start as true and each element can only take them away, so one block with a
// variadic input but no variadic output yields input true and output false. An empty set would
// leave both true, which is why the constructor calls this only for a copyable selection.
void SelectionRecount::computePinAdjustable()
{
    bool input = true;
    bool output = true;
    for (ElementBase* element : _elements)
    {
        if (!input && !output)
            break;
        // Groups are tested before the cast so that their pins are not searched for a variadic
        // one.
        if (element->is(ElementType::FilterGroup))
        {
            // A group can always take exported pins, a custom sensor flow no
            // further output.
            if (element->is(ElementType::EmbeddableGroup))
                output = false;
        }
        else if (auto* pins = dynamic_cast<PinManagerElement*>(element))
        {
            input = input && ElementHelpers::hasVariadicPin(pins->getInputPins());
            output = output && ElementHelpers::hasVariadicPin(pins->getOutputPins());
        }
        else
        {
            input = false;
            output = false;
        }
    }
    _flags.inputPinAdjustable = input;
    _flags.outputPinAdjustable = output;
}

void SelectionRecount::computeSingleElementFlags(ElementBase* element, ElementBase* editingElement)
{
    const bool isGroup = element->is(ElementType::FilterGroup);
    _flags.renamable = element->is(ElementType::Filter) || element->is(ElementType::Panel) ||
                       isGroup || element->is(ExportPinRole) ||
                       element->is(ElementType::SharedOutputPin);
    // A group without filters has nothing to release, so it cannot be ungrouped.
    _flags.ungroupable =
        isGroup && !static_cast<FilterGroupElement*>(element)->getFilters().isEmpty();
    _flags.editable = isGroup;
    // The remaining flags concern pins alone and keep their initial values for other elements.
    if (!element->is(PinRole))
        return;

    ElementBase* owner = element->tryGetParent();
    const bool ownedByBlockOrGroup =
        owner && (owner->is(ElementType::Filter) || owner->is(ElementType::FilterGroup));
    if (!ownedByBlockOrGroup)
        return;
    ElementBase* ownerContainer = owner->tryGetParent();
    // An output pin can be shared only if its block or group sits directly in a filter manager,
    // not inside a group.
    _flags.sharable = element->is(ElementType::OutputPin) && ownerContainer &&
                      ownerContainer->is(ElementType::FilterManager);
    // Export needs a group that is being edited and a pin whose owner lies directly in it. An
    // input pin must also be unattached; the other pins are not asked.
    _flags.exportable =
        editingElement && editingElement->is(ElementType::FilterGroup) &&
        ownerContainer == editingElement &&
        (!element->is(ElementType::InputPin) || !static_cast<PinElement*>(element)->isAttached());
}

} // namespace Bench
