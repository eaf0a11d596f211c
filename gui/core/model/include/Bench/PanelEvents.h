// The change event of a panel's size.
#pragma once

#include "Bench/ElementEvents.h"

#include <QSize>

namespace Bench
{

class PanelElement;

// Undoable when a user's size operation made it; not when the panel or a
// property change did.
class BENCH_CORE_API ResizeElementEvent : public ChangeElementEvent
{
public:
    ResizeElementEvent(PanelElement* panel, const QSize& previousSize, bool undoable);
    unsigned hint() const override;

    PanelElement* getElement() const;
    const QSize& previousSize() const { return _previousSize; }
    bool isUndoable() const { return _undoable; }

private:
    QSize _previousSize;
    bool _undoable;
};

} // namespace Bench
