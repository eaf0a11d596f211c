/*
 * Where isWin7x64 holds, stops the flows that are running and starts those same flows again when
 * the object ends; elsewhere it does nothing. It keeps plain pointers, so the flows must outlive
 * it.
 */
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/FlowManager.h"

#include "Bench/ScopedFilterManagerStopper.h"

#include "Bench/Helpers.h"
#include "Bench/Project.h"

#include "Util/System/ExceptionText.h"

#include <QtGlobal>

#include <string>

namespace Bench
{
namespace ElementHelpers
{

ScopedFilterManagerStopper::ScopedFilterManagerStopper()
{
    if (!Helpers::isWin7x64())
        return;
    const Weft::Core::FlowManager& flows = Project::instance().getFlowManager();
    std::vector<std::string> names;
    flows.enumerateFilterManagers(names);
    for (const std::string& name : names)
    {
        Weft::Core::FilterManager& flow = flows.getFilterManager(name);
        if (flow.isStarted())
        {
            _stopped.push_back(&flow);
            flow.stop();
        }
    }
}

ScopedFilterManagerStopper::~ScopedFilterManagerStopper()
{
    for (Weft::Core::FilterManager* flow : _stopped)
    {
        // Each flow has a try of its own: one that fails to start is logged, the rest still get
        // their turn, and nothing leaves the destructor.
        try
        {
            flow->start();
        }
        catch (...)
        {
            qWarning("Cannot restart flow '%s': %s", flow->getName().c_str(),
                     Util::System::describeException(std::current_exception()).c_str());
        }
    }
}

} // namespace ElementHelpers
} // namespace Bench
