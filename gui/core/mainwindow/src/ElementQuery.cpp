/*
 * Finds an element of the project tree by a path of kind and name pairs, as given from QML.
 * toElementQuery() turns the script value into such a path, and queryElement() walks it from a
 * parent, one pair at a time, with each element found being the parent for the next pair. A step
 * that cannot be resolved logs a warning and ends the walk with null.
 */
#include "Bench/ElementQuery.h"

#include "Bench/ElementRole.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelManager.h"
#include "Bench/PinElement.h"
#include "Bench/PinManagerElement.h"
#include "Bench/Project.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/SlideElement.h"

#include <QDebug>
#include <QJSValue>

namespace Bench
{
namespace
{

// Returns null typed as an element, so a branch can log and leave in one statement.
ElementBase* notFound(const char* message, const QString& name)
{
    qWarning() << message << name << "in parent element !";
    return nullptr;
}

// Resolves one pair below a non-null parent. Each branch first checks that the parent can hold
// that kind, then asks whether the name exists before it gets the element, so both errors end in a
// warning and null. Kinds are compared exactly, so "Thread" is unknown.
ElementBase* resolveStep(const QString& kind, const QString& name, ElementBase* parent)
{
    if (kind == "thread")
    {
        auto* project = parent->is(ElementType::Project) ? dynamic_cast<Project*>(parent) : nullptr;
        if (!project)
        {
            qWarning() << "Can't query 'thread' element from parent that is not a Project !";
            return nullptr;
        }
        if (!project->hasFilterManager(name))
            return notFound("Can't find 'thread' element named", name);
        return project->getFilterManager(name);
    }
    if (kind == "group" || kind == "block")
    {
        auto* container = parent->is(ElementType::FilterGroupBase)
                              ? dynamic_cast<FilterGroupElementBase*>(parent)
                              : nullptr;
        // Groups and blocks need the same sort of parent, so they share the cast and differ only
        // in the lookup and the message.
        const bool group = kind == "group";
        if (!container)
        {
            qWarning() << (group ? "Can't query 'group' element from parent that is not a "
                                   "FilterGroupElementBase !"
                                 : "Can't query 'block' element from parent that is not a "
                                   "FilterGroupElementBase !");
            return nullptr;
        }
        if (group)
        {
            if (!container->hasGroup(name))
                return notFound("Can't find 'group' element named", name);
            return container->getGroup(name);
        }
        if (!container->hasFilter(name))
            return notFound("Can't find 'block' element named", name);
        return container->getFilter(name);
    }
    if (kind == "pin")
    {
        auto* pins = dynamic_cast<PinManagerElement*>(parent);
        if (!pins)
        {
            qWarning() << "Can't query 'pin' element from parent that is not a PinManagerElement !";
            return nullptr;
        }
        // Inputs are searched first, so if an input and an output pin share a name, the query
        // gives the input.
        if (pins->hasInputPin(name))
            return pins->getInputPin(name);
        if (pins->hasOutputPin(name))
            return pins->getOutputPin(name);
        return notFound("Can't find 'pin' element named", name);
    }
    if (kind == "slide")
    {
        auto* project = dynamic_cast<Project*>(parent);
        if (!project)
        {
            qWarning() << "Can't query 'slide' element from parent that is not a Project !";
            return nullptr;
        }
        if (!project->hasSlide(name))
            return notFound("Can't find 'slide' element named", name);
        return project->getSlide(name);
    }
    if (kind == "panel")
    {
        auto* panels = dynamic_cast<PanelManager*>(parent);
        if (!panels)
        {
            qWarning() << "Can't query 'panel' element from parent that is not a PanelManager !";
            return nullptr;
        }
        if (!panels->hasPanel(name))
            return notFound("Can't find 'panel' element named", name);
        return panels->getPanel(name);
    }
    qWarning() << "Element query type" << kind
               << "unknown ! Supported types : thread, group, block, pin, slide, panel.";
    return nullptr;
}

} // namespace

ElementQuery toElementQuery(const QVariant& value)
{
    // A JS array can arrive wrapped in a QJSValue, which has to be unwrapped before toList() sees
    // its items. Other variants are taken as they are.
    const QVariant list =
        value.userType() == qMetaTypeId<QJSValue>() ? value.value<QJSValue>().toVariant() : value;
    ElementQuery query;
    for (const QVariant& item : list.toList())
    {
        const QVariantList pair = item.toList();
        // An item that is not a pair is skipped and the rest is kept, so the path gets shorter:
        // from [["thread", "A"], ["x"], ["block", "B"]] the query looks for block "B" directly in
        // thread "A".
        if (pair.size() != 2)
        {
            qWarning() << "QML element query should be a JS array containing only Arrays of 2 "
                          "strings ! (list of string pairs)";
            continue;
        }
        query.append({pair[0].toString(), pair[1].toString()});
    }
    return query;
}

ElementBase* queryElement(const ElementQuery& query, ElementBase* parent)
{
    // An empty query gives null and not the parent itself.
    if (query.isEmpty() || !parent)
        return nullptr;
    // Takes the first pair and leaves the rest to the recursion. For thread "A" and block "B" the
    // first call finds "A" in the project, and the second looks for "B" in "A" and returns it, as
    // its query has one pair left.
    ElementBase* found = resolveStep(query.first().first, query.first().second, parent);
    if (!found || query.size() == 1)
        return found;
    return queryElement(query.mid(1), found);
}

} // namespace Bench
