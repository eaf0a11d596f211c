// "ImagingDraw": a white canvas the user draws on with the mouse. Every point
// drawn is published as the last point ("point", 1 x 2) and the list of all
// points ("points", N x 2), both 32-bit floats, flushed at every tick. GUI
// thread only.
#pragma once

#include "Bench/TimerPanelBase.h"
#include "CvMatDeriv_3_1_0.h"

#include <QImage>

namespace Bench
{

class ImagingDrawPanel : public TimerPanelBase
{
public:
    static constexpr const char* TypeName = "ImagingDraw";

    explicit ImagingDrawPanel(const std::string& name);
    ~ImagingDrawPanel() override;

    std::string getType() const override { return TypeName; }
    GraphicPanelView* createGraphicView() override;
    void processData() override;
    void clearInputs() override {}

    // Views draw on it; every view shows it.
    QImage& canvas() { return _canvas; }
    void addPoint(int x, int y);
    // A white canvas and no points.
    void clear();

private:
    ImageOutputPin _point;
    ImageOutputPin _points;
    QImage _canvas;
};

} // namespace Bench
