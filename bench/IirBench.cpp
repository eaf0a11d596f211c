// Cost of the Butterworth designer block and of the IIR filter block with the
// same order-4 coefficients, per pass on 1 x 1 and 1 x 1000 inputs, against
// a plain loop of the same difference equation over preallocated arrays;
// and the blocks' heap allocations per pass. Goal: within 2 x the plain loop
// on 1 x 1000, no allocation per pass.
#include "BlockPassBench.h"

#include "Weft/Blocks/SignalProcessing/PrototypeIirDesigner.h"
#include "Weft/Core/AbstractProperty.h"

#include <sstream>
#include <vector>

#include "AllocationCounter.h"

namespace
{

using namespace BlockPassBench;
using Weft::Blocks::IirPrototype;
using Weft::Blocks::PrototypeIirDesigner;

const std::string plugin = "WeftPluginSignalProcessingInternal-1.3.3";
const int order = 4;
const double cutOff = 0.1;

struct Design
{
    double gain;
    std::vector<double> b;
    std::vector<double> a;
};

Design butterworth()
{
    PrototypeIirDesigner designer(IirPrototype::Butterworth, Weft::Blocks::IirLowPass, order, false,
                                  cutOff, 0.5);
    designer.filter(CvxMatrixXd::Zero(1, 1));
    return {designer.getGain(), designer.getXCoefficients(), designer.getYCoefficients()};
}

// A one-row matrix property's text form.
std::string rowText(const std::vector<double>& values, std::size_t count)
{
    std::ostringstream text;
    text.precision(17);
    text << "1 " << count;
    for (std::size_t k = 0; k < count; ++k)
        text << ' ' << values[k];
    return text.str();
}

// y[t] = sum b[k] x[t-(nb-1-k)] / g + sum a[k] y[t-(na-1-k)], per channel.
// The histories are rings of rows, one entry per channel, so the channels of
// one term run as one contiguous loop.
class PlainLoop
{
public:
    PlainLoop(const Design& design, std::size_t channels)
        : _design(design), _channels(channels), _x(design.b.size() * channels),
          _y(design.a.size() * channels)
    {
    }

    void step(const double* input)
    {
        const std::size_t nb = _design.b.size();
        const std::size_t na = _design.a.size();
        _xHead = (_xHead + 1) % nb;
        _yHead = (_yHead + 1) % na;
        double* x = row(_x, _xHead);
        double* y = row(_y, _yHead);
        const double inverse = 1.0 / _design.gain;
        for (std::size_t c = 0; c < _channels; ++c)
            x[c] = input[c] * inverse;
        // Entry age i sits at (head + i) % n; b[k] weighs age nb-1-k.
        const double* oldest = row(_x, (_xHead + nb - 1) % nb);
        for (std::size_t c = 0; c < _channels; ++c)
            y[c] = _design.b[0] * oldest[c];
        for (std::size_t k = 1; k < nb; ++k)
        {
            const double* term = row(_x, (_xHead + nb - 1 - k) % nb);
            for (std::size_t c = 0; c < _channels; ++c)
                y[c] += _design.b[k] * term[c];
        }
        for (std::size_t k = 0; k + 1 < na; ++k)
        {
            const double* term = row(_y, (_yHead + na - 1 - k) % na);
            for (std::size_t c = 0; c < _channels; ++c)
                y[c] += _design.a[k] * term[c];
        }
    }

    const double* output() { return row(_y, _yHead); }

private:
    double* row(std::vector<double>& ring, std::size_t slot)
    {
        return ring.data() + slot * _channels;
    }

    Design _design;
    std::size_t _channels;
    std::vector<double> _x;
    std::vector<double> _y;
    std::size_t _xHead = 0;
    std::size_t _yHead = 0;
};

void run(benchmark::State& state, const char* type, const Configure& configure)
{
    const auto columns = static_cast<Eigen::Index>(state.range(0));
    const CvxMatrixXd in = Eigen::RowVectorXd::LinSpaced(columns, -1.0, 1.0);
    PlainLoop plain(butterworth(), static_cast<std::size_t>(columns));
    blockAgainstPlain(
        state, plugin, type, {{"in", in}},
        [&]
        {
            plain.step(in.data());
            benchmark::DoNotOptimize(plain.output());
            benchmark::ClobberMemory();
        },
        configure);
    state.counters["goal ns"] = 2.0 * state.counters["plain ns"];
    Flows flows(plugin, type, {{"in", in}}, configure);
    state.counters["block allocs/pass"] = blockAllocationsPerPass(flows, allocations);
}

void BM_FilterButterworthV2(benchmark::State& state)
{
    run(state, "FilterButterworthV2",
        [](Filter& block)
        {
            block.getProperty("Order").deSerialize(std::to_string(order));
            block.getProperty("LowRelativeCutOffFreq").deSerialize("0.1");
            block.getProperty("MatchedZ-Transform").deSerialize("0");
        });
}

void BM_FilterIIR(benchmark::State& state)
{
    const Design design = butterworth();
    run(state, "FilterIIR",
        [&](Filter& block)
        {
            std::ostringstream gain;
            gain.precision(17);
            gain << design.gain;
            block.getProperty("Gain").deSerialize(gain.str());
            block.getProperty("XCoeffs").deSerialize(rowText(design.b, design.b.size()));
            block.getProperty("YCoeffs").deSerialize(rowText(design.a, design.a.size() - 1));
        });
}

BENCHMARK(BM_FilterButterworthV2)->UseManualTime()->Iterations(30)->Arg(1)->Arg(1000);
BENCHMARK(BM_FilterIIR)->UseManualTime()->Iterations(30)->Arg(1)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
