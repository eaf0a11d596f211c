#include "Bench/ElementDestruction.h"

#include "Bench/ElementMetadata.h"
#include "Bench/ElementRole.h"
#include "Bench/ExportPinElements.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/LinkElement.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelManager.h"
#include "Bench/PinElement.h"
#include "Bench/PinManager.h"
#include "Bench/Project.h"
#include "Bench/PropertyElement.h"
#include "Bench/ScopedFilterManagerStopper.h"
#include "Bench/SharedOutputPinElement.h"
#include "Bench/SlideElement.h"
#include "Bench/UndoEngine.h"

#include <Poco/Exception.h>

#include <QSet>

#include <map>

namespace Bench
{
namespace ElementHelpers
{

namespace
{

// Numbered pins by number; equal numbers keep the order of the selection.
template <class Pin> using NumberedPins = std::map<int, QList<Pin*>>;

struct Buckets
{
    QList<LinkElement*> links;
    QList<ExportLinkElement*> exportLinks;
    QList<SharedOutputPinElement*> sharedPins;
    QList<ExportOutputPinElement*> exportedOutputs;
    QList<ExportInputPinElement*> exportedInputs;
    NumberedPins<InputPinElement> inputs;
    NumberedPins<OutputPinElement> outputs;
    QList<FilterElement*> blocks;
    QList<PanelElement*> panels;
    QList<SlideElement*> slides;
    QList<FilterGroupElement*> groups;
    QList<FilterManagerElement*> flows;
};

// Kinds whose removal takes what they hold along.
bool removesContent(const ElementBase* element)
{
    return element->is(ElementType::ExportOutputPin) || element->is(ElementType::ExportInputPin) ||
           element->is(ElementType::Filter) || element->is(ElementType::Panel) ||
           element->is(ElementType::Slide) || element->is(ElementType::FilterGroup) ||
           element->is(ElementType::FilterManager);
}

bool insideRemoved(const ElementBase* element, const QSet<const ElementBase*>& removed)
{
    for (const ElementBase* parent = element->tryGetParent(); parent;
         parent = parent->tryGetParent())
    {
        if (removed.contains(parent))
            return true;
    }
    return false;
}

template <class T> void put(QList<T*>& bucket, ElementBase* element)
{
    if (auto* typed = dynamic_cast<T*>(element))
        bucket.append(typed);
}

template <class Pin> void addNumbered(NumberedPins<Pin>& pins, ElementBase* element)
{
    auto* pin = dynamic_cast<Pin*>(element);
    if (!pin || !PinMetadata(pin).getVariadicProperty())
        return;
    bool parsed = false;
    const int number = pin->getElementName().section('#', -1).toInt(&parsed, 10);
    if (!parsed)
        throw Poco::IllegalStateException("Variadic pin must end with # followed by a number");
    pins[number].append(pin);
}

// Each element in the first bucket it matches, once, unless a container of
// it is removed by the same call.
Buckets sortIntoBuckets(const QList<ElementBase*>& elements)
{
    QSet<const ElementBase*> removed;
    for (const ElementBase* element : elements)
    {
        if (element && removesContent(element))
            removed.insert(element);
    }
    Buckets buckets;
    QSet<const ElementBase*> seen;
    for (ElementBase* element : elements)
    {
        if (!element || seen.contains(element) || insideRemoved(element, removed))
            continue;
        seen.insert(element);
        if (element->is(ElementType::Link))
            put(buckets.links, element);
        else if (element->is(ElementType::ExportLink))
            put(buckets.exportLinks, element);
        else if (element->is(ElementType::SharedOutputPin))
            put(buckets.sharedPins, element);
        else if (element->is(ElementType::ExportOutputPin))
            put(buckets.exportedOutputs, element);
        else if (element->is(ElementType::ExportInputPin))
            put(buckets.exportedInputs, element);
        else if (element->is(ElementType::InputPin))
            addNumbered<InputPinElement>(buckets.inputs, element);
        else if (element->is(ElementType::OutputPin))
            addNumbered<OutputPinElement>(buckets.outputs, element);
        else if (element->is(ElementType::Filter))
            put(buckets.blocks, element);
        else if (element->is(ElementType::Panel))
            put(buckets.panels, element);
        else if (element->is(ElementType::Slide))
            put(buckets.slides, element);
        else if (element->is(ElementType::FilterGroup))
            put(buckets.groups, element);
        else if (element->is(ElementType::FilterManager))
            put(buckets.flows, element);
    }
    return buckets;
}

// The pin's links go and every exported pin standing for it stands for
// nothing.
void release(PinElement* pin)
{
    for (LinkElement* link : QList<LinkElement*>(pin->getLinks()))
        Project::instance().removeLink(link);
    for (ExportLinkElement* link : QList<ExportLinkElement*>(pin->getExportingLinks()))
        link->getExportPinElement()->setExportedPin(nullptr);
}

// Every exported pin standing for from stands for to.
void moveExports(PinElement* from, PinElement* to)
{
    for (ExportLinkElement* link : QList<ExportLinkElement*>(from->getExportingLinks()))
        link->getExportPinElement()->setExportedPin(to);
}

// A moved link keeps the kind the user gave it.
bool isAsynchronous(const LinkElement* link)
{
    return !link->isSynchronous();
}

struct InputSide
{
    using Pin = InputPinElement;
    static bool has(const PinManager& pins, const QString& name) { return pins.hasInputPin(name); }
    static Pin* get(const PinManager& pins, const QString& name) { return pins.getInputPin(name); }
    // An input has one source: the new link is made before the old one goes.
    static void moveLink(LinkElement* link, Pin* to)
    {
        link->getOutputPin()->attachTo(to, isAsynchronous(link));
        Project::instance().removeLink(link);
    }
};

struct OutputSide
{
    using Pin = OutputPinElement;
    static bool has(const PinManager& pins, const QString& name) { return pins.hasOutputPin(name); }
    static Pin* get(const PinManager& pins, const QString& name) { return pins.getOutputPin(name); }
    // The input takes one source: the old link goes first.
    static void moveLink(LinkElement* link, Pin* to)
    {
        InputPinElement* input = link->getInputPin();
        const bool asynchronous = isAsynchronous(link);
        Project::instance().removeLink(link);
        to->attachTo(input, asynchronous);
    }
};

// Highest numbers first, so that every pin still exists at its turn.
template <class Side> void removeNumbered(const NumberedPins<typename Side::Pin>& numbered)
{
    for (auto it = numbered.rbegin(); it != numbered.rend(); ++it)
    {
        for (typename Side::Pin* pin : it->second)
        {
            PropertyElement* count = PinMetadata(pin).getVariadicProperty();
            const int size = count->getValueChecked<int>();
            if (size <= 1)
                continue;
            release(pin);
            const QString base = pin->getElementName().section('#', 0, -2);
            const PinManager& container = *pin->getContainer();
            typename Side::Pin* previous = pin;
            for (int number = it->first + 1;
                 Side::has(container, base + "#" + QString::number(number)); ++number)
            {
                typename Side::Pin* next =
                    Side::get(container, base + "#" + QString::number(number));
                for (LinkElement* link : QList<LinkElement*>(next->getLinks()))
                    Side::moveLink(link, previous);
                moveExports(next, previous);
                previous = next;
            }
            count->setValueChecked(size - 1);
        }
    }
}

} // namespace

void destroyElements(const QList<ElementBase*>& elements)
{
    Project& project = Project::instance();
    const Buckets buckets = sortIntoBuckets(elements);
    if (!buckets.flows.isEmpty() && buckets.flows.size() == project.getFilterManagers().size())
        throw Poco::IllegalStateException("You cannot remove all filter managers. You should "
                                          "leave at least one filter manager!");

    UndoEngine::ScopedMacro macro("Remove items", true);
    {
        ScopedFilterManagerStopper stopper;
        for (LinkElement* link : buckets.links)
            project.removeLink(link);
        for (ExportLinkElement* link : buckets.exportLinks)
            link->getExportPinElement()->setExportedPin(nullptr);
        for (SharedOutputPinElement* pin : buckets.sharedPins)
            project.removeSharedPin(pin);
        for (ExportOutputPinElement* pin : buckets.exportedOutputs)
            dynamic_cast<FilterGroupElement&>(*pin->getParent()).removeOutputPin(pin);
        for (ExportInputPinElement* pin : buckets.exportedInputs)
            dynamic_cast<FilterGroupElement&>(*pin->getParent()).removeInputPin(pin);
        removeNumbered<InputSide>(buckets.inputs);
        removeNumbered<OutputSide>(buckets.outputs);
        for (FilterElement* block : buckets.blocks)
            block->getGroup()->removeFilter(block);
        for (PanelElement* panel : buckets.panels)
            panel->getContainer()->removePanel(panel);
        for (SlideElement* slide : buckets.slides)
            project.removeSlide(slide);
        for (FilterGroupElement* group : buckets.groups)
            group->getParent()->removeGroup(group);
    }
    for (FilterManagerElement* flow : buckets.flows)
        project.removeFilterManager(flow);
}

} // namespace ElementHelpers
} // namespace Bench
