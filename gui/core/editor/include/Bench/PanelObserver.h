// Told by a panel when its size changed; the panel element is the one observer.
#pragma once

#include "Bench/Export.h"

namespace Bench
{

class BENCH_CORE_API PanelObserver
{
public:
    virtual ~PanelObserver();
    virtual void onPanelResized() = 0;
};

} // namespace Bench
