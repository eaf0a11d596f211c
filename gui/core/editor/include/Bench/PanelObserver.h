// Told by a panel when its size changed, and asked to store a property value
// that the user typed into a panel's view; the panel element is the one
// observer.
#pragma once

#include "Bench/Export.h"

#include <string>

namespace Bench
{

class BENCH_CORE_API PanelObserver
{
public:
    virtual ~PanelObserver();
    virtual void onPanelResized() = 0;
    // The edit becomes one undo step where the observer keeps them.
    virtual void onPropertyEdited(const std::string& name, const std::string& value) = 0;
};

} // namespace Bench
