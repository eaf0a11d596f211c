// Pacing of the sensor file replay block on the real clock: the rate achieved
// over 10 s of a recording and its drift from the recorded rate. At 333 Hz a
// frame lasts 3.003 ms, cut to 3 ms, so the replay runs 0.1 % fast before
// any sleep overhead.
#include "Weft/Blocks/SensorFile/FilterReplaySensorFile.h"
#include "Weft/Core/InputPin.h"

#include "SensorFile/SensorFileWriter.h"

#include <Poco/TemporaryFile.h>
#include <benchmark/benchmark.h>

#include <chrono>

namespace
{

class CountingSink : public Weft::Core::Filter
{
public:
    CountingSink() : Filter("sink", true), in("in", this) {}
    const char* getType() const override { return "CountingSink"; }
    void processData() override
    {
        if (!in.updateData())
            return;
        in.data(true);
        ++rows;
    }

    Weft::Core::InputPin<CvxMatrixXd> in;
    long rows = 0;
};

std::string writeRecording(const std::string& path, double frequency, int rows)
{
    SensorFile::SensorFileConfig config;
    config.addColumn("COUNT", 13);
    config.addColumn("X", 9);
    config.setSampleFrequency(frequency);
    SensorFile::SensorFileWriter writer;
    writer.open(path, config, true, true);
    for (int row = 0; row < rows; ++row)
    {
        writer.write(static_cast<double>(row % 65536));
        writer.write(static_cast<double>(row));
    }
    writer.close();
    return path;
}

void BM_ReplayPacing(benchmark::State& state)
{
    const double frequency = static_cast<double>(state.range(0));
    const int rows = static_cast<int>(frequency * 10);
    Poco::TemporaryFile file;
    writeRecording(file.path(), frequency, rows);
    for (auto _ : state)
    {
        Weft::Blocks::FilterReplaySensorFile block("replay");
        CountingSink sink;
        block.properties().get("Load File").deSerialize(file.path());
        block.getOutputPin("X").addTarget(sink.in);
        block.properties().get("Replay").deSerialize("1");
        const auto start = std::chrono::steady_clock::now();
        while (block.properties().get("Replay").serialize() == "1")
        {
            block.processData();
            sink.processData();
        }
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed);
        state.counters["rows"] = static_cast<double>(sink.rows);
        state.counters["rate_Hz"] = static_cast<double>(sink.rows) / elapsed;
        state.counters["drift_pct"] =
            (static_cast<double>(sink.rows) / elapsed / frequency - 1.0) * 100.0;
    }
}

BENCHMARK(BM_ReplayPacing)
    ->Arg(200)
    ->Arg(333)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
