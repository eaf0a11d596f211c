/*
 * Builds the readable paths and display names of elements, shortened relative to the embeddable
 * group that holds them. The short forms start below the group, the others keep the group's own
 * name in front.
 */
#include "Bench/ObjectToString.h"

#include "Bench/ElementBase.h"
#include "Bench/ElementNames.h"
#include "Bench/ElementRole.h"

namespace Bench
{
namespace
{

// How many names, from the root down, stand above the path below the
// element's custom sensor flow: the flow and its ancestors; 0 outside any.
int namesAboveFlow(const ElementBase* element)
{
    const ElementBase* flow = nullptr;
    // A group counts from itself, any other element from its nearest enclosing group. For a block
    // in group flow under root the count is 2: flow and root.
    if (element->is(ElementType::EmbeddableGroup))
        flow = element;
    else if (ElementBase* parent = element->tryGetParent())
        flow = findEmbeddableGroup(parent);
    int count = 0;
    for (; flow; flow = flow->tryGetParent())
        ++count;
    return count;
}

QString quoted(const ElementBase* element, const QString& path)
{
    return QString::fromUtf8(ElementHelpers::typeToString(element)) + " '" + path + "'";
}

} // namespace

// An element that is a group is its own result; null comes back for null or when no ancestor is a
// group.
ElementBase* findEmbeddableGroup(ElementBase* element)
{
    while (element && !element->is(ElementType::EmbeddableGroup))
        element = element->tryGetParent();
    return element;
}

QString EmbShortPath::toString() const
{
    return ElementHelpers::fullNameOf(_element, namesAboveFlow(_element), ".");
}

QString EmbPath::toString() const
{
    // One name fewer is skipped, so the group's name stays; the test keeps the count from becoming
    // -1 outside any group.
    const int above = namesAboveFlow(_element);
    return ElementHelpers::fullNameOf(_element, above > 0 ? above - 1 : 0, ".");
}

QString EmbShortDisplayName::toString() const
{
    return quoted(_element, EmbShortPath(_element).toString());
}

QString EmbDisplayName::toString() const
{
    return quoted(_element, EmbPath(_element).toString());
}

std::string embDisplayName(const ElementBase* element)
{
    return EmbDisplayName(element).toString().toStdString();
}

} // namespace Bench
