// The selection of the builder scenes, both ways between their items and the
// shared selection.
#include "Bench/BuilderSceneBase.h"

#include "Bench/GraphicItemBase.h"
#include "Bench/ScopedModifier.h"

#include <QSignalBlocker>

namespace Bench
{

namespace
{

using ScopedFlag = ScopedModifier<sizeof(bool)>;

} // namespace

// Reads _items, not the scene's own selection list, so a selected graphics item that is not in
// _items is left out.
QList<GraphicItemBase*> BuilderSceneBase::getSelectedItems() const
{
    QList<GraphicItemBase*> selected;
    for (GraphicItemBase* item : _items)
    {
        if (item->isSelected())
            selected.append(item);
    }
    return selected;
}

QSet<ElementBase*> BuilderSceneBase::getSelectedElements() const
{
    QSet<ElementBase*> elements;
    for (GraphicItemBase* item : getSelectedItems())
        elements.insert(item->getElement());
    return elements;
}

// Runs the change with the scene's signals blocked and compares the selection as sets, so order
// does not matter. Clearing {A, B} and selecting B and A again emits nothing; ending with {A}
// emits once.
void BuilderSceneBase::changeSelection(const std::function<void()>& change)
{
    const QList<QGraphicsItem*> before = selectedItems();
    {
        // The scene tells of every item's change, and each listener recounts
        // the whole selection: held back, the change is told once.
        const QSignalBlocker holding(this);
        // Signals raised in here are dropped, not queued, which is why the emit below has to
        // follow the block.
        change();
    }
    const QList<QGraphicsItem*> after = selectedItems();
    if (QSet<QGraphicsItem*>(after.begin(), after.end()) !=
        QSet<QGraphicsItem*>(before.begin(), before.end()))
        emit selectionChanged();
}

// Tells of a selection made in the scene. While the flag is set, the selection is being changed by
// one of the methods below and must not be sent back from here.
void BuilderSceneBase::onSelectionChanged()
{
    if (_bSelectionUpdating)
        return;
    notifySelectionChanged(getSelectedElements(), false);
}

// Takes over the shared selection. The flag stays set until changeSelection has emitted, so the
// handler above stays silent and the two sides do not answer each other.
void BuilderSceneBase::onSelectionChanged(const QSet<ElementBase*>& elements)
{
    ScopedFlag updating(_bSelectionUpdating);
    changeSelection(
        [&]
        {
            clearSelection();
            for (ElementBase* element : elements)
            {
                // An element without an item in this scene yields null and is skipped.
                if (GraphicItemBase* item = _items.value(element))
                    item->setSelected(true);
            }
        });
}

void BuilderSceneBase::selectAllItems()
{
    // Read before the flag is raised: a call made during another update must leave the telling to
    // that update.
    const bool wasUpdating = _bSelectionUpdating;
    {
        ScopedFlag updating(_bSelectionUpdating);
        changeSelection(
            [&]
            {
                for (QGraphicsItem* item : items())
                {
                    // Child items are skipped; only top-level items get selected.
                    if (!item->parentItem())
                        item->setSelected(true);
                }
            });
    }
    if (!wasUpdating)
        notifySelectionChanged(getSelectedElements(), false);
}

} // namespace Bench
