// Restructuring a flow without breaking a data path: grouping elements of one
// container into a new group, dissolving a group into its container, and
// moving a group's whole content into an empty sibling. Links that cross a
// group's border become exported pins plus links outside, and back. The tree
// changes only through the element model, so running flows follow and the
// undo engine records every step. GUI thread only.
#pragma once

#include "Bench/Export.h"

#include <QList>

namespace Bench
{

class ElementBase;
class FilterGroupElement;
class FilterGroupElementBase;

namespace ElementHelpers
{

// Puts the blocks, groups and panels of elements into a new group of
// container, in one undo step; other elements are ignored. Null, with nothing
// changed, when there is none. Refuses (before any change) an element of
// another container (IllegalContainerException), a panel linked with
// something left outside (IllegalLinkStateException) and an output pin shared
// with slides (Poco::NotImplementedException).
BENCH_CORE_API FilterGroupElement* groupElements(FilterGroupElementBase* container,
                                                 const QList<ElementBase*>& elements);

// Moves the group's content into its container, centred on the group's
// position, links the paths through its border directly and removes it, in
// one undo step. The moved blocks, then groups, then panels are appended to
// moved. Refuses a group whose exported output is shared with slides.
BENCH_CORE_API void ungroupElement(FilterGroupElement* group, QList<ElementBase*>& moved);

// Moves everything of source, exported pins with their links and forwards
// included, into target, an empty group of the same container. Opens no undo
// macro: the caller's action does.
BENCH_CORE_API void moveGroupContent(FilterGroupElement* source, FilterGroupElement* target);

} // namespace ElementHelpers
} // namespace Bench
