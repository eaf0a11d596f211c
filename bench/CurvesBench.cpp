// The Curves panel at its largest: 10 inputs of 10 elements with
// SampleNumber 10 000, one million points.
//
// What to compare: CurveAppend with PlainRingPush, one million samples each
// (goal: within 5x: an append moves no stored point); PaintFullPanel, the
// panel's view rendered into a 400-pixel-wide image, with PlainPolylines,
// QPainter drawing 100 polylines of 1 600 points on the same image (goal:
// within 3x: a curve draws at most about four points per pixel column).
#include "Bench/CurvesPanel.h"
#include "Bench/CurvesWidgetPanelView.h"
#include "Bench/PlotGraphicView.h"
#include "Curves/CurveItem.h"

#include "Weft/Core/PropertyBag.h"

#include <QApplication>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "OffscreenBenchMain.h"

namespace
{

using namespace Bench;

const int Inputs = 10;
const int Elements = 10;
const int Samples = 10000;
const int Appends = 1000000;
const QSize ImageSize(400, 300);

double signal(int i, int curve)
{
    return std::sin(6.2832 * i * (curve % 7 + 1) / Samples) + 0.01 * ((i * 7919) % 13);
}

void CurveAppend(benchmark::State& state)
{
    for (auto _ : state)
    {
        CurveItem curve("c");
        curve.setCapacity(Samples);
        for (int i = 0; i < Appends; ++i)
            curve.append(i & 1023);
        benchmark::DoNotOptimize(curve.pointCount());
    }
}
BENCHMARK(CurveAppend)->Unit(benchmark::kMillisecond);

// The same in a scene shown by a view, as on a slide (not part of the goal).
void CurveAppendInScene(benchmark::State& state)
{
    CurveScene scene;
    QGraphicsView view(&scene);
    for (auto _ : state)
    {
        CurveItem* curve = scene.addCurve("c");
        curve->setCapacity(Samples);
        for (int i = 0; i < Appends; ++i)
            curve->append(i & 1023);
        benchmark::DoNotOptimize(curve->pointCount());
        scene.removeCurve(curve);
    }
}
BENCHMARK(CurveAppendInScene)->Unit(benchmark::kMillisecond);

void PlainRingPush(benchmark::State& state)
{
    for (auto _ : state)
    {
        std::vector<double> ring(Samples);
        std::size_t head = 0;
        for (int i = 0; i < Appends; ++i)
        {
            ring[head] = -(i & 1023);
            head = head + 1 == ring.size() ? 0 : head + 1;
        }
        benchmark::DoNotOptimize(ring.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(PlainRingPush)->Unit(benchmark::kMillisecond);

void PaintFullPanel(benchmark::State& state)
{
    CurvesPanel panel("curves");
    panel.properties().get("Enabled").deSerialize("0");
    panel.properties().get("PinNumber").deSerialize("10");
    panel.properties().get("SampleNumber").deSerialize("10000");
    panel.resize(ImageSize.width(), ImageSize.height());
    CurvesWidgetPanelView view(&panel);
    view.update(~0u);
    QWidget* widget = view.getWidget();
    widget->show();
    QApplication::processEvents();
    // Filled straight through the view: the inputs stay unlinked.
    for (int input = 0; input < Inputs; ++input)
        for (int element = 0; element < Elements; ++element)
        {
            CurveItem* curve = view.addCurve(input, element, "out");
            curve->setCapacity(Samples);
            for (int i = 0; i < Samples; ++i)
                curve->append(signal(i, input * Elements + element));
        }
    view.scene()->assignAutoColors(40);
    view.scene()->refresh();
    QImage image(ImageSize, QImage::Format_ARGB32_Premultiplied);
    if (qEnvironmentVariableIsSet("CURVES_BENCH_PICTURE"))
    {
        image.fill(Qt::white);
        widget->render(&image);
        image.save(qEnvironmentVariable("CURVES_BENCH_PICTURE"));
    }
    for (auto _ : state)
    {
        image.fill(Qt::white);
        widget->render(&image);
    }
}
BENCHMARK(PaintFullPanel)->Unit(benchmark::kMillisecond);

void PlainPolylines(benchmark::State& state)
{
    const int lines = Inputs * Elements;
    const int points = 1600;
    std::vector<QPolygonF> polylines(lines);
    for (int c = 0; c < lines; ++c)
        for (int i = 0; i < points; ++i)
            polylines[c].append(QPointF(i * ImageSize.width() / double(points),
                                        150 - 100 * signal(i * Samples / points, c)));
    QImage image(ImageSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
    {
        image.fill(Qt::white);
        QPainter painter(&image);
        for (int c = 0; c < lines; ++c)
        {
            QPen pen(QColor::fromHsv(c * 25 % 360, 255, 255), 1);
            pen.setCosmetic(true);
            painter.setPen(pen);
            painter.drawPolyline(polylines[c]);
        }
    }
}
BENCHMARK(PlainPolylines)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
