/*
 * Makes a pin available outside its element, either to the project's slides as a shared pin or on
 * a filter group as an export pin. Both ways build the name from wantedName() and make it unique
 * among the pins already in the target list.
 */
#include "Bench/PinPublishing.h"

#include "Bench/ExportPinElements.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/MoveableElement.h"
#include "Bench/Project.h"
#include "Bench/SharedOutputPinElement.h"
#include "Bench/UndoEngine.h"
#include "Bench/UniqueName.h"

namespace Bench
{
namespace
{

// A pin "Out" of an element "Mixer" asks for "Mixer:Out".
QString wantedName(const PinElement* pin)
{
    return pin->getParent()->getElementName() + ":" + pin->getElementName();
}

// Places the export pin level with the pin's owner. An owner at (100, 50) and an offset of 300
// give (400, 50); an owner that is not a MoveableElement counts as being at (0, 0).
template <class Exported> Exported* exportBeside(PinElement* pin, Exported* exported, int offset)
{
    exported->setExportedPin(pin);
    QPoint place;
    if (auto* owner = dynamic_cast<MoveableElement*>(pin->getParent()))
        place = owner->getPosition();
    exported->setPosition(place + QPoint(offset, 0));
    return exported;
}

} // namespace

SharedOutputPinElement* sharePinWithSlides(Project& project, OutputPinElement* pin)
{
    return project.createSharedPin(makeUniqueName(wantedName(pin), project.getSharedPins()), pin);
}

// Returns null when the element cannot be exported. An input pin is refused once it is exported,
// while an output pin may be exported again.
ElementBase* exportPinFromGroup(FilterGroupElement& group, ElementBase* element)
{
    auto* pin = element && element->is(PinRole) ? static_cast<PinElement*>(element) : nullptr;
    if (!pin || pin->getParent()->is(ElementType::Panel))
        return nullptr;
    const bool output = pin->is(ElementType::OutputPin);
    if (!output && (!pin->is(ElementType::InputPin) || pin->isExported()))
        return nullptr;

    // Opened only after the checks, so a refused element starts no macro.
    UndoEngine::ScopedMacro macro("Export input pin '" + pin->getElementName() + "'", true);
    if (output)
        return exportBeside(
            pin, group.createOutputPin(makeUniqueName(wantedName(pin), group.getOutputPins())),
            300);
    return exportBeside(
        pin, group.createInputPin(makeUniqueName(wantedName(pin), group.getInputPins())), -300);
}

} // namespace Bench
