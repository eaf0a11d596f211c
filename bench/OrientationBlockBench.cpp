// Cost of the attitude fusion blocks per pass on the orientation test kit's
// trajectory: a pass of [kit feeder -> block] minus a pass of the feeder
// alone, and the block's heap allocations per pass once running. Goal: at
// least 100,000 samples/s and no allocation per pass after the first.
#include "BlockPassBench.h"

#include "OrientationTestKit/Trajectory.h"
#include "Weft/Core/AbstractProperty.h"

#include "AllocationCounter.h"

namespace
{

using namespace BlockPassBench;

// Two flows run side by side: one with a feeder and the attitude block, the other with a feeder
// alone. The block's time and its allocations are each the first flow's figure minus the second's,
// so the feeder's own cost drops out. KitFlows builds and connects both flows, and attitudeBlock
// warms up the first, counts allocations, then times the two in turn and reports the difference as
// manual time.
const std::string plugin = "WeftPluginOrientationInternal-1.3.1";

// Sends the kit's triads sample after sample, with "Flag Static" from the
// truth and "Flag Saturation" zeros, stamped 10 ms apart, the
// trajectory repeated; values are changed in place.
class KitFeeder : public Filter
{
public:
    // The matrices get their size once here; processData then only overwrites elements, so the
    // feeder does not resize them on each pass.
    KitFeeder(const std::string& name, const OrientationTestKit::Trajectory& trajectory)
        : Filter(name, true), g("3g", this), a("3a", this), m("3m", this),
          isStatic("Flag Static", this), saturation("Flag Saturation", this),
          _samples(trajectory.samples())
    {
        for (OutputPin<CvxMatrixXd>* out : {&g, &a, &m, &saturation})
            out->data() = CvxMatrixXd::Zero(1, 3);
        isStatic.data() = CvxMatrixXd::Zero(1, 1);
    }
    const char* getType() const override { return "BenchKitFeeder"; }
    void processData() override
    {
        const OrientationTestKit::Sample& s = _samples[_next % _samples.size()];
        // The sample index wraps around but the time does not: with 1000 samples, pass 1000 sends
        // sample 0 again, stamped 10.00 s. Time therefore never jumps back for the block.
        const double t = static_cast<double>(_next++) * 0.01;
        for (int i = 0; i < 3; ++i)
        {
            g.data()(0, i) = s.gyro(i);
            a.data()(0, i) = s.acc(i);
            m.data()(0, i) = s.mag(i);
        }
        isStatic.data()(0, 0) = s.still ? 1.0 : 0.0;
        // All values are written before the first flush, and the five pins carry the same time
        // stamp, so they form one sample.
        g.flush(t);
        a.flush(t);
        m.flush(t);
        isStatic.flush(t);
        saturation.flush(t);
    }

    OutputPin<CvxMatrixXd> g, a, m, isStatic, saturation;

private:
    // A reference, not a copy: the trajectory has to outlive the feeder, which KitFlows ensures by
    // declaring it first.
    const std::vector<OrientationTestKit::Sample>& _samples;
    std::size_t _next = 0;
};

class KitFlows
{
public:
    KitFlows(const char* type, const std::string& settings)
        : _trajectory(), _withFeeder("feed", _trajectory), _aloneFeeder("alone", _trajectory)
    {
        withBlock = &_flows.createFilterManager("withBlock");
        feederOnly = &_flows.createFilterManager("feederOnly");
        Filter& block = createBlock(_flows, *withBlock, plugin, type);
        // An empty path leaves the property untouched, which also serves blocks run without a
        // settings file.
        if (!settings.empty())
            block.properties().get("Settings File Name").deSerialize(settings);
        withBlock->injectFilter(_withFeeder);
        // Pins are joined by name, and an output the block has no input for is left unconnected.
        // One feeder thus fits all the block types.
        for (OutputPin<CvxMatrixXd>* out : {&_withFeeder.g, &_withFeeder.a, &_withFeeder.m,
                                            &_withFeeder.isStatic, &_withFeeder.saturation})
            if (block.hasInputPin(out->getName()))
                out->addTarget(block.getInputPin(out->getName()));
        feederOnly->injectFilter(_aloneFeeder);
    }
    // The feeders are members of this object and not the flows' to delete, so they are taken out
    // before the flows are cleared.
    ~KitFlows()
    {
        withBlock->extractFilter(_withFeeder);
        feederOnly->extractFilter(_aloneFeeder);
        _flows.clearFilterManagers();
    }

