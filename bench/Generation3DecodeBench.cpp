// Decoding one generation-3 data frame into its pins, in the internal and
// the public Tumblet 3 block, and the heap allocations per frame (none: the
// values keep their shapes and the records are written in place).
#include "Weft/Blocks/Tmbl3/FilterTMBL3.h"
#include "Weft/Blocks/Tumblet3/FilterTumblet3.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/FlowManager.h"

#include "PodBlockTest/RadioRig.h"

#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCounter.h"

namespace
{

// A streaming block with one pod of the early layout, its outputs unlinked.
template <class Block> class Rig
{
public:
    Rig() : flow(flowManager.createFilterManager("bench")), block("pods")
    {
        radio.addPod(0xA00012, 3, 0, 1, 14);
        flow.injectFilter(block);
        block.getProperty("serial").deSerialize("A00012");
        block.getProperty("connection").deSerialize("1");
        block.getProperty("transmission").deSerialize("1");
        payload = std::string("\x00\x00\x00\xFF\xEF\x01\x00\x00\x20\x00\x01\xFF\xFE\x00\x03\x00"
                              "\x04\xFF\xFB\x00\x06\x0F",
                              22);
    }
    ~Rig() { flow.extractFilter(block); }

    // The next frame number, so that no frame is refused as repeated.
    const std::string& nextPayload()
    {
        ++frame;
        payload[1] = static_cast<char>(frame >> 8);
        payload[2] = static_cast<char>(frame & 0xFF);
        return payload;
    }

    PodBlockTest::RadioRig radio;
    Weft::Core::FlowManager flowManager;
    Weft::Core::FilterManager& flow;
    Block block;
    std::string payload;
    unsigned frame = 0;
};

template <class Block> void BM_DecodeFrame(benchmark::State& state)
{
    Rig<Block> rig;
    for (auto _ : state)
        rig.block.decodeFrame(rig.nextPayload());
    const long long before = allocations.load();
    constexpr int frames = 1000;
    for (int i = 0; i < frames; ++i)
        rig.block.decodeFrame(rig.nextPayload());
    state.counters["allocs/frame"] = static_cast<double>(allocations.load() - before) / frames;
}

} // namespace

BENCHMARK_TEMPLATE(BM_DecodeFrame, Weft::Blocks::Tmbl3::FilterTMBL3);
BENCHMARK_TEMPLATE(BM_DecodeFrame, Weft::Blocks::Tumblet3::FilterTumblet3);
BENCHMARK_MAIN();
