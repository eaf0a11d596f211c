// The Hubline driver's receive path (framing, packet decoding, event records)
// on a stream of mixed sensor events, in bytes per second against the line's
// 200,000 B/s at 2 Mbaud. Also counts heap allocations per byte (expected 0).
#include "AllocationCounter.h"

#include "Hubline/DeviceHubline.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

// Builds one in-memory byte stream of framed events and replays it through the driver once per
// benchmark iteration. The driver pulls bytes through readLine and hands decoded events to
// countEvent; both reach their state through the user pointers given at setup.
const double LineBytesPerSecond = 200000.0;

// The length goes low byte first and counts the packet alone: 15 packet bytes give 0F 00 and a
// 19-byte frame.
std::string frame(const std::vector<int>& packet)
{
    std::string out = {'\x55', '\xAA', static_cast<char>(packet.size() & 0xFF),
                       static_cast<char>(packet.size() >> 8)};
    for (int b : packet)
        out += static_cast<char>(b);
    return out;
}

// Accelerometer, gyroscope, game rotation vector, uncalibrated magnetometer,
// step counter and a custom sensor with 16 bytes, in one repeating block.
std::string mixedStream(std::size_t size)
{
    const std::vector<std::vector<int>> events = {
        {0x83, 48, 0, 1, 1, 2, 3, 4, 0x00, 0x08, 0x00, 0xF8, 0x10, 0x00, 3},
        {0x83, 48, 0, 4, 1, 2, 3, 4, 16, 0, 32, 0, 0xF0, 0xFF, 2},
        {0x83, 48, 0, 15, 1, 2, 3, 4, 0, 0x40, 0, 0, 0, 0, 0, 0, 3},
        {0x83, 48, 0, 14, 1, 2, 3, 4, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 1},
        {0x83, 48, 0, 19, 1, 2, 3, 4, 10, 0, 0, 0, 5, 6, 7, 8},
        {0x83, 48, 0, 49, 1, 2, 3, 4, 16, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
    };
    std::string block;
    for (const auto& e : events)
        block += frame(e);
    std::string out;
    // Only whole blocks are added, so a rewind never splits a frame. One block is 133 bytes, so
    // 65,536 holds 492 blocks, or 65,436 bytes.
    while (out.size() + block.size() <= size)
        out += block;
    return out;
}

struct Line
{
    const std::string* stream;
    std::size_t position;
};

int32_t readLine(uint8_t* buffer, uint32_t capacity, void* user)
{
    auto* line = static_cast<Line*>(user);
    const std::size_t left = line->stream->size() - line->position;
    // Position never passes the stream's end, so the unsigned subtraction cannot wrap; at the end
    // the count is 0.
    const std::size_t count = left < capacity ? left : capacity;
    std::memcpy(buffer, line->stream->data() + line->position, count);
    line->position += count;
    return static_cast<int32_t>(count);
}

// Whatever the driver sends is dropped, and no reply ever enters the stream.
void writeLine(const uint8_t*, uint32_t, void*) {}

void countEvent(const SensorEvent* event, void* user)
{
    *static_cast<long*>(user) += event->sensorType != 0;
}

void BM_HublineDecode(benchmark::State& state)
{
    const std::string stream = mixedStream(1 << 16);
    uint8_t rx[256];
    uint8_t tx[128];
    long events = 0;
    Line line{&stream, 0};
    DeviceHubline_link link{&readLine, rx, sizeof(rx), &writeLine, tx, sizeof(tx)};
    device_event_cb sink{&countEvent, &events};
    // Static storage outlives one call, while the buffers and callbacks are locals, so each call
    // must initialise the driver again before polling.
    static DeviceHubline driver;
    DeviceHubline_init(&driver, &sink, &link, &line);
    // Taken after the stream is built and the driver initialised, so their allocations stay out of
    // the count.
    const long long allocationsBefore = allocations.load();
    for (auto _ : state)
    {
        line.position = 0;
        // Ends once readLine has handed out the last byte; it relies on polls that keep reading.
        while (line.position < stream.size())
            DeviceHubline_poll(&driver);
    }
    const long long decodeAllocations = allocations.load() - allocationsBefore;
    const double bytes = static_cast<double>(stream.size()) * state.iterations();
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.counters["events"] =
        benchmark::Counter(static_cast<double>(events), benchmark::Counter::kIsRate);
    // kIsRate divides by the elapsed time: 2,000,000 bytes in one second show as 10.
    state.counters["x_line_rate"] =
        benchmark::Counter(bytes / LineBytesPerSecond, benchmark::Counter::kIsRate);
    state.counters["allocations"] = static_cast<double>(decodeAllocations);
}
BENCHMARK(BM_HublineDecode)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
