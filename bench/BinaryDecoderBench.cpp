// Cost of the binary record decoder block in a pass, against a hand-written
// decoder copying and byte-swapping the same record into the same matrices,
// and the block's heap allocations per pass once running.
#include "BlockPassBench.h"

#include "Weft/Core/AbstractProperty.h"
#include "Weft/Core/PropertyBag.h"

#include <Poco/ByteOrder.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "AllocationCounter.h"

namespace
{

using namespace BlockPassBench;

const std::string plugin = "WeftPluginTypeConversionInternal-1.1.1";
// Four fields of 8 bytes each, one per output matrix. The record's layout and the reads in
// handWritten follow the same order and counts, so the three must change together.
const char* const format = "s16En8@1x4 u32En0@1x2 flt@1x2 dbl@1x1";

template <class T> void append(std::string& record, T value)
{
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    record.append(bytes, sizeof(T));
}

// 32 bytes, little-endian (the host's order here).
std::string littleEndianRecord()
{
    std::string record;
    // Divided by 256 these decode to 1, -0.5, 3.90625 and -128, the last being the lowest 16-bit
    // value.
    for (std::int16_t v : {256, -128, 1000, -32768})
        append(record, Poco::ByteOrder::toLittleEndian(v));
    for (std::uint32_t v : {7u, 4000000000u})
        append(record, Poco::ByteOrder::toLittleEndian(v));
    for (float v : {1.5f, -2.25f})
        append(record, v);
    // The literal must stay a double: as a float it would add 4 bytes instead of 8 and leave the
    // record short.
    append(record, 3.125);
    return record;
}

// Moves the caller's pointer past the value, so calls must follow the record's order. It checks no
// end: sizeof(T) bytes must remain. The copy through memcpy allows for unaligned fields.
template <class T> T readLittleEndian(const char*& bytes)
{
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    bytes += sizeof(T);
    return Poco::ByteOrder::fromLittleEndian(value);
}

// Bits must be as wide as Float, since sizeof(Float) bytes are copied out of it. Any byte swap
// happens on the integer, before the bits become a Float.
template <class Float, class Bits> Float readLittleEndianFloat(const char*& bytes)
{
    const Bits bits = readLittleEndian<Bits>(bytes);
    Float value;
    std::memcpy(&value, &bits, sizeof(Float));
    return value;
}

void BM_FilterBinaryStringDecoder(benchmark::State& state)
{
    const std::string record = littleEndianRecord();
    CvxMatrixXd a(1, 4), b(1, 2), c(1, 2), d(1, 1);
    const auto handWritten = [&]
    {
        const char* bytes = record.data();
        for (Eigen::Index i = 0; i < 4; ++i)
            a(0, i) = readLittleEndian<std::int16_t>(bytes) / 256.0;
        for (Eigen::Index i = 0; i < 2; ++i)
            b(0, i) = readLittleEndian<std::uint32_t>(bytes);
        for (Eigen::Index i = 0; i < 2; ++i)
            c(0, i) = readLittleEndianFloat<float, std::uint32_t>(bytes);
        d(0, 0) = readLittleEndianFloat<double, std::uint64_t>(bytes);
        benchmark::DoNotOptimize(a.data());
        benchmark::DoNotOptimize(b.data());
        benchmark::DoNotOptimize(c.data());
        benchmark::DoNotOptimize(d.data());
        benchmark::ClobberMemory();
    };

    // The feeder flips the lowest bit of its copy's first byte in each pass, so the block's first
    // raw value alternates between 257 and 256, while handWritten keeps reading 256.
    const std::vector<Input> inputs{{"inputString", record}};
    const Configure setFormat = [](Filter& block)
    { block.properties().get("formatString").deSerialize(format); };
    blockAgainstPlain(state, plugin, "FilterBinaryStringDecoder", inputs, handWritten, setFormat);
    const double block = state.counters["block ns"];
    const double plain = state.counters["plain ns"];
    // The goal: at least 5 M records/s and at most 10 x the hand-written decoder.
    state.counters["goal ns"] = std::min(200.0, 10.0 * plain);
    // One pass decodes one record, so 200 ns per pass gives 5 million records per second.
    state.counters["records/s"] = 1e9 / block;
    state.counters["x hand-written"] = block / plain;
    state.counters["best x hand-written"] =
        state.counters["best block ns"] / state.counters["best plain ns"];

    // A fresh pair of flows, as blockAgainstPlain has already destroyed its own. The first pass is
    // left out of the count, so one-time allocations there do not show.
    Flows flows(plugin, "FilterBinaryStringDecoder", inputs, setFormat);
    state.counters["block allocs/pass"] = blockAllocationsPerPass(flows, allocations);
}

BENCHMARK(BM_FilterBinaryStringDecoder)->UseManualTime()->Iterations(20);

} // namespace

BENCHMARK_MAIN();
