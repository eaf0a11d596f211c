// What the pod decoding benchmarks share: a streaming block with one pod on
// the in-process radio rig, fed payloads with a fresh frame number each, and
// the count of heap allocations per frame. Include it in exactly one source
// file of a benchmark program (it brings AllocationCounter.h).
#pragma once

#include "Weft/Core/FilterManager.h"
#include "Weft/Core/FlowManager.h"

#include "PodBlockTest/RadioRig.h"

#include <benchmark/benchmark.h>

#include <string>
#include <utility>

#include "AllocationCounter.h"

template <class Block> class PodDecodeRig
{
public:
    // A pod A00012 of the generation and firmware; payload: its frame bytes.
    PodDecodeRig(int generation, int major, int minor, std::string payload)
        : flow(flowManager.createFilterManager("bench")), block("pods"),
          _payload(std::move(payload))
    {
        radio.addPod(0xA00012, generation, 0, major, minor);
        flow.injectFilter(block);
        block.getProperty("serial").deSerialize("A00012");
        block.getProperty("connection").deSerialize("1");
        block.getProperty("transmission").deSerialize("1");
    }
    ~PodDecodeRig() { flow.extractFilter(block); }

    // The next frame number, so that no frame is refused as repeated.
    const std::string& nextPayload()
    {
        ++_frame;
        _payload[1] = static_cast<char>(_frame >> 8);
        _payload[2] = static_cast<char>(_frame & 0xFF);
        return _payload;
    }

    PodBlockTest::RadioRig radio;
    Weft::Core::FlowManager flowManager;
    Weft::Core::FilterManager& flow;
    Block block;

private:
    std::string _payload;
    unsigned _frame = 0;
};

// Runs the step for 1000 frames and notes the allocations per frame.
template <class Step> void countAllocations(benchmark::State& state, Step step)
{
    const long long before = allocations.load();
    constexpr int frames = 1000;
    for (int i = 0; i < frames; ++i)
        step();
    state.counters["allocs/frame"] = static_cast<double>(allocations.load() - before) / frames;
}
