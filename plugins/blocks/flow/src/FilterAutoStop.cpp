#include "Weft/Blocks/Flow/FilterAutoStop.h"

#include "Weft/Core/LayoutManager.h"
#include "Weft/Core/Weft.h"

#include "Util/System/ExceptionText.h"

#include <cmath>

namespace Weft
{
namespace Blocks
{

void AutoStopRunnable::run()
{
    try
    {
        if (Core::LayoutManager* flow = _block.getManager())
            flow->stop();
    }
    catch (...)
    {
        Core::Weft::log().error() << "[" << _block.getName() << "] could not stop the flow: "
                                  << Util::System::describeException(std::current_exception());
    }
    _stopped = true;
}

FilterAutoStop::FilterAutoStop(const std::string& name)
    : Filter(name, true), _in("in", this), _runnable(*this)
{
}

FilterAutoStop::~FilterAutoStop()
{
    if (_joinable)
        _thread.join();
}

void FilterAutoStop::startStop()
{
    if (_thread.isRunning() && !_runnable.hasStopped())
        return; // a stop is under way: the worker ran one more pass before seeing it
    // An earlier stop has returned, or is returning: its thread ends without
    // waiting for anything, so it can be joined here.
    if (_joinable)
        _thread.join();
    _runnable.rearm();
    _thread.start(_runnable);
    _joinable = true;
}

void FilterAutoStop::processData()
{
    if (!_in.updateData())
        return;
    const CvxMatrixXd& value = _in.data(true);
    // NaN != 0 holds, so a NaN element triggers too.
    if (!(value.array() != 0.0).any())
        return;
    Core::Weft::log().trace() << "[" << getName() << "] synchronizer paused...";
    startStop();
}

} // namespace Blocks
} // namespace Weft
