// What the main window derives from the shared selection: the counts of each
// kind of element and the flags that enable the editing actions. Kept apart
// from the window so that any selection can be recounted without one.
#pragma once

#include "Bench/Export.h"
#include "Bench/SelectionStats.h"

#include <QSet>

namespace Bench
{

class ElementBase;
class FilterGroupElementBase;
class PanelManager;

// Panels of panels and blocks or groups of blocks can go into one group:
// either is null, blocks is a flow and panels the project, or blocks is a
// group and panels belong to that group.
BENCH_CORE_API bool isSameContainerLevel(PanelManager* panels, FilterGroupElementBase* blocks);

// At least one block or group, all of one container, panels of one manager at
// that level; links and pins are ignored, any other element refuses.
BENCH_CORE_API bool isGroupableSelection(const QSet<ElementBase*>& elements);

// The ten flags, in the order the main window publishes them.
struct SelectionFlagValues
{
    bool renamable = false;
    bool deletable = false;
    bool inputPinAdjustable = false;
    bool outputPinAdjustable = false;
    bool copyable = false;
    bool groupable = false;
    bool ungroupable = false;
    bool editable = false;
    bool sharable = false;
    bool exportable = false;
};

class BENCH_CORE_API SelectionRecount
{
public:
    // An empty selection stands for the editing element, so that it shows
    // what is being edited; with neither, everything stays zero and false.
    SelectionRecount(QSet<ElementBase*> selection, ElementBase* editingElement);

    const QSet<ElementBase*>& getElements() const { return _elements; }
    const SelectionStats& getStats() const { return _stats; }
    const SelectionFlagValues& getFlags() const { return _flags; }

private:
    void computePinAdjustable();
    void computeSingleElementFlags(ElementBase* element, ElementBase* editingElement);

    QSet<ElementBase*> _elements;
    SelectionStats _stats;
    SelectionFlagValues _flags;
};

} // namespace Bench
