/*
 * Implements a named group that contains blocks and further groups and shows chosen inner pins on
 * its own border. Exported pins are held twice, in a typed list and in the list of the pin
 * manager, and both must have the same content and order. Two summaries, the running mode and
 * whether everything inside is enabled, are kept up to date from the events of direct children.
 * Renaming the group changes the engine names of the enabled blocks below it.
 */
#include "Bench/FilterGroupElement.h"

#include "Bench/ElementEvents.h"
#include "Bench/ElementExceptionTexts.h"
#include "Bench/ExportPinElements.h"
#include "Bench/FilterElement.h"
#include "Bench/PinManagerEvents.h"
#include "Bench/Project.h"
#include "Bench/ScopedRename.h"

#include <Poco/Exception.h>

#include <algorithm>

namespace Bench
{

namespace
{

// Starting points for the first pin on either side: inputs lie 600 units to the left of outputs,
// at the same height.
const QPoint FirstExportedInput(4700, 5000);
const QPoint FirstExportedOutput(5300, 5000);
const int ExportedPinSpacing = 50;

// Compares by pointer and returns the first match, so a pin whose tryGetExportedPin() is null is
// found only for a null inner.
template <class Pin, class Inner> Pin* findExporting(const QList<Pin*>& pins, const Inner* inner)
{
    for (Pin* pin : pins)
    {
        if (pin->tryGetExportedPin() == inner)
            return pin;
    }
    return nullptr;
}

} // namespace

FilterGroupElement::FilterGroupElement(const QString& name, RunningMode mode)
    : _name(name), _runningMode(mode)
{
}

FilterGroupElement::~FilterGroupElement()
{
    // Without events: destroyChildren() is the announced way.
    while (!_exportedInputs.isEmpty())
        delete _exportedInputs.takeLast();
    while (!_exportedOutputs.isEmpty())
        delete _exportedOutputs.takeLast();
    // These lists hold the same pointers as the exported ones just deleted, so they are emptied
    // before anything can follow them.
    _inputPins.clear();
    _outputPins.clear();
    // Has to happen here and not only in the base destructor: blocks are destroyed in the engine
    // by their path, and that path needs the name of this group, which is gone by then.
    deleteChildren();
}

void FilterGroupElement::setElementName(const QString& name)
{
    // With / as separator, renaming "g" to "h" inside "p" turns the engine name "p/g/b" into
    // "p/h/b". The old prefix is read from the tree, so _name may change only after the engine has
    // agreed.
    ElementHelpers::ScopedRename rename(this);
    if (name == _name)
        return;
    ElementHelpers::throwIfWrong(ElementType::FilterGroup, name);
    auto* container = dynamic_cast<FilterGroupElementBase*>(tryGetParent());
    if (container)
    {
        const FilterGroupElement* sibling = container->findGroup(name);
        if (sibling && sibling != this)
            throw Poco::ExistsException(
                ElementHelpers::existExceptionText(ElementType::FilterGroup, name, nullptr));
    }
    // The engine first, all or none: a refusal leaves the old name.
    renameEngineBlocks(FilterElement::encodedNameOf(this, QString()),
                       FilterElement::encodedNameOf(container, name));
    rename.setPreviousName(_name);
    _name = name;
    // Needs both names: the previous one to find the entry, and the new one, already in _name, as
    // the new key.
    if (container)
        container->reindex(this, rename.getPreviousName());
}

FilterManagerElement* FilterGroupElement::getFilterManager() const
{
    const auto* container = dynamic_cast<const FilterGroupElementBase*>(tryGetParent());
    return container ? container->getFilterManager() : nullptr;
}

// Asks upwards through the containers, so a plain group at any depth takes the answer from above;
// without a container it is false.
bool FilterGroupElement::isEmbeddable() const
{
    const auto* container = dynamic_cast<const FilterGroupElementBase*>(tryGetParent());
    return container && container->isEmbeddable();
}

std::string FilterGroupElement::getDefaultStyleSheet() const
{
    const Project* project = Project::instancePtr();
    return project ? project->getDefaultStyleSheet() : std::string();
}

FilterGroupElementBase* FilterGroupElement::getParent() const
{
    return dynamic_cast<FilterGroupElementBase*>(ElementBase::getParent());
}

// The cast holds because the managed lists are filled with exported pins only, in addExported()
// and sortByHeight().
ExportInputPinElement* FilterGroupElement::getInputPin(const QString& name) const
{
    return static_cast<ExportInputPinElement*>(PinManager::getInputPin(name));
}

ExportOutputPinElement* FilterGroupElement::getOutputPin(const QString& name) const
{
    return static_cast<ExportOutputPinElement*>(PinManager::getOutputPin(name));
}

bool FilterGroupElement::hasInputPinOf(const InputPinElement* pin) const
{
    return findExporting(_exportedInputs, pin) != nullptr;
}

bool FilterGroupElement::hasOutputPinOf(const OutputPinElement* pin) const
{
    return findExporting(_exportedOutputs, pin) != nullptr;
}

ExportInputPinElement* FilterGroupElement::getInputPinOf(const InputPinElement* pin) const
{
    if (ExportInputPinElement* exported = findExporting(_exportedInputs, pin))
        return exported;
    throw Poco::NotFoundException("The exported input pin of '" +
                                  pin->getElementName().toStdString() + "' does not exist");
}

ExportOutputPinElement* FilterGroupElement::getOutputPinOf(const OutputPinElement* pin) const
{
    if (ExportOutputPinElement* exported = findExporting(_exportedOutputs, pin))
        return exported;
    throw Poco::NotFoundException("The exported output pin of '" +
                                  pin->getElementName().toStdString() + "' does not exist");
}

void FilterGroupElement::setDefaultStyleSheet(const std::string& sheet)
{
    PanelManager::setDefaultStyleSheet(sheet);
    for (FilterGroupElement* group : getGroups())
        group->setDefaultStyleSheet(sheet);
}

// Shared by inputs and outputs. Name and duplicate checks are finished before the pin is
// allocated, so a refusal changes nothing.
template <class Pin, class Base>
Pin* FilterGroupElement::addExported(const QString& name, QList<Pin*>& exported,
                                     QList<Base*>& managed, const QPoint& first)
{
    ElementHelpers::throwIfWrong(Pin::Type, name);
    const Pin* lowest = nullptr;
    for (const Pin* pin : exported)
    {
        if (pin->getElementName() == name)
            throw Poco::ExistsException(ElementHelpers::existExceptionText(Pin::Type, name, this));
        // Pins at a height of zero or less do not count for placement; if there are no others, the
        // new pin goes to the first position.
        if (pin->getPosition().y() > 0 &&
            (!lowest || pin->getPosition().y() > lowest->getPosition().y()))
            lowest = pin;
    }
    // The new pin takes the x of the lowest one and sits one spacing beneath it: after a pin at
    // (4700, 5000) comes (4700, 5050).
    const QPoint position = lowest ? lowest->getPosition() + QPoint(0, ExportedPinSpacing) : first;
    auto* pin = new Pin(name, this);
    // Both lists know the pin before the tree is told, so listeners already find it.
    managed.append(pin);
    exported.append(pin);
    notifyChildAdded(pin);
    // Comes after the pin is listed, because a move event for it leads to sortByHeight(), which
    // ignores pins it cannot find.
    pin->setPosition(position);
    return pin;
}

template <class Pin, class Base>
void FilterGroupElement::removeExported(Pin* pin, QList<Pin*>& exported, QList<Base*>& managed,
                                        const char* kind)
{
    // A null pin is not in the list and ends here too, with an empty name in the message.
    if (!exported.contains(pin))
        throw Poco::NotFoundException(std::string("The ") + kind + " pin '" +
                                      (pin ? pin->getElementName().toStdString() : "") +
                                      "' doesn't exist");
    // Spans the removal: it is built while the pin is still listed and ends once both lists have
    // let go of it.
    ScopedDestroyChild destroy(pin);
    managed.removeOne(pin);
    exported.removeOne(pin);
}

ExportOutputPinElement* FilterGroupElement::createOutputPin(const QString& name)
{
    return addExported(name, _exportedOutputs, _outputPins, FirstExportedOutput);
}

void FilterGroupElement::removeOutputPin(ExportOutputPinElement* pin)
{
    removeExported(pin, _exportedOutputs, _outputPins, "output");
}

ExportInputPinElement* FilterGroupElement::createInputPin(const QString& name)
{
    return addExported(name, _exportedInputs, _inputPins, FirstExportedInput);
}

void FilterGroupElement::removeInputPin(ExportInputPinElement* pin)
{
    removeExported(pin, _exportedInputs, _inputPins, "input");
}

void FilterGroupElement::updateEnabledState(bool forceDisabled)
{
    setDeeplyEnabled(forceDisabled ? false : computeDeeplyEnabled(nullptr));
}

// One level is enough, since each subgroup carries its own summary. The child given as without is
// skipped, as it may still be listed while it leaves. An empty group counts as enabled.
bool FilterGroupElement::computeDeeplyEnabled(const ElementBase* without) const
{
    for (const FilterGroupElement* group : getGroups())
    {
        if (group != without && !group->isDeeplyEnabled())
            return false;
    }
    for (const FilterElement* block : getFilters())
    {
        if (block != without && !block->getInternal())
            return false;
    }
    return true;
}

void FilterGroupElement::setDeeplyEnabled(bool enabled)
{
    if (enabled == _deeplyEnabled)
        return;
    _deeplyEnabled = enabled;
    notifyContentChanged();
}

// A delta of 1 or more merges the child into the present mode; anything else rebuilds the mode
// from the remaining children, because a merge cannot be taken back.
void FilterGroupElement::updateRunningMode(ElementBase* child, int delta)
{
    const RunningMode before = _runningMode;
    auto merge = [](RunningMode current, RunningMode mode)
    {
        // Unknown never changes the result and equal modes stay. Two different known modes become
        // mixed, and mixed stays mixed whatever follows.
        if (mode == UnknownRunningMode || current == mode)
            return current;
        return current == UnknownRunningMode ? mode : MixedRunningMode;
    };
    if (delta >= 1)
    {
        _runningMode = merge(_runningMode, child->getRunningMode());
    }
    else if (getFilters().isEmpty() && getGroups().isEmpty())
    {
        // With nothing left inside, the mode depends on the surroundings alone.
        _runningMode = isEmbeddable() ? HostAndEmbeddedRunningMode : UnknownRunningMode;
    }
    else
    {
        RunningMode mode = UnknownRunningMode;
        for (const FilterGroupElement* group : getGroups())
        {
            // The departing child may still be in the list, so both loops pass over it.
            if (group != child && mode != MixedRunningMode)
                mode = merge(mode, group->getRunningMode());
        }
        for (const FilterElement* block : getFilters())
        {
            if (block != child && mode != MixedRunningMode)
                mode = merge(mode, block->getRunningMode());
        }
        _runningMode = mode;
    }
    if (_runningMode != before)
        notifyContentChanged();
}

template <class Pin, class Base>
void FilterGroupElement::sortByHeight(Pin* pin, QList<Pin*>& exported, QList<Base*>& managed)
{
    // A pin that is not listed yet, or no longer, has no place to change.
    const int previous = exported.indexOf(pin);
    if (previous < 0)
        return;
    // Stable, so pins at equal height keep their order. With pins at 5000, 5050 and 5100, moving
    // the first to 5070 takes it from index 0 to index 1.
    std::stable_sort(exported.begin(), exported.end(),
                     [](const Pin* a, const Pin* b)
                     { return a->getPosition().y() < b->getPosition().y(); });
    const int index = exported.indexOf(pin);
    if (index == previous)
        return;
    // The second list is rebuilt before the event goes out, so listeners see the same order in
    // both; the event carries the old index.
    managed.clear();
    for (Pin* each : exported)
        managed.append(each);
    sendEvent(ChangeIndexElementEvent(pin, previous));
}

void FilterGroupElement::childEvent(const ElementEvent& event)
{
    FilterGroupElementBase::childEvent(event);
    ElementBase* element = event.getElement();
    // Events from deeper levels are ignored, because the subgroup in between keeps its own
    // summaries.
    if (!element || element->tryGetParent() != this)
        return;
    if (element->is(ElementType::Filter) || element->is(ElementType::FilterGroup))
    {
        switch (event.type())
        {
        case CreateEventType:
        case EnabledEventType:
            updateRunningMode(element, 1);
            setDeeplyEnabled(computeDeeplyEnabled(nullptr));
            break;
        // The block still has its engine counterpart at this moment and would be counted as
        // enabled, so the state is set to false directly instead of being computed.
        case DisablingEventType:
            updateRunningMode(element, -1);
            setDeeplyEnabled(false);
            break;
        case DestroyingEventType:
            // Leaving for another container: the summaries go on without it.
            if (static_cast<const DestroyingElementEvent&>(event).isChangingParent())
            {
                updateRunningMode(element, -1);
                setDeeplyEnabled(computeDeeplyEnabled(element));
            }
            break;
        // The element no longer counts, whether or not it is still listed, so a group whose only
        // disabled block is destroyed becomes enabled again.
        case DestroyEventType:
            updateRunningMode(element, -1);
            setDeeplyEnabled(computeDeeplyEnabled(element));
            break;
        default:
            break;
        }
        return;
    }
    if (event.type() != ChangeEventType ||
        static_cast<const ChangeElementEvent&>(event).hint() != MoveChangeHint)
        return;
    if (element->getType() == ElementType::ExportOutputPin)
        sortByHeight(static_cast<ExportOutputPinElement*>(element), _exportedOutputs, _outputPins);
    else if (element->getType() == ElementType::ExportInputPin)
        sortByHeight(static_cast<ExportInputPinElement*>(element), _exportedInputs, _inputPins);
}

void FilterGroupElement::destroyChildren()
{
    // Not through the virtual removers: a custom sensor flow's border limits
    // do not hold back its destruction.
    while (!_exportedInputs.isEmpty())
        FilterGroupElement::removeInputPin(_exportedInputs.last());
    while (!_exportedOutputs.isEmpty())
        FilterGroupElement::removeOutputPin(_exportedOutputs.last());
    // Pins and panels go before the base class removes the blocks and groups, so no border pin
    // outlasts the inner pin it exports.
    removePanels();
    FilterGroupElementBase::destroyChildren();
}

} // namespace Bench
