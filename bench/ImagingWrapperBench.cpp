// Cost of the imaging blocks' wrapping: Threshold and Convert of the real
// plug-in on full-HD frames, a pass at a time on the calling thread, against
// the same OpenCV call in a loop writing into one destination. The counter
// "buffers" is the number of distinct result buffers the block sent: 1 when
// no pass after the first allocates.
#include "ImagingBench.h"
#include "Weft/Core/AbstractProperty.h"
#include "Weft/Core/Filter.h"

#include <opencv2/imgproc.hpp>

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

using namespace Weft::Core;

cv::Mat frame(int type)
{
    cv::Mat image(1080, 1920, type);
    cv::randu(image, cv::Scalar::all(0), cv::Scalar::all(255));
    return image;
}

// Sends the same frame on every pass.
class FrameSource : public Filter
{
public:
    explicit FrameSource(const cv::Mat& frame) : Filter("source", true), out("out", this)
    {
        out.setData(frame);
    }
    const char* getType() const override { return "BenchFrameSource"; }
    void processData() override { out.flush(static_cast<double>(++_pass)); }

    ImageOutputPin out;

private:
    long _pass = 0;
};

void runBlock(benchmark::State& state, const char* type, int frameType,
              const std::vector<std::pair<const char*, const char*>>& settings)
{
    FlowManager flows;
    const PluginManager::ComponentIndex imaging = ImagingBench::loadImaging(flows);
    FilterManager& flow = flows.createFilterManager("bench");
    FrameSource source(frame(frameType));
    ImagingBench::FrameSink sink;
    flow.injectFilter(source);
    flow.injectFilter(sink);
    Filter& block = ImagingBench::createBlock(flow, imaging, "block", type);
    for (const auto& setting : settings)
        block.getProperty(setting.first).deSerialize(setting.second);
    source.out.addTarget(block.getInputPin("in"));
    block.getOutputPin("out").addTarget(sink.in);
    for (auto _ : state)
        flow.processOne();
    state.counters["buffers"] = static_cast<double>(sink.buffers.size());
    flow.extractFilter(source);
    flow.extractFilter(sink);
}

void thresholdBlock(benchmark::State& state)
{
    runBlock(state, "FilterImagingThreshold", CV_8UC1, {});
}
BENCHMARK(thresholdBlock)->Unit(benchmark::kMicrosecond);

void thresholdCall(benchmark::State& state)
{
    const cv::Mat in = frame(CV_8UC1);
    cv::Mat out;
    for (auto _ : state)
        cv::threshold(in, out, 127.5, 255.0, cv::THRESH_BINARY);
}
BENCHMARK(thresholdCall)->Unit(benchmark::kMicrosecond);

void convertBlock(benchmark::State& state)
{
    runBlock(state, "FilterImagingConvert", CV_8UC3, {{"outPutCvType", "5"}});
}
BENCHMARK(convertBlock)->Unit(benchmark::kMicrosecond);

void convertCall(benchmark::State& state)
{
    const cv::Mat in = frame(CV_8UC3);
    cv::Mat out;
    for (auto _ : state)
        in.convertTo(out, CV_32F, 1.0, 0.0);
}
BENCHMARK(convertCall)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
