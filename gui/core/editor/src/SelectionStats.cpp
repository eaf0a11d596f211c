/*
 * Counts a set of selected elements by kind in one pass.
 */
#include "Bench/SelectionStats.h"

#include "Bench/ElementBase.h"
#include "Bench/ElementRole.h"

namespace Bench
{

SelectionStats::SelectionStats(const QSet<ElementBase*>& elements) : count(elements.size())
{
    for (const ElementBase* element : elements)
    {
        // The first match wins, so an element adds to at most one counter of this chain. One that
        // matches nothing still shows in count.
        if (element->is(ElementType::Filter))
            ++blocks;
        else if (element->is(ElementType::FilterGroup))
            ++groups;
        else if (element->is(ElementType::Panel))
            ++panels;
        else if (element->is(ElementType::RealInputPin) || element->is(ElementType::RealOutputPin))
            ++datapins;
        else if (element->is(ElementType::SharedOutputPin))
            ++sharedpins;
        else if (element->is(ElementType::ExportInputPin) ||
                 element->is(ElementType::ExportOutputPin))
            ++exportedpins;
        else if (element->is(LinkRole) || element->is(ExportLinkRole))
            ++links;
        // Tested apart from the chain, so a FilterGroup that is also an EmbeddableGroup adds to
        // both counters.
        if (element->is(ElementType::EmbeddableGroup))
            ++embeddableGroups;
    }
}

} // namespace Bench
