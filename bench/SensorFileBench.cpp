// The sensor file writer and reader on 11-column rows (uint16, nine int16,
// uint8): bytes per second written in binary and text form, a value or a row
// at a time, beside a plain std::ofstream::write of the same bytes (the binary
// writer also reports its share of a plain write a row, measured in the same
// run), and rows per second read back.
#include "SensorFile/SensorFileReader.h"
#include "SensorFile/SensorFileWriter.h"

#include <Poco/File.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using namespace SensorFile;

const int columns = 11;
const std::int64_t rowBytes = 2 + 9 * 2 + 1;
// Files are started again after this many rows, so they stay small.
const std::int64_t rowsPerFile = 1 << 20;

std::string benchFile(const std::string& name)
{
    return std::string(SENSOR_BENCH_DIR) + "/" + name;
}

SensorFileConfig rowConfig()
{
    SensorFileConfig config;
    config.addColumn("COUNT", 13);
    for (int i = 0; i < 9; ++i)
        config.addColumn("S" + std::to_string(i), 14);
    config.addColumn("INFO", 11);
    return config;
}

std::vector<double> rowValues(std::int64_t row)
{
    std::vector<double> values(columns);
    values[0] = static_cast<double>(row % 65536);
    for (int i = 1; i < 10; ++i)
        values[i] = static_cast<double>((row * 37 + i * 1000) % 60000 - 30000);
    values[10] = static_cast<double>(row % 256);
    return values;
}

// The same 21 bytes a row, big-endian.
std::string plainRow()
{
    std::string row;
    const std::vector<double> values = rowValues(12345);
    const std::uint16_t count = static_cast<std::uint16_t>(values[0]);
    row.push_back(static_cast<char>(count >> 8));
    row.push_back(static_cast<char>(count));
    for (int i = 1; i < 10; ++i)
    {
        const auto value = static_cast<std::uint16_t>(static_cast<std::int16_t>(values[i]));
        row.push_back(static_cast<char>(value >> 8));
        row.push_back(static_cast<char>(value));
    }
    row.push_back(static_cast<char>(values[10]));
    return row;
}

// Rows per second of one std::ofstream::write a row, over about as many rows
// as given: the reference of the binary writer, measured in the same run.
double plainRowsPerSecond(std::int64_t rows)
{
    using Clock = std::chrono::steady_clock;
    const std::string path = benchFile("sensor-bench-reference.bin");
    const std::string row = plainRow();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    rows = std::max<std::int64_t>(rows, 100000);
    // Starting the file again is left out, as in the benchmarks.
    Clock::duration paused{};
    const Clock::time_point start = Clock::now();
    for (std::int64_t i = 0; i < rows; ++i)
    {
        out.write(row.data(), rowBytes);
        if ((i + 1) % rowsPerFile == 0)
        {
            const Clock::time_point pause = Clock::now();
            out.close();
            out.open(path, std::ios::binary | std::ios::trunc);
            paused += Clock::now() - pause;
        }
    }
    out.flush();
    return double(rows) / std::chrono::duration<double>(Clock::now() - start - paused).count();
}

// A loop of its own for each way of writing, as a caller has.
template <bool byRow> void writeRows(benchmark::State& state, bool binary)
{
    using Clock = std::chrono::steady_clock;
    const std::string path = benchFile(binary ? "sensor-bench.bin" : "sensor-bench.txt");
    const SensorFileConfig config = rowConfig();
    const std::vector<double> values = rowValues(12345);
    SensorFileWriter writer;
    writer.open(path, config, binary, true);
    std::int64_t rows = 0;
    std::int64_t bytes = 0;
    // The time of the writes alone, for the ratio to the plain write.
    Clock::duration paused{};
    const Clock::time_point start = Clock::now();
    for (auto _ : state)
    {
        if constexpr (byRow)
            writer.writeRow(values.data(), values.size());
        else
            for (double value : values)
                writer.write(value);
        if (++rows % rowsPerFile == 0)
        {
            state.PauseTiming();
            const Clock::time_point pause = Clock::now();
            writer.close();
            bytes += static_cast<std::int64_t>(Poco::File(path).getSize());
            writer.open(path, config, binary, true);
            paused += Clock::now() - pause;
            state.ResumeTiming();
        }
    }
    writer.close();
    const double seconds = std::chrono::duration<double>(Clock::now() - start - paused).count();
    bytes += static_cast<std::int64_t>(Poco::File(path).getSize());
    state.SetBytesProcessed(binary ? rows * rowBytes : bytes);
    state.SetItemsProcessed(rows);
    // The writer's rows per second as a share of one plain write a row's.
    if (binary && rows > 0)
        state.counters["of plain"] = double(rows) / seconds / plainRowsPerSecond(rows);
}

void BM_WriteBinary(benchmark::State& state)
{
    if (state.range(0) != 0)
        writeRows<true>(state, true);
    else
        writeRows<false>(state, true);
}
BENCHMARK(BM_WriteBinary)->Arg(0)->Arg(1)->ArgName("row");

void BM_WriteText(benchmark::State& state)
{
    if (state.range(0) != 0)
        writeRows<true>(state, false);
    else
        writeRows<false>(state, false);
}
BENCHMARK(BM_WriteText)->Arg(0)->Arg(1)->ArgName("row");

// One std::ofstream::write a row (perValue 0) or a value (perValue 1).
void BM_PlainWrite(benchmark::State& state)
{
    const bool perValue = state.range(0) != 0;
    const std::string path = benchFile("sensor-bench-plain.bin");
    const std::string row = plainRow();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::int64_t rows = 0;
    for (auto _ : state)
    {
        if (perValue)
        {
            out.write(row.data(), 2);
            for (int i = 1; i < 10; ++i)
                out.write(row.data() + 2 * i, 2);
            out.write(row.data() + 20, 1);
        }
        else
            out.write(row.data(), rowBytes);
        if (++rows % rowsPerFile == 0)
        {
            state.PauseTiming();
            out.close();
            out.open(path, std::ios::binary | std::ios::trunc);
            state.ResumeTiming();
        }
    }
    state.SetBytesProcessed(rows * rowBytes);
    state.SetItemsProcessed(rows);
}
BENCHMARK(BM_PlainWrite)->Arg(0)->Arg(1)->ArgName("perValue");

void BM_ReadRow(benchmark::State& state)
{
    const bool binary = state.range(0) != 0;
    const std::string path = benchFile(binary ? "sensor-bench-read.bin" : "sensor-bench-read.txt");
    {
        SensorFileWriter writer;
        writer.open(path, rowConfig(), binary, true);
        for (std::int64_t row = 0; row < 100000; ++row)
            for (double value : rowValues(row))
                writer.write(value);
        writer.close();
    }
    SensorFileReader reader;
    reader.open(path, binary);
    double row[columns];
    std::int64_t rows = 0;
    for (auto _ : state)
    {
        reader.readRow(row, columns);
        benchmark::DoNotOptimize(row);
        if (reader.isEof())
            reader.rewind();
        ++rows;
    }
    state.SetItemsProcessed(rows);
}
BENCHMARK(BM_ReadRow)->Arg(1)->Arg(0)->ArgName("binary");

} // namespace

BENCHMARK_MAIN();
