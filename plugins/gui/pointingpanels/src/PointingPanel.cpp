#include "Bench/PointingPanel.h"

#include "Bench/PointingWidgetPanelView.h"
#include "Bench/TruncatedInt.h"

#include <cmath>

namespace Bench
{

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
    _point = QPoint(truncatedToInt(value(0, 0)), truncatedToInt(value(0, 1)));
    updateViews(1);
}

WidgetPanelView* PointingPanel::createWidgetView()
{
    return new PointingWidgetPanelView(this, nullptr);
}

} // namespace Bench
