// Loading and saving generated projects: blocks of an absent plug-in in one
// flow, each linked to the one before. The time per block should not grow
// with the size of the project. Loading a project whose root carries one
// large attribute: the time per byte should not grow with the attribute.
#include "Bench/Project.h"
#include "Bench/ProjectLoader.h"
#include "Bench/ProjectWriter.h"
#include "Bench/Testing/TestProject.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <sstream>

#include "OffscreenBenchMain.h"

namespace
{

QByteArray chainedBlocks(int count)
{
    QByteArray text = "<Project format=\"3.0.0\">\n\t<FilterManager name=\"Main\">\n";
    for (int i = 0; i < count; ++i)
        text += "\t\t<Filter type=\"BlockGain\" pluginName=\"Absent\" name=\"B" +
                QByteArray::number(i) +
                "\">\n\t\t\t<Input name=\"in\" blocking=\"false\" bufferType=\"fifo\" "
                "bufferSize=\"1\"/>\n\t\t\t<Output name=\"out\"/>\n\t\t</Filter>\n";
    for (int i = 1; i < count; ++i)
        text += "\t\t<ScopedLink synchronous=\"true\" outFilter=\"B" + QByteArray::number(i - 1) +
                "\" outPin=\"out\" inFilter=\"B" + QByteArray::number(i) + "\" inPin=\"in\"/>\n";
    return text + "\t</FilterManager>\n</Project>\n";
}

QString chainedFile(const QTemporaryDir& folder, int count)
{
    const QString path = folder.filePath(QString("chain%1.flow").arg(count));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(chainedBlocks(count));
    return path;
}

QString largeAttributeFile(const QTemporaryDir& folder, int megabytes)
{
    const QString path = folder.filePath(QString("large%1.flow").arg(megabytes));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("<Project format=\"3.0.0\" note=\"");
    file.write(QByteArray(megabytes * 1024 * 1024, 'x'));
    file.write("\">\n\t<FilterManager name=\"Main\"/>\n</Project>\n");
    return path;
}

// One load of path into a fresh project; returns the seconds of the load alone.
double timeOneLoad(const QString& path)
{
    auto project = std::make_unique<Bench::Testing::TestProject>("ProjectLoadBench");
    Bench::ProjectLoader loader(project->get());
    const auto start = std::chrono::steady_clock::now();
    loader.load(path);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times only the loads: making and dropping the project is left out, and so
// is what runs between two loads. Returns the seconds of the loads.
template <typename Between>
double timeLoads(benchmark::State& state, const QString& path, Between between)
{
    double seconds = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto project = std::make_unique<Bench::Testing::TestProject>("ProjectLoadBench");
        Bench::ProjectLoader loader(project->get());
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        loader.load(path);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        project.reset();
        between();
        state.ResumeTiming();
    }
    return seconds;
}

double timeLoads(benchmark::State& state, const QString& path)
{
    return timeLoads(state, path, [] {});
}

void BM_LoadChainedBlocks(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    QTemporaryDir folder;
    timeLoads(state, chainedFile(folder, count));
    state.SetItemsProcessed(state.iterations() * count);
}

// Beyond 1 MB, the time per byte is also given against that of the 1 MB
// file, loaded five times after each load of the large one, so that both see
// the same moments of a shared machine.
void BM_LoadLargeAttribute(benchmark::State& state)
{
    QTemporaryDir folder;
    const int megabytes = static_cast<int>(state.range(0));
    const QString path = largeAttributeFile(folder, megabytes);
    const QString reference = megabytes == 1 ? QString() : largeAttributeFile(folder, 1);
    double referenceSeconds = 0;
    int referenceLoads = 0;
    const double seconds = timeLoads(state, path,
                                     [&]
                                     {
                                         for (int i = 0; i < 5 && !reference.isEmpty(); ++i)
                                         {
                                             referenceSeconds += timeOneLoad(reference);
                                             ++referenceLoads;
                                         }
                                     });
    const double size = double(QFile(path).size());
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
    if (referenceLoads == 0)
        return;
    const double perByte = seconds / (double(state.iterations()) * size);
    state.counters["x 1 MB"] =
        perByte / (referenceSeconds / (double(referenceLoads) * double(QFile(reference).size())));
}

void BM_SaveChainedBlocks(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    QTemporaryDir folder;
    Bench::Testing::TestProject project("ProjectLoadBench");
    Bench::ProjectLoader loader(project.get());
    loader.load(chainedFile(folder, count));
    for (auto _ : state)
    {
        std::ostringstream out;
        Bench::ProjectWriter(*project).write(out);
        benchmark::DoNotOptimize(out.str().size());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

} // namespace

BENCHMARK(BM_LoadChainedBlocks)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveChainedBlocks)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
// Megabytes of the attribute.
BENCHMARK(BM_LoadLargeAttribute)->Arg(1)->Arg(8)->Arg(50)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
