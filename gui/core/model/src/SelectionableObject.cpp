#include "Bench/SelectionableObject.h"

#include "Bench/SelectionSynchronizer.h"

namespace Bench
{

SelectionableObject::~SelectionableObject()
{
    if (_synchronizer)
        _synchronizer->detach(this);
}

void SelectionableObject::onChangingSelection(QSet<ElementBase*>&) {}

void SelectionableObject::notifySelectionChanged(const QSet<ElementBase*>& elements,
                                                 bool notifySender)
{
    if (_synchronizer)
        _synchronizer->synchronizeSelection(elements, notifySender ? nullptr : this);
}

void SelectionableObject::notifySelectionChanged(ElementBase* element, bool notifySender)
{
    notifySelectionChanged(QSet<ElementBase*>{element}, notifySender);
}

void SelectionableObject::notifySelectionCleared(bool notifySender)
{
    notifySelectionChanged(QSet<ElementBase*>(), notifySender);
}

} // namespace Bench
