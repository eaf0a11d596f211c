// Watches graphic items through their notifier (a link its pins, a block its
// pin bags).
#pragma once

#include "Bench/Export.h"

class QEvent;

namespace Bench
{

class GraphicItemNotifier;

class BENCH_CORE_API GraphicItemObserver
{
public:
    virtual ~GraphicItemObserver();
    virtual void graphicItemEvent(GraphicItemNotifier* sender, QEvent* event) = 0;
};

} // namespace Bench
