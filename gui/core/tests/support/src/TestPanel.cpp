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

} // namespace Testing
} // namespace Bench
