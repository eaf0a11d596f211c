// Source generation of a custom sensor flow of the code generator's test
// blocks: the dataflow built and every file written, per call, for a chain of
// n blocks (In -> T0 -> ... -> out) and a wide fan-out (In -> Hub -> out, and
// Hub feeding n - 1 sinks). Goal: 500 blocks in under a second on one core.
// The metadata expressions each block's sizes go through cost what
// ExpressionParserBench measures per expression.
#include "OffscreenBenchMain.h"

#include "Bench/Testing/CodegenFlow.h"

#include "Bench/EmbeddableGroupElement.h"
#include "Bench/FilterElement.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace
{

using Bench::FilterElement;
using Bench::Testing::CodegenFlow;

void generate(benchmark::State& state, CodegenFlow& f)
{
    f.project.start();
    QTemporaryDir folder;
    for (auto _ : state)
    {
        QMap<QString, QVariant> io;
        f.fusion->generateSourceCode(folder.path(), io);
        benchmark::DoNotOptimize(io);
    }
    state.counters["blocks"] = static_cast<double>(state.range(0));
}

void chain(benchmark::State& state)
{
    CodegenFlow f;
    FilterElement* last = f.add("T0", "Through");
    f.input("In", last, "in");
    for (int i = 1; i < state.range(0); ++i)
    {
        FilterElement* next = f.add(QString("T%1").arg(i), "Through");
        CodegenFlow::link(last, "out", next, "in");
        last = next;
    }
    f.output(last);
    generate(state, f);
}

void fanOut(benchmark::State& state)
{
    CodegenFlow f;
    FilterElement* hub = f.add("Hub", "Through");
    f.input("In", hub, "in");
    f.output(hub);
    for (int i = 1; i < state.range(0); ++i)
        CodegenFlow::link(hub, "out", f.add(QString("S%1").arg(i), "Sink"), "in");
    generate(state, f);
}

} // namespace

BENCHMARK(chain)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(fanOut)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
