#include "Bench/ElementGrouping.h"

#include "Bench/ElementExceptionTexts.h"
#include "Bench/ElementNames.h"
#include "Bench/ExportPinElements.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/GroupingExceptions.h"
#include "Bench/LinkElement.h"
#include "Bench/PanelElement.h"
#include "Bench/PinElement.h"
#include "Bench/Project.h"
#include "Bench/UndoEngine.h"
#include "Bench/UniqueName.h"

#include <Poco/Bugcheck.h>
#include <Poco/Exception.h>

#include <QSet>

#include <algorithm>

namespace Bench
{
namespace ElementHelpers
{

namespace
{

const char* const NewGroupName = "Group";
// New exported pins stand this far left or right of the content, one below
// the other.
const int BorderDistance = 300;
const int ExportedPinSpacing = 50;

// The union of 1x1 rectangles at the positions given.
class Bounds
{
public:
    void unite(const QPoint& position)
    {
        if (_empty)
        {
            _left = _right = position.x();
            _top = _bottom = position.y();
            _empty = false;
            return;
        }
        _left = std::min(_left, position.x());
        _right = std::max(_right, position.x());
        _top = std::min(_top, position.y());
        _bottom = std::max(_bottom, position.y());
    }

    bool isEmpty() const { return _empty; }
    QPoint topLeft() const { return QPoint(_left, _top); }
    QPoint topRight() const { return QPoint(_right, _top); }
    // Summed in 64 bits; the division truncates toward zero.
    QPoint centre() const
    {
        return QPoint(static_cast<int>((static_cast<qint64>(_left) + _right) / 2),
                      static_cast<int>((static_cast<qint64>(_top) + _bottom) / 2));
    }

private:
    bool _empty = true;
    int _left = 0;
    int _right = 0;
    int _top = 0;
    int _bottom = 0;
};

// A link to make again once its ends have moved.
struct LinkRecord
{
    OutputPinElement* output;
    InputPinElement* input;
    bool synchronous;
};

// An exported pin and the pin it is to forward.
struct ExportPair
{
    ExportPinElement* exporting;
    PinElement* exported;
};

// What is grouped: each kind in list order, their pin managers in list order
// too, so that the new exported pins get reproducible names and places.
struct Selection
{
    QList<FilterElement*> blocks;
    QList<FilterGroupElement*> groups;
    QList<PanelElement*> panels;
    QList<PinManager*> managers;
    QSet<const PinManager*> inside;
    Bounds bounds;

    bool has(const PinElement* pin) const { return inside.contains(pin->getContainer()); }

