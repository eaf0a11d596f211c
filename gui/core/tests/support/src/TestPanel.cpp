/*
 * Logs a panel view's updates and resizes as text, and lets a test run its own code on a resize.
 */
#include "Bench/Testing/TestPanel.h"

namespace Bench
{
namespace Testing
{

void RecordingView::update(unsigned flags)
{
    write("update " + std::to_string(flags));
    PanelView::update(flags);
}

void RecordingView::resizeView()
{
    write("resize");
    if (onResize)
        onResize();
}

// Keeps lines such as "update 3", in order, and drops "resize".
std::vector<std::string> updatesIn(const std::vector<std::string>& log)
{
    std::vector<std::string> updates;
    for (const std::string& line : log)
        if (line.rfind("update ", 0) == 0)
            updates.push_back(line);
    return updates;
}

} // namespace Testing
} // namespace Bench
