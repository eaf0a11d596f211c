// Mix-in of every view that shows and changes the selection (scenes, tree
// views, plug-in docks). A view reports its new selection through its
// synchronizer, which tells every other attached view. GUI thread only.
#pragma once

#include "Bench/Export.h"

#include <QSet>

namespace Bench
{

class ElementBase;
class SelectionSynchronizer;

class BENCH_CORE_API SelectionableObject
{
public:
    SelectionableObject() = default;
    SelectionableObject(const SelectionableObject&) = delete;
    SelectionableObject& operator=(const SelectionableObject&) = delete;
    // Detaches from the synchronizer, if any.
    virtual ~SelectionableObject();

    // Called on the handler before the others are told; it may change the set.
    virtual void onChangingSelection(QSet<ElementBase*>& elements);
    virtual void onSelectionChanged(const QSet<ElementBase*>& elements) = 0;

    // Without notifySender this view is not called back. Nothing while not attached.
    void notifySelectionChanged(const QSet<ElementBase*>& elements, bool notifySender);
    void notifySelectionChanged(ElementBase* element, bool notifySender);
    void notifySelectionCleared(bool notifySender);

    // The synchronizer this view is attached to, or null.
    SelectionSynchronizer* getCurrentSelection() const { return _synchronizer; }

private:
    friend class SelectionSynchronizer;

    SelectionSynchronizer* _synchronizer = nullptr; // not owned
};

} // namespace Bench
