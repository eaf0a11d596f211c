/*
 * Describes a panel's resize by its previous size and whether it can be undone; the new size is
 * read from the panel.
 */
#include "Bench/PanelEvents.h"

#include "Bench/PanelElement.h"

namespace Bench
{

ResizeElementEvent::ResizeElementEvent(PanelElement* panel, const QSize& previousSize,
                                       bool undoable)
    : ChangeElementEvent(panel), _previousSize(previousSize), _undoable(undoable)
{
}

unsigned ResizeElementEvent::hint() const
{
    return ResizeChangeHint;
}

PanelElement* ResizeElementEvent::getElement() const
{
    // Holds because the constructor accepts only a PanelElement.
    return static_cast<PanelElement*>(ChangeElementEvent::getElement());
}

} // namespace Bench
