/*
 * Passes its input on unchanged and can report it on the way: as a text line, as a stop in the
 * debugger, or with the list of the manager's sorted nodes. That list can also be printed on
 * demand through a command. All text goes through trace, which picks the logger or standard
 * output.
 */
#include "Weft/Blocks/Flow/FilterDebug.h"

#include "Weft/Blocks/Flow/PassThrough.h"

#include "Weft/Core/LayoutManager.h"
#include "Weft/Core/Synchronizer.h"
#include "Weft/Core/Weft.h"

#include <Poco/Debugger.h>

#include <algorithm>
#include <iostream>
#include <sstream>

namespace Weft
{
namespace Blocks
{

FilterDebug::FilterDebug(const std::string& name)
    : Filter(name, true), _in("in", this), _out("out", this),
      _breakPoint("BreakPoint", &properties()), _trace("Trace", &properties()),
      _traceSortedNodes("TraceSortedNodes", &properties()),
      _traceOutput("TraceOutput", &properties()),
      _printSortedNodes("PrintSortedNodes", &properties())
{
    _breakPoint.set(true);
    _trace.set(false);
    _traceSortedNodes.set(false);
    _traceOutput.addChoice("Logger");
    _traceOutput.addChoice("Stdout");
    _traceOutput.set(Logger);
    _printSortedNodes.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterDebug::onPrintSortedNodes));
}

// Shows at most five elements, in storage order. A 2x3 matrix holding 1 to 6 in that order, at
// time 1.5 in block dbg, reads "[dbg][1.5][2x3] data input is available: 1 2 3 4 5...".
std::string FilterDebug::describe(const std::string& block, double when, const CvxMatrixXd& value)
{
    std::ostringstream text;
    text << "[" << block << "][" << when << "][" << value.rows() << "x" << value.cols()
         << "] data input is available";
    const Eigen::Index count = value.size();
    // An empty matrix gets the header alone, without the colon.
    if (count > 0)
    {
        text << ":";
        for (Eigen::Index i = 0; i < std::min<Eigen::Index>(count, 5); ++i)
            text << " " << value.data()[i];
        if (count > 5)
            text << "...";
    }
    return text.str();
}

void FilterDebug::trace(const std::string& text)
{
    if (_traceOutput.get() == Stdout)
    {
        // endl flushes, so the text is visible before a breakpoint that follows halts the program.
        std::cout << text << std::endl;
        return;
    }
    // One message, also for a text of several lines.
    Core::Weft::logger().information(text);
}

void FilterDebug::traceSortedNodes()
{
    Core::LayoutManager* manager = getManager();
    // A block without a manager has no nodes to list.
    if (!manager)
        return;
    std::ostringstream text;
    text << "[" << getName() << "][" << manager->getName() << "] Manager sorted nodes names :\n";
    for (const Core::PinManager* node : manager->getSortedNodes())
        text << " + " << node->getName() << "\n";
    trace(text.str());
}

void FilterDebug::onPrintSortedNodes()
{
    // Keeps the flow between passes while its node list is read.
    Core::Synchronizer::DisablerLocker lock(getSynchronizer(), nullptr);
    traceSortedNodes();
}

void FilterDebug::processData()
{
    // The settings are read once at the start, so a change during the pass takes effect on the
    // next one.
    const bool breakPoint = _breakPoint.get();
    const bool traced = _trace.get();
    const bool tracedNodes = _traceSortedNodes.get();
    if (!_in.updateData())
        return;
    const double when = _in.getWhen();
    const CvxMatrixXd& value = _in.data(true);
    // The message is built only when something will use it, as formatting costs time on every
    // value.
    if (traced || breakPoint)
    {
        const std::string message = describe(getName(), when, value);
        if (traced)
            trace(message);
        // Only a debug build of POCO reports a debugger; a release build never stops here.
        if (breakPoint && Poco::Debugger::isAvailable())
            Poco::Debugger::enter(message, __FILE__, __LINE__);
    }
    if (tracedNodes)
        traceSortedNodes();
    // Sent last, so a stop in the debugger comes before the blocks downstream receive the value.
    sendCopy(value, when, _out);
}

} // namespace Blocks
} // namespace Weft