    // An element listed twice is grouped once.
    template <class Element> void add(QList<Element*>& list, Element* element)
    {
        if (inside.contains(element))
            return;
        list.append(element);
        managers.append(element);
        inside.insert(element);
        bounds.unite(element->getPosition());
    }
};

// A flow's panels are the project's.
PanelManager* panelManagerOf(FilterGroupElementBase* container)
{
    if (auto* group = dynamic_cast<FilterGroupElement*>(container))
        return group;
    return dynamic_cast<Project*>(container->tryGetParent());
}

Selection select(FilterGroupElementBase* container, const PanelManager* panels,
                 const QList<ElementBase*>& elements)
{
    Selection selection;
    for (ElementBase* element : elements)
    {
        if (auto* block = dynamic_cast<FilterElement*>(element))
        {
            if (block->getGroup() != container)
                throw IllegalContainerException(block);
            selection.add(selection.blocks, block);
        }
        else if (auto* group = dynamic_cast<FilterGroupElement*>(element))
        {
            if (group->tryGetParent() != container)
                throw IllegalContainerException(group);
            selection.add(selection.groups, group);
        }
        else if (auto* panel = dynamic_cast<PanelElement*>(element))
        {
            if (!panels || panel->getContainer() != panels)
                throw IllegalContainerException(panel);
            selection.add(selection.panels, panel);
        }
    }
    return selection;
}

// Panels are never linked through a group's border.
void checkPanelLinks(const Selection& selection)
{
    for (PanelElement* panel : selection.panels)
    {
        for (const InputPinElement* pin : panel->PinManager::getInputPins())
        {
            for (const LinkElement* link : pin->getLinks())
            {
                if (!selection.has(link->getOutputPin()))
                    throw IllegalLinkStateException(panel, link->getOutputPin()->tryGetParent());
            }
        }
        for (const OutputPinElement* pin : panel->PinManager::getOutputPins())
        {
            for (const LinkElement* link : pin->getLinks())
            {
                if (!selection.has(link->getInputPin()))
                    throw IllegalLinkStateException(panel, link->getInputPin()->tryGetParent());
            }
        }
    }
}

// A shared pin only exists directly in a flow; grouping or ungrouping would
// take its pin away from the slides.
void throwIfShared(const char* action, const QString& owner, const OutputPinElement* pin)
{
    if (pin->isSlideShared())
        throw Poco::NotImplementedException(std::string("Cannot ") + action + " '" +
                                            owner.toStdString() + "' because the pin '" +
                                            pin->getElementName().toStdString() + "' is shared!");
}

LinkRecord recordOf(const LinkElement* link)
{
    return {link->getOutputPin(), link->getInputPin(), link->isSynchronous()};
}

void relink(const QList<LinkRecord>& records)
{
    Project& project = Project::instance();
    for (const LinkRecord& record : records)
        project.createLink(record.output, record.input, !record.synchronous);
}

template <class E> QSet<QString> namesOf(const QList<E*>& first, const QList<E*>& second)
{
    return elementNamesOf(first) + elementNamesOf(second);
}

// The pin's block, group or panel is directly in group.
bool isChildOf(const PinElement* pin, const FilterGroupElement* group)
{
    const ElementBase* owner = pin->tryGetParent();
    return owner && owner->tryGetParent() == group;
}

void placeAndStep(MoveableElement* pin, QPoint& cursor)
{
    pin->setPosition(cursor);
    cursor.ry() += ExportedPinSpacing;
}

// The exports of container that reach into the selection, cleared so that
// the grouped elements can move: the inner pins of exported inputs first
// (by selection), then those of exported outputs (in the container's order).
void takeContainerExports(FilterGroupElement* container, const Selection& selection,
                          QList<ExportPair>& inputs, QList<ExportPair>& outputs)
{
    for (PinManager* manager : selection.managers)
    {
        for (InputPinElement* pin : manager->getInputPins())
        {
            if (ExportLinkElement* link = pin->tryGetExportingLink())
                inputs.append({link->getExportPinElement(), pin});
        }
    }
    for (ExportOutputPinElement* pin : container->getOutputPins())
    {
        PinElement* inner = pin->tryGetExportedPin();
        if (inner && selection.has(inner))
            outputs.append({pin, inner});
    }
    for (const ExportPair& pair : outputs)
        pair.exporting->setExportedPin(nullptr);
    for (const ExportPair& pair : inputs)
        pair.exporting->setExportedPin(nullptr);
}

QList<LinkElement*> crossingLinks(const Selection& selection)
{
    QList<LinkElement*> links;
    for (PinManager* manager : selection.managers)
    {
        for (const InputPinElement* pin : manager->getInputPins())
        {
            for (LinkElement* link : pin->getLinks())
            {
                if (!selection.has(link->getOutputPin()))
                    links.append(link);
            }
        }
        for (const OutputPinElement* pin : manager->getOutputPins())
        {
            for (LinkElement* link : pin->getLinks())
            {
                if (!selection.has(link->getInputPin()))
                    links.append(link);
            }
        }
    }
    return links;
}

// Each crossing link enters or leaves through an exported pin of group; one
// exported output serves every outside link of the same inner output.
void linkThroughBorder(FilterGroupElement* group, const QList<LinkRecord>& records, QPoint& left,
                       QPoint& right)
{
    Project& project = Project::instance();
    for (const LinkRecord& record : records)
    {
        if (isChildOf(record.input, group))
        {
            ExportInputPinElement* pin = group->createInputPin(
                makeUniqueName(record.input->getElementName(), group->getInputPins()));
            pin->setExportedPin(record.input);
            placeAndStep(pin, left);
            project.createLink(record.output, pin, !record.synchronous);
        }
        else if (isChildOf(record.output, group))
        {
            ExportOutputPinElement* pin = nullptr;
            if (group->hasOutputPinOf(record.output))
                pin = group->getOutputPinOf(record.output);
            else
            {
                pin = group->createOutputPin(
                    makeUniqueName(record.output->getElementName(), group->getOutputPins()));
                pin->setExportedPin(record.output);
                placeAndStep(pin, right);
            }
            project.createLink(pin, record.input, !record.synchronous);
        }
    }
}

// The container's exported pins that forwarded grouped pins now forward new
// exported pins of group, named after the inner pin's owner and the pin.
void forwardThroughGroup(FilterGroupElement* group, const QList<ExportPair>& inputs,
                         const QList<ExportPair>& outputs, QPoint& left, QPoint& right)
{
    for (const ExportPair& pair : outputs)
    {
        ExportOutputPinElement* pin = group->createOutputPin(
            makeUniqueName(fullNameOf(pair.exported, -1, ":"), group->getOutputPins()));
        pin->setExportedPin(pair.exported);
        pair.exporting->setExportedPin(pin);
        placeAndStep(pin, right);
    }
    for (const ExportPair& pair : inputs)
    {
        ExportInputPinElement* pin = group->createInputPin(
            makeUniqueName(fullNameOf(pair.exported, -1, ":"), group->getInputPins()));
        pin->setExportedPin(pair.exported);
        pair.exporting->setExportedPin(pin);
        placeAndStep(pin, left);
    }
}

// Every exported pin of group gives up its inner pin; where the parent
// forwarded it, the parent is to forward the inner pin instead.
template <class Pin> void releaseBorder(const QList<Pin*>& pins, QList<ExportPair>& forwards)
{
    for (Pin* pin : pins)
    {
        PinElement* inner = pin->tryGetExportedPin();
        if (inner)
        {
            for (const ExportLinkElement* link : pin->getExportingLinks())
                forwards.append({link->getExportPinElement(), inner});
        }
        pin->setExportedPin(nullptr);
    }
}

// Takes an element of a dissolved group up into the group's container by
// grab, renamed first when the container already holds its name, moves it by
// offset and lists it.
struct MoveUp
{
    QPoint offset;
    QList<ElementBase*>& moved;

