// How many elements of each kind a selection holds; drives the scenes'
// context menu and the main window's selection-dependent actions.
#pragma once

#include "Bench/Export.h"

#include <QSet>

namespace Bench
{

class ElementBase;

struct BENCH_CORE_API SelectionStats
{
    SelectionStats() = default;
    // Each element counts in its first kind; an embeddable group also counts
    // in embeddableGroups, and elements of no kind only in count.
    explicit SelectionStats(const QSet<ElementBase*>& elements);

    int blocks = 0;
    int panels = 0;
    int groups = 0;
    int embeddableGroups = 0;
    int links = 0;
    int datapins = 0;
    int sharedpins = 0;
    int exportedpins = 0;
    int count = 0;
};

} // namespace Bench
