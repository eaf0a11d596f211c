// The fixed-point entry point on the recorded raw stream: host time per
// VltnAlgoAGM_Process_r call, and the footprint report of the Cortex-M4
// build (FxpAlgoFootprint target) set beside its limits: ROM of the library
// under 32 KiB, of the end-to-end image under the 65024-byte flash rule,
// stack under 2 KiB, host instructions per call against the 84,000 cycles
// that a 1 kHz gyroscope leaves on an 84 MHz core (aim: under 10%).
#include "AgmStream.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace
{

void BM_AgmProcess(benchmark::State& state)
{
    const FxpAgmStream& stream = fxpAgmTurnsStream;
    auto agm = std::make_unique<AlgoAgmState>();
    AlgoAgmConfig config;
    fxp_agm_config(&stream, &config);
    VltnAlgoAGM_Init_r(agm.get(), &config);
    AlgoAgmInput input;
    AlgoAgmOutput output;
    int32_t n = 0;
    for (auto _ : state)
    {
        fxp_agm_input(&stream.records[n], &input);
        VltnAlgoAGM_Process_r(agm.get(), &input, &output);
        benchmark::DoNotOptimize(output);
        // The timestamps restart with the stream: so does the state.
        if (++n == stream.count)
        {
            n = 0;
            VltnAlgoAGM_Init_r(agm.get(), &config);
        }
    }
}
BENCHMARK(BM_AgmProcess);

std::map<std::string, std::string> footprint()
{
    std::map<std::string, std::string> values;
    std::ifstream in(FXPALGO_FOOTPRINT_FILE);
    std::string line;
    while (std::getline(in, line))
    {
        std::istringstream words(line);
        std::string key, value;
        if (words >> key >> value)
            values[key] = value;
    }
    return values;
}

// One line of counters: the measured value, its limit and the share of it.
void BM_Footprint(benchmark::State& state, const char* key, double limit)
{
    const std::map<std::string, std::string> values = footprint();
    const auto found = values.find(key);
    for (auto _ : state)
        benchmark::DoNotOptimize(found);
    if (found == values.end())
    {
        state.SkipWithError("no footprint report: build the FxpAlgoFootprint target");
        return;
    }
    const double value = std::stod(found->second);
    state.counters["value"] = value;
    state.counters["limit"] = limit;
    state.counters["percent"] = 100.0 * value / limit;
    state.counters["within"] = value < limit ? 1 : 0;
    const auto function = values.find("stack_function");
    if (std::string(key) == "stack_depth" && function != values.end())
        state.SetLabel("deepest from " + function->second);
}
BENCHMARK_CAPTURE(BM_Footprint, rom_library_bytes, "rom_library", 32768.0)->Iterations(1);
BENCHMARK_CAPTURE(BM_Footprint, rom_image_bytes, "rom_image", 65024.0)->Iterations(1);
BENCHMARK_CAPTURE(BM_Footprint, stack_bytes, "stack_depth", 2048.0)->Iterations(1);
BENCHMARK_CAPTURE(BM_Footprint, host_instructions_per_call, "instructions_per_call", 84000.0)
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