    template <class Element, class UniqueName, class Grab>
    void operator()(Element* element, bool clashes, UniqueName uniqueName, Grab grab) const
    {
        if (clashes)
            element->setElementName(uniqueName());
        grab();
        element->setPosition(element->getPosition() + offset);
        moved.append(element);
    }
};

// Creates in target a pin named and placed as pin, which takes over pin's
// forwards in both directions; the inner pin is kept to be forwarded later.
template <class Pin> Pin* takeOverBorderPin(Pin* pin, Pin* created, QList<ExportPair>& forwards)
{
    created->setPosition(pin->getPosition());
    if (PinElement* inner = pin->tryGetExportedPin())
    {
        forwards.append({created, inner});
        pin->setExportedPin(nullptr);
    }
    const QList<ExportLinkElement*> exporting = pin->getExportingLinks();
    for (const ExportLinkElement* link : exporting)
        link->getExportPinElement()->setExportedPin(created);
    return created;
}

PinElement* farEnd(const LinkRecord& link, const InputPinElement*)
{
    return link.output;
}

PinElement* farEnd(const LinkRecord& link, const OutputPinElement*)
{
    return link.input;
}

void attach(ExportInputPinElement* pin, const LinkRecord& link)
{
    pin->attachTo(link.output, !link.synchronous);
}

void attach(ExportOutputPinElement* pin, const LinkRecord& link)
{
    pin->attachTo(link.input, !link.synchronous);
}

// The links of pin that leave source now end at created.
template <class Pin> void carryLinksOver(Pin* pin, Pin* created, const FilterGroupElement* source)
{
    Project& project = Project::instance();
    const QList<LinkElement*> links = pin->getLinks();
    for (LinkElement* link : links)
    {
        const LinkRecord record = recordOf(link);
        if (farEnd(record, pin)->tryGetParent() == source)
            continue;
        project.removeLink(link);
        attach(created, record);
    }
}

void forward(const QList<ExportPair>& forwards)
{
    for (const ExportPair& pair : forwards)
        pair.exporting->setExportedPin(pair.exported);
}

} // namespace

FilterGroupElement* groupElements(FilterGroupElementBase* container,
                                  const QList<ElementBase*>& elements)
{
    poco_check_ptr(container);
    const Selection selection = select(container, panelManagerOf(container), elements);
    checkPanelLinks(selection);
    for (PinManager* manager : selection.managers)
    {
        for (const OutputPinElement* pin : manager->getOutputPins())
            throwIfShared("group", manager->toElement()->getElementName(), pin);
    }
    if (selection.managers.isEmpty())
        return nullptr;

    const QString name = makeUniqueName(NewGroupName, container->getGroups());
    // Batched; closed on every way out, also by an exception.
    UndoEngine::ScopedMacro macro(QString("Create group '%1'").arg(name), true);

    FilterGroupElement* group = container->createGroup(name);
    group->setPosition(selection.bounds.centre());

    QList<ExportPair> inputForwards;
    QList<ExportPair> outputForwards;
    if (auto* outer = dynamic_cast<FilterGroupElement*>(container))
        takeContainerExports(outer, selection, inputForwards, outputForwards);

    QList<LinkRecord> records;
    Project& project = Project::instance();
    for (LinkElement* link : crossingLinks(selection))
    {
        records.append(recordOf(link));
        project.removeLink(link);
    }

    for (FilterElement* block : selection.blocks)
        group->grabFilter(block);
    for (FilterGroupElement* inner : selection.groups)
        group->grabGroup(inner);
    for (PanelElement* panel : selection.panels)
        group->grabPanel(panel);

    QPoint left = selection.bounds.topLeft() - QPoint(BorderDistance, 0);
    QPoint right = selection.bounds.topRight() + QPoint(BorderDistance, 0);
    linkThroughBorder(group, records, left, right);
    forwardThroughGroup(group, inputForwards, outputForwards, left, right);
    return group;
}

void ungroupElement(FilterGroupElement* group, QList<ElementBase*>& moved)
{
    poco_check_ptr(group);
    FilterGroupElementBase* parent = group->getParent();
    PanelManager* panels = parent ? panelManagerOf(parent) : nullptr;
    if (!panels)
        throw Poco::IllegalStateException(std::string("Cannot ungroup ") + group +
                                          " because it is in no flow");

    Bounds bounds;
    for (const FilterElement* block : group->getFilters())
        bounds.unite(block->getPosition());
    for (const FilterGroupElement* inner : group->getGroups())
        bounds.unite(inner->getPosition());
    for (const PanelElement* panel : group->getPanels())
        bounds.unite(panel->getPosition());
    const QPoint offset = bounds.isEmpty() ? QPoint() : group->getPosition() - bounds.centre();

    for (const ExportOutputPinElement* pin : group->getOutputPins())
        throwIfShared("ungroup", group->getElementName(), pin);

    UndoEngine::ScopedMacro macro(QString("Ungroup '%1'").arg(group->getElementName()), true);
    Project& project = Project::instance();

    QList<LinkRecord> records;
    for (ExportInputPinElement* pin : group->getInputPins())
    {
        LinkElement* link = pin->tryGetLink();
        if (!link)
            continue;
        InputPinElement* inner = pin->tryGetExportedInput();
        auto* loop = dynamic_cast<ExportOutputPinElement*>(link->getOutputPin());
        if (loop && loop->tryGetParent() == group)
        {
            if (loop->tryGetExportedOutput() && inner)
                records.append({loop->tryGetExportedOutput(), inner, link->isSynchronous()});
        }
        else if (inner)
            records.append({link->getOutputPin(), inner, link->isSynchronous()});
        project.removeLink(link);
    }
    for (ExportOutputPinElement* pin : group->getOutputPins())
    {
        const QList<LinkElement*> links = pin->getLinks();
        for (LinkElement* link : links)
        {
            if (OutputPinElement* inner = pin->tryGetExportedOutput())
                records.append({inner, link->getInputPin(), link->isSynchronous()});
            project.removeLink(link);
        }
    }

    QList<ExportPair> forwards;
    releaseBorder(group->getInputPins(), forwards);
    releaseBorder(group->getOutputPins(), forwards);

    const MoveUp moveUp{offset, moved};
    const QList<FilterElement*> blocks = group->getFilters();
    for (FilterElement* block : blocks)
        moveUp(
            block, parent->hasFilter(block->getElementName()),
            [&]
            {
                return makeUniqueElementName(block->getFactory()->getElementName(),
                                             block->getElementName(),
                                             namesOf(group->getFilters(), parent->getFilters()));
            },
            [&] { parent->grabFilter(block); });
    const QList<FilterGroupElement*> groups = group->getGroups();
    for (FilterGroupElement* inner : groups)
        moveUp(
            inner, parent->hasGroup(inner->getElementName()),
            [&]
            {
                return makeUniqueName(inner->getElementName(),
                                      namesOf(group->getGroups(), parent->getGroups()));
            },
            [&] { parent->grabGroup(inner); });
    const QList<PanelElement*> groupPanels = group->getPanels();
    for (PanelElement* panel : groupPanels)
        moveUp(
            panel, panels->hasPanel(panel->getElementName()),
            [&]
            {
                return makeUniqueName(panel->getElementName(),
                                      namesOf(group->getPanels(), panels->getPanels()));
            },
            [&] { panels->grabPanel(panel); });

    parent->removeGroup(group);
    relink(records);
    forward(forwards);
}

void moveGroupContent(FilterGroupElement* source, FilterGroupElement* target)
{
    poco_check_ptr(source);
    poco_check_ptr(target);
    const std::string name = source->getElementName().toStdString();
    if (source->tryGetParent() != target->tryGetParent())
        throw Poco::IllegalStateException("Cannot move content of group '" + name +
                                          "' to another one that is not at the same level");
    if (!target->getFilters().isEmpty() || !target->getGroups().isEmpty() ||
        !target->getPanels().isEmpty() || !target->getInputPins().isEmpty() ||
        !target->getOutputPins().isEmpty())
        throw Poco::IllegalStateException("Cannot move content of group '" + name +
                                          "' to another one that is not empty");

    QList<ExportPair> forwards;
    for (ExportInputPinElement* pin : source->getInputPins())
        carryLinksOver(
            pin, takeOverBorderPin(pin, target->createInputPin(pin->getElementName()), forwards),
            source);
    for (ExportOutputPinElement* pin : source->getOutputPins())
        carryLinksOver(
            pin, takeOverBorderPin(pin, target->createOutputPin(pin->getElementName()), forwards),
            source);
    // Links from the source's border around to its own border.
    Project& project = Project::instance();
    for (ExportInputPinElement* pin : source->getInputPins())
    {
        LinkElement* link = pin->tryGetLink();
        if (!link)
            continue;
        target->getOutputPin(link->getOutputPin()->getElementName())
            ->attachTo(target->getInputPin(pin->getElementName()), !link->isSynchronous());
        project.removeLink(link);
    }

    const QList<FilterElement*> blocks = source->getFilters();
    for (FilterElement* block : blocks)
        target->grabFilter(block);
    const QList<FilterGroupElement*> groups = source->getGroups();
    for (FilterGroupElement* group : groups)
        target->grabGroup(group);
    const QList<PanelElement*> panels = source->getPanels();
    for (PanelElement* panel : panels)
        target->grabPanel(panel);
    forward(forwards);
}

} // namespace ElementHelpers
} // namespace Bench
