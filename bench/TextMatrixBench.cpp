// Rows per second of the text matrix reader on a 100 000 x 11 file, beside a
// raw read of the same file (the bytes only, no parsing).
#include "Weft/Blocks/IoFile/TextMatrix.h"

#include <benchmark/benchmark.h>

#include <Poco/TemporaryFile.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace
{

constexpr int kRows = 100000;
constexpr int kColumns = 11;

// A time column and ten signals, as a recorder writes them.
const std::string& matrixFile()
{
    static Poco::TemporaryFile file;
    static const std::string path = [&]
    {
        std::ofstream out(file.path());
        out << "t";
        for (int column = 1; column < kColumns; ++column)
            out << "\tx" << column;
        out << "\n";
        char number[32];
        for (int row = 0; row < kRows; ++row)
        {
            std::snprintf(number, sizeof number, "%.3f", row * 0.01);
            out << number;
            for (int column = 1; column < kColumns; ++column)
            {
                std::snprintf(number, sizeof number, "%.6g",
                              (row * 7919 + column * 104729) % 100003 / 997.0 - 50);
                out << '\t' << number;
            }
            out << '\n';
        }
        return file.path();
    }();
    return path;
}

void BM_LoadTextMatrix(benchmark::State& state)
{
    const std::string& path = matrixFile();
    for (auto _ : state)
    {
        CvxMatrixXd matrix;
        std::vector<std::string> names;
        if (!Weft::Blocks::loadTextMatrix(path, matrix, names, 0) || matrix.rows() != kRows)
            state.SkipWithError("the file did not read");
        benchmark::DoNotOptimize(matrix.data());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_LoadTextMatrix)->Unit(benchmark::kMillisecond);

void BM_RawRead(benchmark::State& state)
{
    const std::string& path = matrixFile();
    std::vector<char> buffer(1 << 16);
    for (auto _ : state)
    {
        std::ifstream file(path, std::ios::binary);
        std::size_t bytes = 0;
        while (file.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) ||
               file.gcount() > 0)
            bytes += static_cast<std::size_t>(file.gcount());
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
