// Receives the element events of the notifiers it is attached to.
#pragma once

#include "Bench/Export.h"

namespace Bench
{

class ElementEvent;
class ElementNotifier;

class BENCH_CORE_API ElementObserver
{
public:
    virtual ~ElementObserver();

protected:
    friend class ElementNotifier;
    friend class ElementObserverHandler;

    virtual void elementEvent(const ElementEvent& event) = 0;
};

} // namespace Bench
