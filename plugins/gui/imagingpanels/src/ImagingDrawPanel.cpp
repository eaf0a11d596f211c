/*
 * Holds the white canvas that the views' mouse items paint on, and the points they report.
 * addPoint() grows one matrix by a row and replaces the other with that row; a tick updates the
 * views and flushes both outputs, whether or not anything changed.
 */
#include "Bench/ImagingDrawPanel.h"

#include "Bench/PixmapGraphicDrawPanelView.h"

namespace Bench
{

ImagingDrawPanel::ImagingDrawPanel(const std::string& name)
    : TimerPanelBase(name, 50), _point("point", this), _points("points", this),
      _canvas(150, 150, QImage::Format_RGB888)
{
    _canvas.fill(Qt::white);
}

ImagingDrawPanel::~ImagingDrawPanel() = default;

GraphicPanelView* ImagingDrawPanel::createGraphicView()
{
    return new PixmapGraphicDrawPanelView(this, nullptr);
}

void ImagingDrawPanel::processData()
{
    updateViews(1);
    _points.flush();
    _point.flush();
}

void ImagingDrawPanel::addPoint(int x, int y)
{
    cv::Mat point(1, 2, CV_32F);
    point.at<float>(0, 0) = static_cast<float>(x);
    point.at<float>(0, 1) = static_cast<float>(y);
    _points.data().push_back(point);
    _point.data().release();
    _point.data() = point;
}

void ImagingDrawPanel::clear()
{
    _canvas.fill(Qt::white);
    _points.data().release();
    _point.data().release();
}

} // namespace Bench
