// Generated C of a shipped embeddable block against the desktop block, on
// the same input: the C's cost per event (a custom sensor flow of the block
// alone, generated, compiled with gcc -O2 and timed over many events of the
// sensor's data entry point, decoding and encoding included) beside the
// desktop block's pass (BlockPassBench: a pass of feeder and block minus one
// of the feeder). The counters also give the flow's code size on the
// Cortex-M4 (arm-none-eabi-gcc -O2, arm-none-eabi-size of the flow's unit and
// of the hub block objects it needs), where the cross compiler is installed.
#include "BlockPassBench.h"
#include "OffscreenBenchMain.h"

#include "Bench/Testing/EmbeddableFlow.h"

#include "Bench/FilterElement.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace
{

using Bench::FilterElement;
using Bench::Testing::CProgram;
using Bench::Testing::EmbeddableFlow;
using Bench::Testing::ProcessResult;

// Events each timed run sends.
const long EventsPerRun = 200000;

// The firmware around the flow, silent, and a main that times the events.
std::string timingProgram(const std::vector<float>& event)
{
    // Writes main.c. The stubs stand before the flow.inc include because the flow's C calls them,
    // and C99 wants a function declared before its use. Each notify adds to a volatile sum, an
    // effect gcc has to keep at -O2.
    std::ostringstream text;
    text << "#define _POSIX_C_SOURCE 199309L\n"
            "#include <stdint.h>\n#include <stdio.h>\n#include <string.h>\n#include <time.h>\n"
            "static volatile uint32_t seen;\n"
            "static void notify(uint32_t t, const void* data, uint16_t len)\n"
            "{ seen += t + len + (data ? *(const uint8_t*)data : 0u); }\n"
            "static void default_subscribe(void) {}\n"
            "static void default_unsubscribe(void) {}\n"
            "static void default_set_period(uint32_t period) { (void)period; }\n"
            "#include \"flow.inc\"\n"
            "static const float values[] = {";
    // A whole value is written as an integer literal, 2.0f as 2, which the float initializer
    // converts back.
    for (std::size_t k = 0; k < event.size(); ++k)
        text << (k ? ", " : "") << std::setprecision(9) << event[k]; // read back exactly
    // The values are copied into a byte buffer because the data entry point takes raw bytes and a
    // length. Setup calls run before the first clock reading and stay out of the time. The program
    // prints nanoseconds per event: 0.004 s for 200,000 events prints 20.000.
    text << "};\n"
            "int main(void)\n{\n"
            "    uint8_t event[sizeof values];\n"
            "    struct timespec start, end;\n"
            "    long i;\n"
            "    memcpy(event, values, sizeof values);\n"
            "    init(); subscribe_event(); unsubscribe_event(); period_event(50);\n"
            "    custom1_period_event(20);\n"
            "    clock_gettime(CLOCK_MONOTONIC, &start);\n"
            "    for (i = 0; i < "
         << EventsPerRun
         << "; ++i)\n"
            "        custom1_data_event((uint32_t)i, event, sizeof event);\n"
            "    clock_gettime(CLOCK_MONOTONIC, &end);\n"
            "    printf(\"%.3f\\n\", ((end.tv_sec - start.tv_sec) * 1e9 +\n"
            "                       (end.tv_nsec - start.tv_nsec)) / "
         << EventsPerRun
         << ".0);\n"
            "    return seen == 1u;\n}\n";
    return text.str();
}

// The first list is taken by value, so a caller's list, such as the compiler options shared by
// several compiles, stays unchanged.
std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Turns a nonzero exit status into an exception that carries the tool's output, so that a compiler
// message from compiledFlow ends up in the text of the skipped benchmark.
void require(const ProcessResult& result, const char* what)
{
    if (result.status != 0)
        throw std::runtime_error(std::string(what) + ": " + result.output);
}

// Bytes on the Cortex-M4. A text of 0 means not measured, and the size counters are then left out.
struct Footprint
{
    double text = 0; // code and constants, in flash
    double ram = 0;  // data and bss
};

// The objects' totals, as arm-none-eabi-size adds them up.
Footprint cortexM4Footprint(CProgram& program, const std::string& flow)
{
    // With -c nothing is linked, so the firmware functions may stay undefined. Contraction is off
    // here as in the host build: neither fuses a multiply and an add into one instruction with a
    // different rounding. Under -Werror a mere warning ends the measurement.
    const std::vector<std::string> options = {"-mcpu=cortex-m4",
                                              "-mthumb",
                                              "-mfloat-abi=hard",
                                              "-mfpu=fpv4-sp-d16",
                                              "-std=c99",
                                              "-O2",
                                              "-ffp-contract=off",
                                              "-ffreestanding",
                                              "-Wall",
                                              "-Werror",
                                              "-c"};
    // The firmware functions are only declared, so their code is not counted. The tables take the
    // address of each entry point, which keeps it in the object even if it is static and nothing
    // else calls it. They add to the text figure themselves: six pointers of 4 bytes, 24 bytes.
    program.write("unit.c", "#include <stdint.h>\n"
                            "void notify(uint32_t t, const void* data, uint16_t len);\n"
                            "void default_subscribe(void);\nvoid default_unsubscribe(void);\n"
                            "void default_set_period(uint32_t period);\n"
                            "#include \"flow.inc\"\n"
                            "void (*const entries[])(void) = {init, subscribe_event, "
                            "unsubscribe_event};\n"
                            "void (*const events)(uint32_t, void*, uint16_t) = "
                            "custom1_data_event;\n"
                            "void (*const periods[])(uint32_t) = {period_event, "
                            "custom1_period_event};\n");
    std::vector<std::string> objects = {"unit.o"};
    // The first two entries go into every compile; from index 2 on, each entry is one source. The
    // list must therefore hold at least two entries, even for a flow that needs no block source.
    const std::vector<std::string> blocks = Bench::Testing::firmwareBlockArguments(flow);
    require(program.compile("arm-none-eabi-gcc",
                            with(options, {blocks[0], blocks[1], "unit.c", "-o", "unit.o"})),
            "arm-none-eabi-gcc");
    // One compile per source, since gcc refuses -o with -c and several sources. The index names
    // the object: entry 2 becomes block2.o.
    for (std::size_t k = 2; k < blocks.size(); ++k)
    {
        const std::string object = "block" + std::to_string(k) + ".o";
        require(program.compile("arm-none-eabi-gcc",
                                with(options, {blocks[0], blocks[1], blocks[k], "-o", object})),
                "arm-none-eabi-gcc");
        objects.push_back(object);
    }
    const ProcessResult size = program.run("arm-none-eabi-size", with({"-t"}, objects));
    require(size, "arm-none-eabi-size");
    // The last line: text data bss dec hex (TOTALS).
    std::istringstream lines(size.output);
    // Keeps the last line that is not empty, so a trailing blank line does not hide the totals.
    std::string line, last;
    while (std::getline(lines, line))
    {
        if (!line.empty())
            last = line;
    }
    std::istringstream totals(last);
    double text = 0, data = 0, bss = 0;
    // A line of 1200 8 64 1272 4f8 (TOTALS) gives 1200 bytes of text and 8 + 64 = 72 of ram.
    totals >> text >> data >> bss;
    return {text, data + bss};
}

// One block under test, described for both sides. The wiring and the configure function have to
// set the same properties, or the two figures would measure different work.
struct Tested
{
    const char* plugin;
    const char* type;
    std::string outputFormat;
    // Needs at least rows * cols values; its size also sets the sensor's format, f@9 for nine
    // values.
    std::vector<float> event; // the sensor's values, also the desktop's input
    const char* inputPin;     // the desktop block's
    int rows, cols;           // of the desktop's input
    // Called with the tested block already added; it links the sensor to the block and names the
    // flow's output.
    std::function<void(EmbeddableFlow&, FilterElement*)> wiring;
    // Left empty where the desktop block needs no property set.
    BlockPassBench::Configure configure;
};

// The block's flow generated, compiled for timing on the host, and its size on
// the Cortex-M4 (none without the cross compiler). Its project, and the plug-ins
// it loaded, are gone when it returns, so the desktop side loads them afresh.
std::unique_ptr<CProgram> compiledFlow(const Tested& t, Footprint& cortexM4)
{
    EmbeddableFlow f("f@" + std::to_string(t.event.size()), t.outputFormat,
                     Bench::Testing::Blocks::Shipped);
    t.wiring(f, f.add("Tested", t.type));
    // An empty string means success; otherwise it is the reason, passed on as the exception's
    // text.
    const std::string failure = f.generate();
    if (!failure.empty())
        throw std::runtime_error(failure);
    const std::string flow = f.run({}).flow;
    auto program = std::make_unique<CProgram>();
    program->write("flow.inc", flow);
    program->write("main.c", timingProgram(t.event));
    // The math library comes last because the linker resolves symbols from a library for the
    // objects named before it.
    require(program->compile("gcc", with(with({"-std=c99", "-O2", "-ffp-contract=off", "-Wall"},
                                              Bench::Testing::firmwareBlockArguments(flow)),
                                         {"main.c", "-o", "timing", "-lm"})),
            "gcc");
    // Cleared first, so that without the cross compiler the caller sees a text of 0.
    cortexM4 = Footprint();
    if (Bench::Testing::hasProgram("arm-none-eabi-gcc"))
    {
        CProgram cross;
        cross.write("flow.inc", flow);
        cortexM4 = cortexM4Footprint(cross, flow);
    }
    return program;
}

// Builds the C program first, then in each round times it and the desktop block one after the
// other. Only the C time is reported as the benchmark's own; the desktop figure appears as a
// counter.
void generatedAgainstDesktop(benchmark::State& state, const Tested& t)
{
    Footprint cortexM4;
    std::unique_ptr<CProgram> program;
    try
    {
        program = compiledFlow(t, cortexM4);
    }
    catch (const std::exception& e)
    {
        // SkipWithError does not leave the function, hence the return: there is no program to run.
        state.SkipWithError(e.what());
        return;
    }

    CvxMatrixXd input(t.rows, t.cols);
    // Fills row by row: with three columns, value 5 goes to row 1, column 2.
    for (int k = 0; k < t.rows * t.cols; ++k)
        input(k / t.cols, k % t.cols) = t.event[k];
    BlockPassBench::Flows desktop(t.plugin, t.type, {{t.inputPin, input}}, t.configure);
    // Untimed passes, so that work done only in the first ones stays out of the desktop figure.
    for (int i = 0; i < 100; ++i)
        desktop.withBlock->processOne();

    double generated = 0, pass = 0;
    for (auto _ : state)
    {
        // Each round starts the program anew and gets one average over all its events.
        const ProcessResult timed = program->run(program->path("timing"));
        require(timed, "timing");
        const double perEvent = std::stod(timed.output);
        const double both =
            BlockPassBench::nanosecondsPerCall([&] { desktop.withBlock->processOne(); });
        const double alone =
            BlockPassBench::nanosecondsPerCall([&] { desktop.feedersOnly->processOne(); });
        generated += perEvent;
        // The feeder's share is taken off: 250 ns with the block and 90 ns without it count as 160
        // ns.
        pass += both - alone;
        // In seconds, so 25 ns is set as 2.5e-8. The start of the process and the desktop passes
        // are thus not in the reported time.
        state.SetIterationTime(perEvent * 1e-9);
    }
    const double rounds = static_cast<double>(state.iterations());
    state.counters["C ns/event"] = generated / rounds;
    state.counters["desktop ns/pass"] = pass / rounds;
    if (cortexM4.text > 0)
    {
        state.counters["M4 text B"] = cortexM4.text;
        state.counters["M4 data+bss B"] = cortexM4.ram;
    }
}

void BM_BlockEdge(benchmark::State& state)
{
    generatedAgainstDesktop(state, {"WeftPluginSignalProcessingEmbeddable-1.3.3",
                                    "BlockEdge",
                                    "u8",
                                    {2.0f},
                                    "input",
                                    1,
                                    1,
                                    [](EmbeddableFlow& f, FilterElement* b)
                                    {
                                        // The same mode as the desktop block gets below.
                                        b->setProperty("mode", "2");
                                        EmbeddableFlow::link(f.in, "data", b, "input");
                                        f.output(b, "edge");
                                    },
                                    [](Weft::Core::Filter& b)
                                    { b.getProperty("mode").deSerialize("2"); }});
}

void BM_BlockMatrixInverse(benchmark::State& state)
{
    // The matrix has the determinant -31, so an inverse exists.
    generatedAgainstDesktop(state, {"WeftPluginAlgebraMatrixEmbeddable-1.2.4",
                                    "BlockMatrixInverse",
                                    "f@9",
                                    {2, -1, 0, 1, 3, 2, 0.5f, 4, -2},
                                    "matrix",
                                    3,
                                    3,
                                    [](EmbeddableFlow& f, FilterElement* b)
                                    {
                                        // The sensor delivers nine values in a row, and the
                                        // reshape makes them the 3 by 3 matrix that the desktop
                                        // block gets directly. It is part of the generated C and
                                        // of its time.
                                        FilterElement* shape = f.add("Shape", "BlockReshape");
                                        shape->setProperty("rows", "3");
                                        shape->setProperty("cols", "3");
                                        EmbeddableFlow::link(f.in, "data", shape, "data");
                                        EmbeddableFlow::link(shape, "data", b, "matrix");
                                        f.output(b, "inverse");
                                    },
                                    {}});
}

void BM_BlockFastFourierTransform(benchmark::State& state)
{
    // A sine on a ramp: sample 0 is 0, sample 4 about 1.335. The count of 16 has to agree with the
    // output format and the column count below.
    std::vector<float> samples(16);
    for (int k = 0; k < 16; ++k)
        samples[k] = static_cast<float>(std::sin(0.7 * k) + 0.25 * k);
    generatedAgainstDesktop(state, {"WeftPluginSignalProcessingEmbeddable-1.3.3",
                                    "BlockFastFourierTransform",
                                    "f@16",
                                    samples,
                                    "data",
                                    1,
                                    16,
                                    [](EmbeddableFlow& f, FilterElement* b)
                                    {
                                        EmbeddableFlow::link(f.in, "data", b, "data");
                                        f.output(b, "fft");
                                    },
                                    {}});
}

} // namespace

// The round count is fixed because the library would otherwise repeat until the manual times add
// up to its minimum: at 20 ns a round, half a second would take 25 million rounds, each one a
// process start and 200,000 events.
BENCHMARK(BM_BlockEdge)->UseManualTime()->Iterations(5)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_BlockMatrixInverse)->UseManualTime()->Iterations(5)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_BlockFastFourierTransform)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kNanosecond);

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
