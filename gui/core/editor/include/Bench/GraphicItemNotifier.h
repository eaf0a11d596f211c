// Hands an item's events to the observers registered with it; owns none.
#pragma once

#include "Bench/Export.h"

#include <QSet>

class QEvent;

namespace Bench
{

class GraphicItemObserver;

class BENCH_CORE_API GraphicItemNotifier
{
public:
    GraphicItemNotifier() = default;
    GraphicItemNotifier(const GraphicItemNotifier&) = delete;
    GraphicItemNotifier& operator=(const GraphicItemNotifier&) = delete;
    virtual ~GraphicItemNotifier();

    // Registering twice has no further effect.
    void registerObserver(GraphicItemObserver* observer);
    void unregisterObserver(GraphicItemObserver* observer);

    // Delivers to a copy of the observer set, so an observer may unregister
    // itself or another one meanwhile.
    virtual void sendEvent(QEvent* event);

private:
    QSet<GraphicItemObserver*> _observers;
};

} // namespace Bench
