// Cost of an image hop between imaging blocks: a chain of Identity blocks of
// the real plug-in carrying full-HD colour frames, run pass by pass on the
// calling thread. The frames are shared, never copied: the counter
// "buffers" is the number of distinct pixel buffers the end of the chain
// saw, which stays at the number of frames the source cycles through.
#include "ImagingBench.h"
#include "Weft/Core/Filter.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

using namespace Weft::Core;

const int hops = 10;

// Sends one of two frames on every pass.
class FrameSource : public Filter
{
public:
    FrameSource() : Filter("source", true), out("out", this)
    {
        for (cv::Mat& frame : _frames)
            frame.create(1080, 1920, CV_8UC3);
    }
    const char* getType() const override { return "BenchFrameSource"; }
    void processData() override
    {
        out.setData(_frames[++_pass % 2]);
        out.flush(static_cast<double>(_pass));
    }

    ImageOutputPin out;

private:
    cv::Mat _frames[2];
    long _pass = 0;
};

void identityChain(benchmark::State& state)
{
    FlowManager flows;
    const PluginManager::ComponentIndex imaging = ImagingBench::loadImaging(flows);
    FilterManager& flow = flows.createFilterManager("hops");
    FrameSource source;
    ImagingBench::FrameSink sink;
    flow.injectFilter(source);
    flow.injectFilter(sink);
    AbstractOutputPin* upstream = &source.out;
    for (int hop = 0; hop < hops; ++hop)
    {
        Filter& identity = ImagingBench::createBlock(
            flow, imaging, "identity" + std::to_string(hop), "FilterImagingIdentity");
        upstream->addTarget(identity.getInputPin("in"));
        upstream = &identity.getOutputPin("out");
    }
    upstream->addTarget(sink.in);

    for (auto _ : state)
        flow.processOne();
    // Seconds per hop, with the source and sink counted in.
    state.counters["per_hop"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * hops,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["buffers"] = static_cast<double>(sink.buffers.size());
    flow.extractFilter(source);
    flow.extractFilter(sink);
}
BENCHMARK(identityChain);

} // namespace

BENCHMARK_MAIN();
