#include "Bench/PointingPanel.h"

#include "Bench/PointingWidgetPanelView.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Bench
{

namespace
{

// Clamped first: converting a double outside the int range is undefined.
int truncated(double value)
{
    const double low = std::numeric_limits<int>::min();
    const double high = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(value, low, high));
}

} // namespace

PointingPanel::PointingPanel(const std::string& name) : TimerPanelBase(name, 50)
{
    _input.setIsBlocking(false);
}

PointingPanel::~PointingPanel() = default;

void PointingPanel::processData()
{
    _point.reset();
    if (!_input.updateData())
        return;
    const CvxMatrixXd value = _input.data(true);
    if (value.rows() != 1 || value.cols() != 2)
        return;
    if (!std::isfinite(value(0, 0)) || !std::isfinite(value(0, 1)))
        return;
    _point = QPoint(truncated(value(0, 0)), truncated(value(0, 1)));
    updateViews(1);
}

WidgetPanelView* PointingPanel::createWidgetView()
{
    return new PointingWidgetPanelView(this, nullptr);
}

} // namespace Bench