    FilterManager* withBlock = nullptr;
    FilterManager* feederOnly = nullptr;

private:
    FlowManager _flows;
    OrientationTestKit::Trajectory _trajectory;
    KitFeeder _withFeeder;
    KitFeeder _aloneFeeder;
};

void attitudeBlock(benchmark::State& state, const char* type, const char* settingsFile)
{
    // Tests the first character, so "" yields an empty path, while a name becomes a path in the
    // FILTER folder beside the application.
    KitFlows flows(type, *settingsFile
                             ? Util::System::getApplicationDirectory() + "/FILTER/" + settingsFile
                             : std::string());
    // Past the start-up window, so that every pass runs the filter.
    for (int i = 0; i < 400; ++i)
        flows.withBlock->processOne();
    // Counted apart from the timing and after the warm-up, so allocations made once at the start
    // do not show.
    const long long before = allocations;
    for (int i = 0; i < passesPerRound; ++i)
        flows.withBlock->processOne();
    const long long withBlock = allocations - before;
    const long long middle = allocations;
    for (int i = 0; i < passesPerRound; ++i)
        flows.feederOnly->processOne();
    const long long alone = allocations - middle;

    double block = 0, best = 1e300;
    for (auto _ : state)
    {
        // If a pass takes 5000 ns with the block and 1200 ns without, the block costs 3800 ns and
        // the iteration is reported as 3.8e-6 s.
        const double both = nanosecondsPerCall([&] { flows.withBlock->processOne(); });
        const double feeder = nanosecondsPerCall([&] { flows.feederOnly->processOne(); });
        block += both - feeder;
        best = std::min(best, both - feeder);
        state.SetIterationTime((both - feeder) * 1e-9);
    }
    const double rounds = static_cast<double>(state.iterations());
    state.counters["block ns"] = block / rounds;
    state.counters["best block ns"] = best;
    // The inverse of the mean cost: 3800 ns per pass gives about 263,000 samples per second.
    state.counters["samples/s"] = 1e9 * rounds / block;
    state.counters["allocations/pass"] =
        static_cast<double>(withBlock - alone) / static_cast<double>(passesPerRound);
}

// The rounds are fixed at 30, since the reported time is only a small part of what a round really
// takes and would mislead the automatic choice.
BENCHMARK_CAPTURE(attitudeBlock, v5, "FilterAGMAttitude_v5", "AGMAttitude_v5.par")
    ->UseManualTime()
    ->Iterations(30);
BENCHMARK_CAPTURE(attitudeBlock, v6, "FilterAGMAttitude_v6", "AGMAttitude_v6.par")
    ->UseManualTime()
    ->Iterations(30);
BENCHMARK_CAPTURE(attitudeBlock, v7, "FilterAGMAttitude_v7", "AGMAttitude_v7.par")
    ->UseManualTime()
    ->Iterations(30);
BENCHMARK_CAPTURE(attitudeBlock, v8, "FilterAGMAttitude_v8", "AGMAttitude_v8.par")
    ->UseManualTime()
    ->Iterations(30);
// Blocks without a settings file.
BENCHMARK_CAPTURE(attitudeBlock, so3, "FilterSO3Attitude", "")->UseManualTime()->Iterations(30);
BENCHMARK_CAPTURE(attitudeBlock, spherical, "FilterSphericalFilteringAttitude", "")
    ->UseManualTime()
    ->Iterations(30);

} // namespace

BENCHMARK_MAIN();
