// The scrolling plot panels drawing live data: 10 curves fed at 1 kHz, that
// is about 17 samples per curve per frame at 60 frames a second, on a
// 600 x 400 Sliding or Oscilloscope panel view (offscreen platform). One
// frame is the panel's tick, the view update it causes and rendering the
// plot widget to an image; feeding the flow is not timed.
//
// What to compare: Sliding/10000 with Sliding/1000 (goal: within 1.3x, a
// frame must not cost more for a longer history); every frame with
// PlainPolylines, 10 polylines of 2,400 points drawn with QPainter on the
// same image (goal: within 3x); and all of them with the 16.7 ms of a frame.
#include "Bench/Testing/PanelTestProject.h"

#include "Bench/OscilloscopePanel.h"
#include "Bench/SlidingPanel.h"
#include "Bench/WidgetPanelView.h"

#include "Weft/Core/AbstractProperty.h"
#include "Weft/Core/PropertyBag.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "OffscreenBenchMain.h"

namespace
{

using namespace Bench;

const int Curves = 10;
const int SamplesPerFrame = 17;
const QSize PlotSize(600, 400);
// The feeder pin's buffer takes at most this many values between ticks.
const int FillChunk = 900;

// A sensor's signal: waves with noise below a pixel, as many periods in a
// window of any length, so that windows of every length show the same
// picture and only the history differs.
std::string matrices(int from, int count, int window)
{
    std::string text;
    for (int i = from; i < from + count; ++i)
    {
        if (i > from)
            text += ";";
        text += "1 " + std::to_string(Curves);
        for (int c = 0; c < Curves; ++c)
            text += " " + std::to_string(std::sin(6.2832 * i * (c + 1) / window) +
                                         0.0002 * ((i * 7919) % 13));
    }
    return text;
}

template <class P> class LivePlot
{
public:
    explicit LivePlot(int samplesNumber) : _project("PlotBench"), _window(samplesNumber)
    {
        _panel = std::make_unique<P>("panel");
        set("Enabled", "0");
        set("samplesNumber", std::to_string(samplesNumber));
        _feeder = _project.addFeeder("feeder");
        Testing::PanelTestProject::feedPin(_feeder, _panel->getInputPin("input#1"));
        _view.reset(_panel->createWidgetView());
        _panel->resize(PlotSize.width(), PlotSize.height());
        _view->getWidget()->show();
        // A full history first.
        for (int done = 0; done < samplesNumber + FillChunk; done += FillChunk)
            feed(FillChunk);
        _image = QImage(_view->getWidget()->size(), QImage::Format_ARGB32_Premultiplied);
    }

    void feed(int count)
    {
        Testing::PanelTestProject::queue(_feeder, matrices(_sent, count, _window));
        _project.runPasses(count);
        _sent += count;
        _panel->tick();
    }

    // The tick is in feed; a frame without new data would draw nothing new.
    void frame()
    {
        Testing::PanelTestProject::queue(_feeder, matrices(_sent, SamplesPerFrame, _window));
        _project.runPasses(SamplesPerFrame);
        _sent += SamplesPerFrame;
    }

    void tickAndRender()
    {
        _panel->tick();
        // The paint the replot asked for, here into the image.
        _view->getWidget()->render(&_image);
    }

private:
    void set(const std::string& name, const std::string& text)
    {
        _panel->properties().get(name).deSerialize(text);
    }

    Testing::PanelTestProject _project;
    std::unique_ptr<P> _panel;
    FilterElement* _feeder = nullptr;
    std::unique_ptr<WidgetPanelView> _view;
    QImage _image;
    int _window;
    int _sent = 0;
};

template <class P> void frames(benchmark::State& state)
{
    LivePlot<P> plot(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        state.PauseTiming();
        plot.frame();
        state.ResumeTiming();
        plot.tickAndRender();
    }
}

void Sliding(benchmark::State& state)
{
    frames<SlidingPanel>(state);
}
BENCHMARK(Sliding)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void Oscilloscope(benchmark::State& state)
{
    frames<OscilloscopePanel>(state);
}
BENCHMARK(Oscilloscope)->Arg(1000)->Unit(benchmark::kMillisecond);

void PlainPolylines(benchmark::State& state)
{
    QImage image(PlotSize, QImage::Format_ARGB32_Premultiplied);
    std::vector<QPolygonF> lines(Curves);
    for (int c = 0; c < Curves; ++c)
        for (int i = 0; i < 2400; ++i)
            // The plots' picture: c + 1 periods across the image.
            lines[c].append(QPointF(i * PlotSize.width() / 2400.0,
                                    200 + 150 * std::sin(6.2832 * i * (c + 1) / 2400)));
    for (auto _ : state)
    {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        for (int c = 0; c < Curves; ++c)
        {
            painter.setPen(QPen(QColor::fromHsv(c * 36, 200, 200), 2));
            painter.drawPolyline(lines[c]);
        }
    }
}
BENCHMARK(PlainPolylines)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
