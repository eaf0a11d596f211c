/*
 * Adds an input or output pin to each element of a list that can take one, and tells whether a pin
 * is governed by a count property. Both add functions hand addPins two callables: one creates a
 * uniquely named pin on a group, the other lists a container's pins of one direction. Elements
 * that fit neither way are skipped silently.
 */
#include "Bench/ElementPins.h"

#include "Bench/ElementMetadata.h"
#include "Bench/ElementRole.h"
#include "Bench/ExportPinElements.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/PinElement.h"
#include "Bench/PinManager.h"
#include "Bench/PropertyElement.h"
#include "Bench/UniqueName.h"

namespace Bench
{
namespace ElementHelpers
{

namespace
{

// The count property of the first numbered pin, or null.
template <class Pin> PropertyElement* firstCount(const QList<Pin*>& pins)
{
    for (Pin* pin : pins)
    {
        if (PropertyElement* count = PinMetadata(pin).getVariadicProperty())
            return count;
    }
    return nullptr;
}

template <class AddToGroup, class PinsOf>
void addPins(const QList<ElementBase*>& elements, AddToGroup addToGroup, PinsOf pinsOf)
{
    for (ElementBase* element : elements)
    {
        // Groups are tested first, so an element of this type never reaches the count branch
        // below.
        if (element->is(ElementType::FilterGroup))
        {
            if (auto* group = dynamic_cast<FilterGroupElement*>(element))
                addToGroup(*group);
        }
        else if (element->is(PinContainerRole))
        {
            auto* pins = dynamic_cast<PinManager*>(element);
            // The pins are not created here; raising the count from 2 to 3 asks for one more. Only
            // the first count found is raised, so a container grows by one step per call even when
            // several of its pins share that property.
            if (PropertyElement* count = pins ? firstCount(pinsOf(*pins)) : nullptr)
                count->setValueChecked(count->getValueChecked<int>() + 1);
        }
    }
}

} // namespace

void addInputPinOnElements(const QList<ElementBase*>& elements)
{
    addPins(
        elements,
        [](FilterGroupElement& group)
        { group.createInputPin(makeUniqueName("in", group.getInputPins())); },
        [](const PinManager& pins) { return pins.getInputPins(); });
}

void addOutputPinOnElements(const QList<ElementBase*>& elements)
{
    addPins(
        elements,
        [](FilterGroupElement& group)
        { group.createOutputPin(makeUniqueName("out", group.getOutputPins())); },
        [](const PinManager& pins) { return pins.getOutputPins(); });
}

bool isVariadicPin(const PinElement* pin)
{
    try
    {
        return PinMetadata(pin).getVariadicProperty() != nullptr;
    }
    catch (...)
    {
        // A pin whose metadata cannot be read is treated as not variadic.
        return false;
    }
}

} // namespace ElementHelpers
} // namespace Bench
