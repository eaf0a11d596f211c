// The KX5130 driver's mirror parse (packets into frames, frames into sensor
// events and responses) over 64 KiB of mixed frames, in bytes per second
// against the 200,000 B/s that the UART-to-SPI bridge carries at 2 Mbaud;
// the goal is at least 100 times that. Also counts heap allocations (0).
#include "AllocationCounter.h"

#include "Hub/kx5130.h"
#include "Hub/kx51xx_protocol.h"
#include "HubFake/Packets.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{

const double BridgeBytesPerSecond = 200000.0;

// Accelerometer, game rotation vector, the chip's own statistics (5 packets),
// activity (40), step counter, a raw custom sensor (7 packets), a ping
// response and three bytes of garbage, repeated.
std::string mixedFrames(std::size_t size)
{
    using HubFake::ChipVariant;
    using HubFake::dataFrame;
    const auto packets = [](int id) { return HubFake::dataPackets(id, ChipVariant::Kx5130); };
    std::string payload;
    for (int i = 0; i < 66; ++i)
        payload += static_cast<char>(i * 3);
    const std::string block = dataFrame(1, 0, 3, 1000, payload, packets(1)) +
                              dataFrame(15, 0, 3, 1001, payload, packets(15)) +
                              dataFrame(41, 0, 0, 1002, payload, packets(41)) +
                              dataFrame(0x80 | 40, 0, 0, 1003, "\x83", packets(40)) +
                              dataFrame(19, 0, 0, 1004, payload, packets(19)) +
                              dataFrame(56, 0, 0, 1005, payload, packets(56)) +
                              HubFake::commandFrame(0, 14, "\x01", HubFake::answerPackets(14)) +
                              "\x11\x22\x33";
    std::string out;
    while (out.size() + block.size() <= size)
        out += block;
    return out;
}

int readNothing(void*, uint8_t, uint8_t*, uint32_t)
{
    return -1;
}

int writeNothing(void*, uint8_t, const uint8_t*, uint32_t)
{
    return -1;
}

void countEvent(const SensorEvent* event, void* user)
{
    *static_cast<long*>(user) += event->sensorType != 0;
}

void BM_Kx5130MirrorParse(benchmark::State& state)
{
    const std::string frames = mixedFrames(1 << 16);
    std::vector<uint8_t> mirror(frames.begin(), frames.end());
    std::vector<uint8_t> buffer(65536);
    long events = 0;
    host_serif serif{&readNothing, &writeNothing, 4096, 48, 2, nullptr};
    device_event_cb sink{&countEvent, &events};
    static kx51xx_device device;
    kx51xx_init_kx5130(&device, &serif, &sink, buffer.data(), static_cast<uint32_t>(buffer.size()),
                       0);
    const long long allocationsBefore = allocations.load();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            kx51xx_parse_mirror(&device.chip, mirror.data(), static_cast<uint32_t>(mirror.size())));
    const long long parseAllocations = allocations.load() - allocationsBefore;
    const double bytes = static_cast<double>(mirror.size()) * state.iterations();
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.counters["events"] =
        benchmark::Counter(static_cast<double>(events), benchmark::Counter::kIsRate);
    state.counters["x_bridge_rate"] =
        benchmark::Counter(bytes / BridgeBytesPerSecond, benchmark::Counter::kIsRate);
    state.counters["allocations"] = static_cast<double>(parseAllocations);
}
BENCHMARK(BM_Kx5130MirrorParse)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
