// Pauses the running flows while an edit changes the graph, on the one
// system whose engine needs it (Helpers::isWin7x64()); elsewhere the element
// model keeps running flows in step under their locks and this does nothing.
#pragma once

#include "Bench/Export.h"

#include <vector>

namespace Weft
{
namespace Core
{
class FilterManager;
}
} // namespace Weft

namespace Bench
{
namespace ElementHelpers
{

class BENCH_CORE_API ScopedFilterManagerStopper
{
public:
    // Stops every started flow of the project's flow manager.
    ScopedFilterManagerStopper();
    // Starts them again, in the order they were stopped.
    ~ScopedFilterManagerStopper();
    ScopedFilterManagerStopper(const ScopedFilterManagerStopper&) = delete;
    ScopedFilterManagerStopper& operator=(const ScopedFilterManagerStopper&) = delete;

private:
    std::vector<Weft::Core::FilterManager*> _stopped; // not owned
};

} // namespace ElementHelpers
} // namespace Bench
